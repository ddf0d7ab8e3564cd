// kelvarion-convert on elevation models and 16-bit pictures made through GDAL:
// the heights written are GDAL's own samples at the grid's sample cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/sanitizers.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;
using test_support::RasterFixture;

namespace {

// A Wavefront point as written: y is the height, while x and z lie on the ground.
struct Point {
    double x, y, z;
};

using Scratch = test_support::ScratchFolder;

// Runs the converter; its exit status, standard error in err.
int Convert(const std::vector<std::string>& arguments, std::string& err, const fs::path& scratch) {
    const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch);
    err = run.err;
    return run.status;
}

std::vector<Point> WavefrontPoints(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Point> points;
    std::string tag;
    // Only lines whose first word is exactly "v" count, which leaves out normals, texture
    // coordinates, faces and blank lines. A point is kept once all three numbers are read. A file
    // that can't be opened gives no points, which the callers' checks of the size catch.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Point p;
        if (fields >> tag && tag == "v" && fields >> p.x >> p.y >> p.z) points.push_back(p);
    }
    return points;
}

// A relief in metres, with a dip below zero.
std::vector<double> Relief(int width, int height) {
    std::vector<double> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rounded to whole metres because the models made from it store 16-bit integers. The
            // slope of 5 m a column stays within their range: at most 300 + 5 x 1200 = 6300 for
            // the widest model.
            samples.push_back(std::round(300 * std::sin(x * 0.37) * std::cos(y * 0.23) + 5 * x));
        }
    }
    return samples;
}

TEST(ConvertElevation, HeightsAreTheModelsSamplesAtTheSampleCells) {
    struct Case {
        const char* name;
        const char* driver;
        const char* file;
        int side;       // the model is side x side
        int divisions;  // dividing side - 1, so that sample i is pixel i x (side - 1) / divisions
    };
    for (const Case& c : {Case{"GeoTIFF", "GTiff", "model.tif", 41, 40},
                          Case{"ESRI ASCII grid", "AAIGrid", "model.asc", 21, 10},
                          Case{"SRTM tile", "SRTMHGT", "N45E006.hgt", 1201, 100}}) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        RasterFixture raster;
        raster.driver = c.driver;
        raster.type = "Int16";
        raster.width = raster.height = c.side;
        raster.samples = Relief(c.side, c.side);
        // The first and last pixel centres are exactly one degree apart, so the corner lies half a
        // pixel outside 6° E and 46° N. This is the layout of an SRTM tile: 1201 samples a side,
        // both edges included, for the square named by its south-west corner, N45E006.
        const double step = 1.0 / (c.side - 1);
        raster.transform = std::vector<double>{6 - step / 2, step, 0, 46 + step / 2, 0, -step};
        raster.epsg = 4326;
        const fs::path model = scratch.path / c.file;
        test_support::WriteModel(model, raster);
        // The expected heights come from the file read back and not from raster.samples, so that
        // whatever the driver did in writing it is part of the reference. The lowest and highest
        // are taken over the whole model, including the samples that the grid skips.
        const std::vector<double> samples = test_support::ReadModelSamples(model);
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());

        std::string err;
        const double height = 10;
        ASSERT_EQ(Convert({model.string(), (scratch.path / "t.obj").string(), "--divisions",
                           std::to_string(c.divisions), "--height", "10"},
                          err, scratch.path),
                  0)
            << err;
        const std::vector<Point> points = WavefrontPoints(scratch.path / "t.obj");
        ASSERT_EQ(points.size(), static_cast<std::size_t>((c.divisions + 1) * (c.divisions + 1)));
        // Samples from one point to the next: 1 for the GeoTIFF, 20 / 10 = 2 for the ASCII grid
        // and 1200 / 100 = 12 for the SRTM tile.
        const int stride = (c.side - 1) / c.divisions;
        for (int ix = 0; ix <= c.divisions; ++ix) {
            for (int iz = 0; iz <= c.divisions; ++iz) {
                // The two orders differ: samples go row by row, with iz as the row, while the
                // points go column by column, with iz running fastest. Point (ix, iz) is therefore
                // number ix x (divisions + 1) + iz.
                const double sample =
                    samples[static_cast<std::size_t>(iz * stride) * c.side + ix * stride];
                const double expected = (sample - *low) / (*high - *low) * height;
                ASSERT_NEAR(points[ix * (c.divisions + 1) + iz].y, expected, 2e-5 * height)
                    << "point " << ix << ", " << iz;
            }
        }
    }
}

