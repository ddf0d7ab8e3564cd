// The converter under an address-space limit: it writes the same file as
// without one, on fewer threads, or says that memory is short; it never
// aborts, whatever the limit and however its threads start.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/sanitizers.h"

namespace fs = std::filesystem;

namespace {

// Converts a small generated picture once without a limit, then three times under each
// address-space limit, and judges every limited run against the free one. SetUp makes a scratch
// folder and the picture in it, RunConverter starts the converter as a child process on them, and
// TearDown deletes the folder with its outputs. A limited run must either succeed with the free
// run's bytes or exit with 1, a message about memory and no output file. Runs that the loader
// could not start are left out.
class ConvertLimits : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-limits-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = dir / "tiny.bmp";
        test_support::WriteBmp(picture, 48, 40, [](int x, int y) {
            return test_support::Grey(static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path picture;
};

TEST_F(ConvertLimits, NeverAbortsUnderAnAddressSpaceLimit) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's mappings bear no limit";
    struct Case {
        const char* format;
        std::vector<std::string> options;
    } const cases[] = {
        {"stl", {"--divisions", "full"}},
        {"glb", {"--divisions", "full"}},
        {"obj", {"--divisions", "full", "--quads"}},
        {"an8", {"--simplify", "0.001"}},
        {"ply", {"--divisions", "full", "--threads", "3"}},
        {"stl", {"--divisions", "20", "--simplify", "0.01"}},
    };
    const rlim_t limitsMiB[] = {180, 200, 220, 250, 300, 400, 600, 1000};
    for (const Case& c : cases) {
        const fs::path expected = dir / (std::string("free.") + c.format);
        std::vector<std::string> arguments = {picture.string(), expected.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(cli_test::RunConverter(arguments, dir).status, 0) << c.format;
        const std::string bytes = cli_test::ReadFile(expected);
        for (const rlim_t limit : limitsMiB) {
            // Thread start-up and allocation order vary between runs, so the same limit can end
            // either way; three runs give more of these orders a chance.
            for (int run = 0; run < 3; ++run) {
                const fs::path output = dir / (std::string("limited.") + c.format);
                // A file left by the previous run would spoil the check below that a failed run
                // leaves none.
                fs::remove(output);
                arguments[1] = output.string();
                cli_test::ConverterLimits limits;
                // From MiB to bytes: 180 << 20 is 188743680.
                limits.addressSpace = limit << 20;
                const cli_test::ConverterRun done = cli_test::RunConverter(arguments, dir, limits);
                const std::string where =
                    std::string(c.format) + " under " + std::to_string(limit) + " MiB: " + done.err;
                // Below the libraries' own size the loader fails before the
                // program starts: no run of ours to judge.
                if (done.status == 127 && done.err.find("shared librar") != std::string::npos) {
                    continue;
                }
                if (done.status == 0) {
                    // EXPECT_TRUE on the comparison keeps the models' binary contents out of a
                    // failure's message, which EXPECT_EQ would print.
                    EXPECT_TRUE(cli_test::ReadFile(output) == bytes) << where;
                } else {
                    EXPECT_EQ(done.status, 1) << where;
                    EXPECT_NE(done.err.find("Mémoire insuffisante"), std::string::npos) << where;
                    EXPECT_FALSE(fs::exists(output)) << where;
                }
            }
        }
    }
}

}  // namespace
