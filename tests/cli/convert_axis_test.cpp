// --up: Z up reaches the writers that turn the terrain, leaves the solids,
// Z-up already, as they are (STL here: a 3MF package has UUIDs of its own
// each time), and is refused where a format keeps Y up.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

using cli_test::ReadFile;

class ConvertAxis : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-axis-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "slope.bmp").string();
        // Only the top-left pixel is white: the one that lifts point 0.
        test_support::WriteBmp(picture, 2, 2,
                               {test_support::Grey(255), test_support::Grey(0),
                                test_support::Grey(0), test_support::Grey(0)});
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        return cli_test::RunConverter(std::move(arguments), dir);
    }

    // The file written for picture in format as "terrain" in folder, with
    // the options given.
    std::string Written(const std::string& folder, const std::string& format,
                        std::vector<std::string> options = {}) {
        fs::create_directories(dir / folder);
        std::string path = (dir / folder / "terrain").string();
        std::vector<std::string> arguments = {picture, path,          "--format",
                                              format,  "--divisions", "2"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const cli_test::ConverterRun run = Convert(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadFile(run.out.substr(0, run.out.find('\n')));
    }

    fs::path dir;
    std::string picture;
};

TEST_F(ConvertAxis, ZUpTurnsPlyAndWavefrontAndLeavesTheSolids) {
    const struct {
        const char* format;
        bool turned;
    } cases[] = {{"wavefront", true}, {"ply", true}, {"stl", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string y = Written("y", c.format);
        const std::string z = Written("z", c.format, {"--up", "z"});
        ASSERT_FALSE(y.empty());
        EXPECT_TRUE(Written("given", c.format, {"--up=y"}) == y);
        EXPECT_EQ(z == y, !c.turned);
    }
    // Point 0, the white corner: (-50, 10, -50) with Y up.
    EXPECT_NE(Written("corner", "wavefront", {"--up", "z"})
                  .find("\r\nv -50.000000 50.000000 "
                        "10.000000\r\n"),
              std::string::npos);
}

TEST_F(ConvertAxis, RefusedWhereTheFormatKeepsYUp) {
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } cases[] = {
        {{"--format", "glb"},
         "--up z ne va qu'avec wavefront, ply, stl et 3mf : le format glb garde Y vers le haut"},
        {{"--format", "an8"}, "le format an8 garde Y vers le haut"},
        {{"--format", "videoscape"}, "le format videoscape garde Y vers le haut"},
        {{"--format", "ply", "--up", "x"}, "Axe refusé : « x » ; il faut y ou z"},
        {{"--format", "ply", "--up", "Z"}, "Axe refusé : « Z » ; il faut y ou z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::vector<std::string> arguments = {picture, (dir / "out").string(), "--up", "z"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const cli_test::ConverterRun run = Convert(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    }
}

}  // namespace