TEST(ConvertElevation, SixteenBitGradientKeepsEveryLevel) {
    Scratch scratch;
    RasterFixture raster;
    raster.driver = "PNG";
    raster.type = "UInt16";
    // 1024 rows in steps of 64 go from 0 to 65472, within 16 bits. Read through 8 bits they would
    // fall to 256 levels at most.
    raster.width = 2;
    raster.height = 1024;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x)
            raster.samples.push_back(y * 64.0);
    }
    test_support::WriteModel(scratch.path / "gradient.png", raster);
    std::string err;
    // One division spans the 2 columns and 1023 the 1024 rows, so each row of pixels has its own
    // points and none is skipped.
    ASSERT_EQ(Convert({(scratch.path / "gradient.png").string(), (scratch.path / "g.obj").string(),
                       "--divisions", "1x1023"},
                      err, scratch.path),
              0)
        << err;
    // The set merges equal heights: the two columns repeat each other, so the 2048 points leave
    // 1024 values, provided that the digits written keep neighbouring levels apart.
    std::set<double> heights;
    for (const Point& p : WavefrontPoints(scratch.path / "g.obj"))
        heights.insert(p.y);
    EXPECT_EQ(heights.size(), 1024u);
}

TEST(ConvertElevation, TrueScaleAndProportionsFollowTheGround) {
    // 300 m of relief over a 3 x 1.5 km projected model: 100 units for
    // 3 km, so 10 units for the relief, and Z spans half of X.
    Scratch scratch;
    RasterFixture raster;
    raster.type = "Float32";
    raster.width = 10;
    raster.height = 6;
    // A flat ground at 100 m with a single sample at 400 m gives the 300 m of relief.
    for (int i = 0; i < raster.width * raster.height; ++i)
        raster.samples.push_back(i == 7 ? 400 : 100);
    raster.transform = std::vector<double>{500000, 300, 0, 5000000, 0, -250};
    raster.epsg = 32632;
    const fs::path model = scratch.path / "model.tif";
    test_support::WriteModel(model, raster);
    // The relief is 300 m over 3000 m, so 100 x 300 / 3000 = 10 units, and 25 when exaggerated 2.5
    // times. --height sets 3 units whatever the ground measures. Only the last case asks for
    // neither true scale nor proportions, so its Z spans the full 100 units like X.
    struct Case {
        std::vector<std::string> options;
        double maxHeight, halfX, halfZ;
    };
    for (const Case& c : {Case{{"--true-scale"}, 10, 50, 25},
                          Case{{"--true-scale", "--exaggeration", "2.5"}, 25, 50, 25},
                          Case{{"--keep-aspect", "--height", "3"}, 3, 50, 25},
                          Case{{"--height", "3"}, 3, 50, 50}}) {
        std::vector<std::string> arguments{model.string(), (scratch.path / "t.obj").string(),
                                           "--divisions", "10x5"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(arguments.back());
        std::string err;
        ASSERT_EQ(Convert(arguments, err, scratch.path), 0) << err;
        const std::vector<Point> points = WavefrontPoints(scratch.path / "t.obj");
        ASSERT_EQ(points.size(), 66u);  // 11 x 6
        double top = 0;
        for (const Point& p : points)
            top = std::max(top, p.y);
        EXPECT_NEAR(top, c.maxHeight, 1e-5);
        // The first and last points are opposite corners of the grid, so these four checks give
        // both its extent and its centring on the origin.
        EXPECT_FLOAT_EQ(points.front().x, -c.halfX);
        EXPECT_FLOAT_EQ(points.front().z, -c.halfZ);
        EXPECT_FLOAT_EQ(points.back().x, c.halfX);
        EXPECT_FLOAT_EQ(points.back().z, c.halfZ);
    }
}

TEST(ConvertElevation, RefusesTrueScaleWithoutGeoreferencing) {
    Scratch scratch;
    RasterFixture raster;
    raster.type = "Float32";
    raster.width = raster.height = 2;
    // Plain heights and neither transform nor projection: the missing georeferencing is the only
    // thing to refuse.
    raster.samples = {1, 2, 3, 4};
    test_support::WriteModel(scratch.path / "plain.tif", raster);
    std::string err;
    EXPECT_EQ(Convert({(scratch.path / "plain.tif").string(), (scratch.path / "t.obj").string(),
                       "--true-scale"},
                      err, scratch.path),
              1);
    EXPECT_NE(err.find("n'est pas un modèle géoréférencé"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(scratch.path / "t.obj"));
}

// Heights near the double's limits span more than a double holds: the points
// stay finite, from 0 to the height.
TEST(ConvertElevation, HeightsNearTheDoublesLimitsGiveFinitePoints) {
    // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308, so the span taken
    // directly is infinite, and dividing by it gives 0 or NaN instead of a share of the height.
    struct Case {
        const char* name;
        std::vector<double> samples;  // 2 x 2
    };
    for (const Case& c : {Case{"1e308", {1e308, -1e308, 0, 5e307}},
                          Case{"DBL_MAX", {DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX}}}) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        RasterFixture raster;
        raster.type = "Float64";
        raster.width = raster.height = 2;
        raster.samples = c.samples;
        const fs::path model = scratch.path / "model.tif";
        test_support::WriteModel(model, raster);
        std::string err;
        // One division on 2 x 2 samples uses all four, so the lowest and the highest are both
        // among the points. No --height is given: the 10 expected below is the converter's own
        // default.
        ASSERT_EQ(Convert({model.string(), (scratch.path / "t.obj").string(), "--divisions", "1"},
                          err, scratch.path),
                  0)
            << err;
        const std::vector<Point> points = WavefrontPoints(scratch.path / "t.obj");
        ASSERT_EQ(points.size(), 4u);
        // Each starts at the opposite end of the range, so the checks pass only if some point
        // really lies at 0 and another at 10.
        double low = 10, high = 0;
        for (const Point& p : points) {
            ASSERT_TRUE(std::isfinite(p.y));
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        EXPECT_EQ(low, 0.0);
        EXPECT_EQ(high, 10.0);
    }
}

// A geotransform that gives no finite ground tells nothing of the real
// relief: --true-scale is refused, naming the file, and nothing is written.
TEST(ConvertElevation, TrueScaleIsRefusedWithoutAFiniteGround) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A NaN pixel width, an infinite pixel height and a transform that is NaN throughout. The
    // projection and the heights are valid in all three, which leaves the transform as the cause.
    for (const std::vector<double>& transform :
         {std::vector<double>{500000, kNaN, 0, 5000000, 0, -250},
          std::vector<double>{500000, 300, 0, 5000000, 0, kInfinity},
          std::vector<double>{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}}) {
        SCOPED_TRACE(testing::PrintToString(transform));
        Scratch scratch;
        RasterFixture raster;
        raster.type = "Float32";
        raster.width = raster.height = 2;
        raster.samples = {1, 2, 3, 4};
        raster.transform = transform;
        raster.epsg = 32632;
        const fs::path model = scratch.path / "model.tif";
        test_support::WriteModel(model, raster);
        std::string err;
        EXPECT_EQ(Convert({model.string(), (scratch.path / "t.obj").string(), "--true-scale"}, err,
                          scratch.path),
                  1);
        EXPECT_NE(err.find("« " + model.string() + " » n'est pas un modèle géoréférencé"),
                  std::string::npos)
            << err;
        EXPECT_FALSE(fs::exists(scratch.path / "t.obj"));
    }
}

// Full resolution of a model too large for it is refused from its header: a
// few kilobytes of file would otherwise take 3 GB of memory first, more than
// the converter may map here.
TEST(ConvertElevation, FullResolutionTooLargeIsRefusedBeforeThePixelsAreRead) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space that the limit counts";
#endif
    Scratch scratch;
    RasterFixture raster;
    raster.type = "Int16";
    // The width is the greatest side the converter reads whole, so the refusal has to come from
    // the number of divisions and not from the side limit.
    raster.width = 32767;
    raster.height = 8192;
    raster.transform = std::vector<double>{500000, 30, 0, 5000000, 0, -30};
    const fs::path model = scratch.path / "large.tif";
    test_support::WriteModel(model, raster);
    // No samples are given and the file stays under 1 MiB, though its pixels would take about 537
    // MB as 16-bit integers. This confirms that the model is as small on disk as the test needs.
    ASSERT_LT(fs::file_size(model), 1u << 20);
    cli_test::ConverterLimits limits;
    // 512 MiB of address space: a converter that first made room for the pixels as doubles, about
    // 2 GB, would fail for lack of memory and not with the message expected below.
    limits.addressSpace = rlim_t{512} << 20;
    const cli_test::ConverterRun run = cli_test::RunConverter(
        {model.string(), (scratch.path / "t.stl").string(), "--divisions", "full"}, scratch.path,
        limits);
    EXPECT_EQ(run.status, 1);
    // Full resolution has one division fewer than pixels on each side: 32767 x 8192 pixels make
    // 32766 x 8191 divisions.
    EXPECT_NE(run.err.find("Terrain de 32766 x 8191 divisions refusé"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(scratch.path / "t.stl"));
}

// A model past the side limit is read by windows for a simplified terrain,
// and still refused as before for a dense one or what needs it whole.
TEST(ConvertElevation, AModelTooLargeToReadWholeIsSimplifiedFromWindowsOfIt) {
    Scratch scratch;
    RasterFixture raster;
    // Only the side is too long: the model holds no more than 320000 samples, so memory plays no
    // part in these cases.
    raster.width = 40000;
    raster.height = 8;
    const fs::path model = scratch.path / "wide.tif";
    test_support::WriteModel(model, raster);
    const std::string refusedSide =
        "« " + model.string() + " » fait 40000 x 8 pixels, au plus 32767 pixels de côté";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
        std::string said;  // in standard error
    };
    // The dense terrain fails with status 1, for a file that can't be read whole. Colours and a
    // drape fail with status 2, as options that don't go with such a model. The model serves as
    // its own drape, since the refusal expected is about the model's size and not the picture.
    const Case cases[] = {
        {"simplified", {"--divisions", "64", "--simplify", "0.01"}, 0, "Modèle : "},
        {"dense", {"--divisions", "64"}, 1, refusedSide},
        {"with colours",
         {"--divisions", "64", "--simplify", "0.01", "--colour", "height"},
         2,
         "--colour ne s'applique pas à « " + model.string() +
             " », un modèle trop grand pour être lu entier"},
        {"draped",
         {"--divisions", "64", "--simplify", "0.01", "--drape", model.string()},
         2,
         "--drape ne s'applique pas à « " + model.string() +
             " », un modèle trop grand pour être lu entier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An output of its own for each case, so that the file of the one that succeeds can't be
        // taken for a refused one's.
        const fs::path output = scratch.path / (std::string(c.name) + ".ply");
        std::vector<std::string> arguments = {model.string(), output.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(fs::exists(output), c.status == 0);
        if (c.status == 0) {
            // Standard output holds the path written and nothing else; what the converter says of
            // the model goes to standard error.
            EXPECT_EQ(run.out, output.string() + "\n");
            EXPECT_GT(fs::file_size(output), 84u);
        }
    }
}

// A model within the size limits whose grid goes tile by tile is read by
// windows too: every format writes the bytes that the whole reading writes,
// and says the same.
TEST(ConvertElevation, AModelSimplifiedByTilesWritesWhatTheWholeReadingWrites) {
    Scratch scratch;
    RasterFixture raster;
    raster.width = 4200;
    raster.height = 300;
    raster.nodata = -9999.0;
    raster.transform = std::vector<double>{500000, 25, 0, 5000000, 0, -25};
    raster.epsg = 32631;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            // Both terms are whole, so this is a whole number from 0 to 12 that changes from pixel
            // to pixel: 0 at (0, 0), 2 at (1, 0) and 1 at (0, 1). This roughness keeps the
            // simplification from reducing the terrain to a few large triangles, which would hide
            // differences between the two readings.
            const double rough = std::fmod(x * 7919.0 + y * 104729.0, 13.0);
            // The holes are columns 5, 1002, 1999, 2996 and 3993, from row 101 down to the last:
            // thin cuts spread over the width that stop inside the model and reach its southern
            // edge.
            raster.samples.push_back(x % 997 == 5 && y > 100
                                         ? -9999.0
                                         : 400 * std::sin(x * 0.011) * std::cos(y * 0.029) +
                                               0.3 * x + rough);
        }
    }
    const fs::path model = scratch.path / "wide.tif";
    test_support::WriteModel(model, raster);
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    // Beside the formats, the cases vary what decides which samples are read and how: a box in
    // degrees, a crop, 5000 divisions for at most 4200 columns, and smoothing, which needs a
    // sample's neighbours. --format tells the two kinds of .obj apart.
    const Case cases[] = {
        {"full.stl", {"--divisions", "full", "--simplify", "0.01"}},
        {"full.ply", {"--divisions", "full", "--simplify", "0.002", "--base", "3"}},
        {"full.3mf", {"--divisions", "full", "--simplify", "0.01", "--keep-aspect"}},
        {"full.obj", {"--divisions", "full", "--simplify", "0.01", "--quads", "--up", "z"}},
        {"full.an8", {"--divisions", "full", "--simplify", "0.02"}},
        {"box.ply", {"--divisions", "5000", "--simplify", "0.01", "--bbox", "3.2,45.03,4.2,45.08"}},
        {"shaped.stl",
         {"--divisions", "full", "--simplify", "0.01", "--invert", "--smooth", "1.5", "--water",
          "0.3"}},
        {"sampled.stl",
         {"--divisions", "5000", "--simplify", "0.01", "--crop", "10,20,4150,270",
          "--keep-aspect"}},
        {"videoscape.obj",
         {"--divisions", "full", "--simplify", "0.01", "--format", "videoscape", "--exaggeration",
          "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 is the reading by tiles and index 1 the whole one.
        cli_test::ConverterRun runs[2];
        std::string written[2];
        for (int whole = 0; whole < 2; ++whole) {
            const fs::path output =
                scratch.path / ((whole != 0 ? "whole-" : "tiles-") + std::string(c.name));
            std::vector<std::string> arguments = {model.string(), output.string()};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            // The variable is set in this process for the converter to inherit, and removed right
            // after the run; left in place, it would make the next case's first run read whole as
            // well, and the comparison would prove nothing.
            if (whole != 0) setenv("KELVARION_WHOLE_MAP", "1", 1);
            runs[whole] = cli_test::RunConverter(arguments, scratch.path);
            unsetenv("KELVARION_WHOLE_MAP");
            EXPECT_EQ(runs[whole].status, 0) << runs[whole].err;
            EXPECT_EQ(runs[whole].out, output.string() + "\n");
            written[whole] = cli_test::ReadFile(output);
        }
        // Two files that are both empty or nearly so would be equal too, so the first must have
        // some content.
        EXPECT_GT(written[0].size(), 200u);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the files
        // themselves.
        EXPECT_TRUE(written[0] == written[1]) << written[0].size() << " / " << written[1].size();
        // The two outputs have different names, so this also needs standard error not to mention
        // them.
        EXPECT_EQ(runs[0].err, runs[1].err);
    }
}

// Such a model is simplified within a memory its whole map would not fit
// in, its blocks compressed or not.
TEST(ConvertElevation, AModelSimplifiedByTilesFitsWhereItsWholeMapWouldNot) {
    // Skipping returns from the test here, before any model is made.
    if (kSanitized)
        GTEST_SKIP() << "the address sanitizer reserves the address space that the limit counts";
    Scratch scratch;
    for (const char* compression : {"NONE", "DEFLATE"}) {
        SCOPED_TRACE(compression);
        RasterFixture raster;
        // 16000 x 8000 samples are 256 MB as stored, but 1.02 GB at 8 bytes each, more than the
        // 700 MiB allowed below.
        raster.type = "Int16";
        raster.width = 16000;
        raster.height = 8000;
        raster.options = {std::string("COMPRESS=") + compression};
        const fs::path model = scratch.path / (std::string(compression) + ".tif");
        test_support::WriteModel(model, raster);
        // The pixels are never given, so the file must stay small even without compression.
        ASSERT_LT(fs::file_size(model), 1u << 20);
        cli_test::ConverterLimits limits;
        limits.addressSpace = rlim_t{700} << 20;  // the map alone would take 1 GB
        const fs::path output = scratch.path / "t.stl";
        const std::vector<std::string> arguments = {model.string(), output.string(), "--divisions",
                                                    "full",         "--simplify",    "0.01"};
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path, limits);
        EXPECT_EQ(run.status, 0) << run.err;
        // 84 bytes are an STL's header and count, so a larger file holds triangles. This is
        // checked before the second run, which is given the same output.
        EXPECT_GT(fs::file_size(output), 84u);
        // The control: the same arguments under the same limit have to fail when the map is read
        // whole. Without it, a limit set too high would let the first run pass without showing
        // anything about tiles.
        setenv("KELVARION_WHOLE_MAP", "1", 1);
        const cli_test::ConverterRun whole =
            cli_test::RunConverter(arguments, scratch.path, limits);
        // Removed before the next compression, whose first run must go by tiles again.
        unsetenv("KELVARION_WHOLE_MAP");
        EXPECT_EQ(whole.status, 1) << whole.err;
    }
}

}  // namespace
