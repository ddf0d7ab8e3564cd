// kelvarion-convert reading a part of a model: a crop or a box is the same
// terrain as the window gdal_translate cuts out, and what a file cannot take
// of them is refused as the command line's fault.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scratch_folder.h"

// Runs the converter as a child process on elevation rasters that each test writes into a scratch
// folder of its own, then checks its exit status, its messages and the files it leaves. Relief
// makes the sample terrain, and RunGdalProgram cuts the reference window with GDAL, so the
// expected bytes of a crop come from an independent cut and not from stored files. Further tests
// cap the converter's memory and count the points that nodata holes leave at the lowest level,
// which TopHeights reads back from a Wavefront file.
extern char** environ;

namespace fs = std::filesystem;
using test_support::RasterFixture;

namespace {

using Scratch = test_support::ScratchFolder;

// Runs GDAL's own program with arguments, quietly; its exit status.
int RunGdalProgram(std::vector<std::string> arguments) {
    // The pointers go into the strings of arguments, which is taken by value so that they stay
    // writable and alive until the child is started.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 alone is sent to /dev/null: GDAL's errors still show in the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp looks the name up in PATH and returns an error number; on failure there is no
    // child to wait for, hence the early return before waitpid.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal gives -1 as well, so a caller that expects 0 fails in both cases.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A relief in metres with a nodata hole, its lowest and highest points
// inside the model rather than at its edges.
RasterFixture Relief(int width, int height, std::vector<double> transform, int epsg) {
    RasterFixture raster;
    raster.type = "Float32";
    raster.width = width;
    raster.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The hole is 5 columns by 3 rows: at 60 x 50 it covers columns 18 to 22 and rows 24
            // to 26, so the crop at 7,11 of 31 x 23 contains it and the one at 40,30 does not.
            const bool hole = std::abs(x - width / 3) < 3 && std::abs(y - height / 2) < 2;
            raster.samples.push_back(
                hole ? -9999.0 : std::round(300 * std::sin(x * 0.37) * std::cos(y * 0.23) + 5 * x));
        }
    }
    raster.nodata = -9999.0;
    raster.transform = std::move(transform);
    raster.epsg = epsg;
    return raster;
}

