// The converter's --bands: one STL file a band that holds anything, every
// name on its own line, and the refusals, which write nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

class ConvertBands : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-bands-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hill.bmp").string();
        // Greys from 20 to 200: no point reaches level 0.8.
        test_support::WriteBmp(picture, 9, 7, [](int x, int y) {
            return test_support::Grey(static_cast<std::uint8_t>(20 + (x * 13 + y * 11) % 181));
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        cli_test::ConverterLimits limits;
        limits.cLocale = true;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
    std::string picture;
};

TEST_F(ConvertBands, EveryBandThatHoldsAnythingIsAnStlFileNamedInOrder) {
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "dense");
        const fs::path out = dir / (simplified ? "simplified" : "dense");
        fs::create_directory(out);
        std::vector<std::string> arguments = {
            picture,   (out / "hill").string(), "--format",    "stl",
            "--bands", "0.3,0.5,0.9",           "--divisions", "full"};
        if (simplified) arguments.insert(arguments.end(), {"--simplify", "0.05"});
        const cli_test::ConverterRun run = Convert(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string names;
        for (int k = 1; k <= 3; ++k) {
            const fs::path band = out / ("hill-band-" + std::to_string(k) + ".stl");
            names += band.string() + "\n";
            const std::string bytes = cli_test::ReadFile(band);
            ASSERT_GT(bytes.size(), 84u);
            std::uint32_t count = 0;
            std::memcpy(&count, bytes.data() + 80, 4);
            EXPECT_GT(count, 0u);
            EXPECT_EQ(bytes.size(), 84u + 50u * count);
        }
        // Nothing rises above 0.9: no fourth band.
        EXPECT_EQ(run.out, names);
        EXPECT_FALSE(fs::exists(out / "hill-band-4.stl"));
    }
}

TEST_F(ConvertBands, BadLevelsOtherFormatsAndOneStreamAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"out.stl", "--bands", "0.5,0.2"},
        {"out.stl", "--bands", "0.2,0.2"},
        {"out.stl", "--bands", "0.2,1.5"},
        {"out.stl", "--bands", "-0.1"},
        {"out.stl", "--bands", "0.2,,0.4"},
        {"out.stl", "--bands", ""},
        {"out.3mf", "--bands", "0.5"},
        {"out.ply", "--bands", "0.5"},
        {"out.stl", "--bands", "0.5", "--tiles", "2x1"},
    };
    for (const std::vector<std::string>& c : refused) {
        SCOPED_TRACE(c[0] + " " + c[2]);
        std::vector<std::string> arguments = {picture, (dir / c[0]).string()};
        arguments.insert(arguments.end(), c.begin() + 1, c.end());
        const cli_test::ConverterRun run = Convert(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--bands"), std::string::npos) << run.err;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().rfind("out", 0), std::string::npos);
    }
    const cli_test::ConverterRun stream =
        Convert({picture, "-", "--format", "stl", "--bands", "0.5"});
    EXPECT_EQ(stream.status, 2);
    EXPECT_NE(stream.err.find("--bands"), std::string::npos) << stream.err;
    EXPECT_EQ(stream.out, "");
}

}  // namespace
