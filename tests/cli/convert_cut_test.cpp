// kelvarion-convert's cut below a level: a level from 0 to 1, or metres with
// --true-scale, and the cuts it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = test_support::ScratchFolder;

// The triangle count an STL file's header gives, or -1.
std::int64_t StlTriangles(const fs::path& path) {
    const std::string bytes = cli_test::ReadFile(path);
    // 80 bytes of header and 4 of count come before the first triangle, so a shorter file has no
    // count to read.
    if (bytes.size() < 84) return -1;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // The count is believed only if the file's length bears it out, at 50 bytes a triangle: 32
    // triangles need exactly 1684 bytes. A truncated file, or a text STL whose bytes 80 to 83 mean
    // something else, gives -1. The size_t factor keeps the product from wrapping at 32 bits.
    return bytes.size() == 84 + std::size_t{50} * count ? std::int64_t{count} : -1;
}

// A 5 x 5 model: a square island of 100 to 200 m in a sea at 0 m.
void WriteIsland(const fs::path& path) {
    test_support::RasterFixture raster;
    raster.width = 5;
    raster.height = 5;
    // Samples go in row by row from the north. The outer ring is sea and the inner 3 x 3 samples
    // are land, from 110 at (1, 1) to 190 at (3, 3), so a cut between 0 and 110 separates the two
    // whatever its exact value.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            raster.samples.push_back(x == 0 || y == 0 || x == 4 || y == 4 ? 0.0
                                                                          : 100.0 + 10.0 * x * y);
    raster.transform = std::vector<double>{500000, 100, 0, 5000000, 0, -100};
    // The projection is in metres, which the cases with --true-scale rely on.
    raster.epsg = 32631;
    test_support::WriteModel(path, raster);
}

TEST(ConvertCut, LevelOrMetresCutTheSeaAround) {
    Scratch scratch;
    const fs::path model = scratch.path / "island.tif";
    WriteIsland(model);
    // Grid 4 x 4: the island's 2 x 2 cells, 8 top and 8 bottom triangles
    // and two a wall under its 8 outline edges; uncut, 32 and 3 a boundary
    // position of 16.
    const struct {
        std::vector<std::string> options;
        std::int64_t triangles;
    } cases[] = {
        {{"--true-scale", "--cut-below", "50"}, 32},
        {{"--true-scale", "--cut-below=-5"}, 80},
        {{"--cut-below", "0.25"}, 32},
        {{"--cut-below", "0"}, 80},
        {{"--quads", "--cut-below", "0.25"}, 32},
    };
    for (const auto& c : cases) {
        const fs::path out = scratch.path / "island.stl";
        std::vector<std::string> arguments = {"--divisions", "4", model.string(), out.string()};
        arguments.insert(arguments.begin(), c.options.begin(), c.options.end());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(StlTriangles(out), c.triangles) << c.options.back();
        // Each case writes to the same name; without this, a run that wrote nothing could be
        // judged on the file of the case before.
        fs::remove(out);
    }
}

TEST(ConvertCut, RefusesALevelOutOfRangeAndACutThatLeavesNothing) {
    Scratch scratch;
    const fs::path dark = scratch.path / "dark.bmp";
    test_support::WriteBmp(dark, 4, 4, [](int, int) { return test_support::Grey(40); });
    // Bright on its right half, dark once inverted.
    const fs::path halves = scratch.path / "halves.bmp";
    // As levels the halves are 0.2 and about 0.95, and inverted 0.8 and 0.05. The cut at 0.9 would
    // spare the right half of the picture as it is, so the refusal shows that the cut comes after
    // the inversion.
    test_support::WriteBmp(halves, 4, 4,
                           [](int x, int) { return test_support::Grey(x < 2 ? 51 : 242); });
    const fs::path model = scratch.path / "island.tif";
    WriteIsland(model);
    // Grey 40 is a level of about 0.16: below the cut at 0.5, but above the one at 0.1, so that
    // the last case is refused for joining --simplify to a cut and not for an empty result.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--cut-below", "1.5", dark.string()},
         "Coupe refusée : « 1.5 » ; il faut un niveau de 0 à 1, ou des mètres avec --true-scale"},
        {{"--cut-below", "-0.5", dark.string()}, "Coupe refusée : « -0.5 »"},
        {{"--cut-below", "0.5", dark.string()},
         "Rien à imprimer : toutes les cases sont sous « 0.5 »"},
        {{"--invert", "--cut-below", "0.9", halves.string()},
         "Rien à imprimer : toutes les cases sont sous « 0.9 »"},
        {{"--true-scale", "--cut-below", "250", model.string()},
         "Rien à imprimer : toutes les cases sont sous « 250 »"},
        {{"--simplify", "0.01", "--cut-below", "0.1", dark.string()},
         "Pas de simplification d'un terrain découpé"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back((scratch.path / "out.stl").string());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(scratch.path / "out.stl")) << c.message;
    }
}

// Water lifted above the cut keeps every cell.
TEST(ConvertCut, JudgesTheCutOnTheShapedLevels) {
    Scratch scratch;
    const fs::path dark = scratch.path / "dark.bmp";
    test_support::WriteBmp(dark, 4, 4, [](int, int) { return test_support::Grey(40); });
    // The same picture with the same cut is refused in the test above; here the water raises its
    // 0.16 to 0.6, above 0.5.
    const cli_test::ConverterRun run =
        cli_test::RunConverter({"--water", "0.6", "--cut-below", "0.5", dark.string(),
                                (scratch.path / "out.stl").string()},
                               scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(scratch.path / "out.stl"));
}

}  // namespace