TEST(ConvertReading, ACropOrABoxIsTheWindowGdalTranslateCutsOut) {
    Scratch scratch;
    // Degrees, for the crop; UTM zone 32 north in metres around 9 E 45 N,
    // for a box that GDAL takes through a projection.
    const fs::path geographic = scratch.path / "geographic.tif";
    // The transform is west edge, pixel width, 0, north edge, 0, minus pixel height: these 60 x 50
    // pixels span 6.0 to 6.6 E and 45.5 to 46.0 N.
    test_support::WriteModel(geographic, Relief(60, 50, {6.0, 0.01, 0.0, 46.0, 0.0, -0.01}, 4326));
    const fs::path projected = scratch.path / "projected.tif";
    test_support::WriteModel(projected,
                             Relief(120, 120, {495000, 100, 0, 4990000, 0, -100}, 32632));
    struct Case {
        const char* name;
        fs::path model;
        std::vector<std::string> cut;  // gdal_translate's window options
        std::string option;
        std::string value;
    };
    // gdal_translate takes a box as west, north, east, south and --bbox as west, south, east,
    // north, so the same four numbers come in two orders. On degrees, 6.1 to 6.43 is columns 10 to
    // 42 and 45.9 to 45.61 is rows 10 to 38.
    const Case cases[] = {
        {"crop", geographic, {"-srcwin", "7", "11", "31", "23"}, "--crop", "7,11,31,23"},
        {"crop at a corner",
         geographic,
         {"-srcwin", "40", "30", "20", "20"},
         "--crop",
         "40,30,20,20"},
        {"box on degrees",
         geographic,
         {"-projwin", "6.1", "45.9", "6.43", "45.61", "-projwin_srs", "EPSG:4326"},
         "--bbox",
         "6.1,45.61,6.43,45.9"},
        {"box",
         projected,
         {"-projwin", "8.95", "45.05", "9.05", "44.98", "-projwin_srs", "EPSG:4326"},
         "--bbox",
         "8.95,44.98,9.05,45.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path cut = scratch.path / "cut.tif";
        std::vector<std::string> translate = {"gdal_translate", "-q"};
        translate.insert(translate.end(), c.cut.begin(), c.cut.end());
        translate.insert(translate.end(), {c.model.string(), cut.string()});
        ASSERT_EQ(RunGdalProgram(translate), 0);
        for (const char* format : {"stl", "ply"}) {
            for (const std::vector<std::string>& settings :
                 {std::vector<std::string>{}, {"--keep-aspect", "--divisions", "17x9"}}) {
                SCOPED_TRACE(format);
                // Neither output name has an extension: the converter adds the one of --format,
                // and the files are read back as windowed.stl, alone.stl and so on.
                std::vector<std::string> whole = {
                    c.model.string(), (scratch.path / "windowed").string(),
                    "--format",       format,
                    c.option,         c.value};
                std::vector<std::string> alone = {cut.string(), (scratch.path / "alone").string(),
                                                  "--format", format};
                whole.insert(whole.end(), settings.begin(), settings.end());
                alone.insert(alone.end(), settings.begin(), settings.end());
                ASSERT_EQ(cli_test::RunConverter(whole, scratch.path).status, 0);
                ASSERT_EQ(cli_test::RunConverter(alone, scratch.path).status, 0);
                const std::string windowed =
                    cli_test::ReadFile(scratch.path / ("windowed." + std::string(format)));
                // Two empty strings would compare equal, so that is ruled out first.
                EXPECT_FALSE(windowed.empty());
                // Compared as a bool so that a mismatch does not print whole model files.
                EXPECT_TRUE(windowed ==
                            cli_test::ReadFile(scratch.path / ("alone." + std::string(format))));
            }
        }
        fs::remove(cut);
    }
}

TEST(ConvertReading, WhatAFileCannotTakeIsRefusedAsTheCommandLinesFault) {
    Scratch scratch;
    const fs::path geographic = scratch.path / "geographic.tif";
    test_support::WriteModel(geographic, Relief(60, 50, {6.0, 0.01, 0.0, 46.0, 0.0, -0.01}, 4326));
    const fs::path projected = scratch.path / "projected.tif";
    test_support::WriteModel(projected, Relief(40, 40, {495000, 100, 0, 4990000, 0, -100}, 32632));
    // A model without georeferencing: its proportions are its pixels'.
    RasterFixture bare = Relief(30, 20, {}, 0);
    // Relief stores even an empty list as a transform; it has to be reset for the file to have
    // none.
    bare.transform.reset();
    const fs::path plain = scratch.path / "plain.tif";
    test_support::WriteModel(plain, bare);
    struct Case {
        const char* name;
        fs::path model;
        std::vector<std::string> options;
        std::vector<std::string> said;  // each in the message
    };
    // Several cases sit just past a limit: 50 + 11 is column 61 of 60, and row 50 is the first
    // below rows 0 to 49. The expected words are French, the language the converter runs in here.
    const Case cases[] = {
        {"a crop leaving the model",
         geographic,
         {"--crop", "50,0,11,10"},
         {"--crop", "50,0,11,10", "60 x 50 pixels"}},
        {"a crop below the model", geographic, {"--crop", "0,50,1,1"}, {"--crop", "60 x 50"}},
        {"a crop of no pixel", geographic, {"--crop", "0,0,0,5"}, {"--crop", "au moins 1"}},
        {"a crop beside a box",
         geographic,
         {"--crop", "0,0,5,5", "--bbox", "6,45.5,6.3,45.9"},
         {"--crop", "--bbox", "s'excluent"}},
        {"a box that misses the model",
         geographic,
         {"--bbox", "10,10,11,11"},
         {"--bbox", "ne couvre aucun pixel"}},
        {"a box on a model without georeferencing",
         plain,
         {"--bbox", "6,45,7,46"},
         {"--bbox", "n'est pas un modèle géoréférencé"}},
        {"a box west of its east", geographic, {"--bbox", "7,45,6,46"}, {"--bbox", "OUEST < EST"}},
        {"a box south of its north", geographic, {"--bbox", "6,46,7,45"}, {"--bbox", "SUD < NORD"}},
        {"a box beyond the poles", geographic, {"--bbox", "6,45,7,91"}, {"--bbox", "-90 à 90"}},
        {"a box beyond the antimeridian",
         geographic,
         {"--bbox", "-181,45,7,46"},
         {"--bbox", "-180 à 180"}},
        {"a box of three numbers", geographic, {"--bbox", "6,45,7"}, {"--bbox", "OUEST,SUD"}},
        {"a projected model reprojected",
         projected,
         {"--reproject"},
         {"--reproject", "n'est pas un modèle géographique"}},
        {"a model without georeferencing reprojected", plain, {"--reproject"}, {"--reproject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {c.model.string(),
                                              (scratch.path / "out.stl").string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        // Status 2 marks a command line at fault; a run that fails for another reason, such as
        // memory, ends with 1.
        EXPECT_EQ(run.status, 2) << run.err;
        for (const std::string& said : c.said)
            EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
        // All cases share this output name, so a file left by any refused run would show.
        EXPECT_FALSE(fs::exists(scratch.path / "out.stl"));
    }
}

TEST(ConvertReading, ACropOfABigModelCostsTheCropsMemory) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's mappings bear no limit";
    Scratch scratch;
    // 16000 x 16000 heights, a file of a few kilobytes whose levels would
    // take 3 GB.
    RasterFixture big;
    big.width = big.height = 16000;
    big.transform = std::vector<double>{500000, 30, 0, 5000000, 0, -30};
    big.epsg = 32632;
    const fs::path model = scratch.path / "big.tif";
    test_support::WriteModel(model, big);
    cli_test::ConverterLimits limits;
    // 600 MiB is far below the 3 GB of the whole model but ample for the crop's 500 x 400 =
    // 200,000 heights out of 256 million.
    limits.addressSpace = rlim_t{600} << 20;
    const fs::path output = scratch.path / "out.stl";
    const cli_test::ConverterRun cropped = cli_test::RunConverter(
        {model.string(), output.string(), "--crop", "7000,9000,500,400"}, scratch.path, limits);
    EXPECT_EQ(cropped.status, 0) << cropped.err;
    EXPECT_TRUE(fs::exists(output));
    // The same limit has to stop the whole model, which shows that the crop passed thanks to its
    // size and not to a loose limit.
    const cli_test::ConverterRun whole =
        cli_test::RunConverter({model.string(), output.string()}, scratch.path, limits);
    EXPECT_EQ(whole.status, 1);
    EXPECT_NE(whole.err.find("Mémoire insuffisante"), std::string::npos) << whole.err;
}

// The top points of a Wavefront file written at full resolution, one a sample.
std::vector<double> TopHeights(const fs::path& path, std::size_t samples) {
    std::ifstream in(path);
    std::vector<double> heights;
    std::string tag;
    // Stops after the expected number of points: the top is taken to come first in the file, and
    // whatever points follow it would spoil the count.
    for (std::string line; std::getline(in, line) && heights.size() < samples;) {
        std::istringstream fields(line);
        double x = 0, y = 0, z = 0;
        // The tag is compared as a whole word, so vt and vn lines are passed over. Height is the
        // second coordinate, y.
        if (fields >> tag && tag == "v" && fields >> x >> y >> z) heights.push_back(y);
    }
    return heights;
}

TEST(ConvertReading, FilledHolesLeaveNoPointAtTheLowestLevel) {
    Scratch scratch;
    RasterFixture raster;
    raster.type = "Int16";
    raster.width = 12;
    raster.height = 10;
    // Heights 100 to 200 sloping up from the lowest corner, holes inside
    // and along an edge.
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            // 4 x 4 = 16 holes inside and 4 on the last row. The corner at 0,0 is no hole and is
            // alone at 100.
            const bool hole = (x >= 4 && x <= 7 && y >= 3 && y <= 6) || (y == 9 && x >= 8);
            raster.samples.push_back(hole ? -32768 : 100 + 5 * x + 5 * y);
        }
    }
    raster.nodata = -32768;
    const fs::path model = scratch.path / "holes.tif";
    test_support::WriteModel(model, raster);
    const std::size_t count = 12 * 10;
    for (const char* mode : {"lowest", "fill"}) {
        SCOPED_TRACE(mode);
        // --divisions full keeps one point a sample, so the 120 top points match the samples one
        // to one.
        ASSERT_EQ(cli_test::RunConverter({model.string(), (scratch.path / "out.obj").string(),
                                          "--divisions", "full", "--nodata", mode},
                                         scratch.path)
                      .status,
                  0);
        const std::vector<double> heights = TopHeights(scratch.path / "out.obj", count);
        ASSERT_EQ(heights.size(), count);
        const double lowest = *std::min_element(heights.begin(), heights.end());
        const auto atLowest = std::count(heights.begin(), heights.end(), lowest);
        // Only the lowest corner when filled; every hole besides it when not.
        EXPECT_EQ(atLowest, std::string(mode) == "fill" ? 1 : 1 + 16 + 4);
    }
}

}  // namespace
