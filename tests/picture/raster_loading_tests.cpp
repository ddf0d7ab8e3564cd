// LoadPicture on what the picture decoder cannot take at full precision:
// elevation models and 16-bit pictures, made here through GDAL.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "picture/picture_loading.h"
#include "shell/picture_opening.h"
#include "terrain/brightness_map.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"

namespace {

using test_support::RasterFixture;
using test_support::WriteModel;

// Loads rasters written through GDAL with LoadPicture and checks the levels, the preview, the
// ground size and the refusals. A model's levels are stretched over its own valid heights, while
// 16-bit pictures are measured against the full 65535 and compared with the 8-bit computation.
// Loaded ties each load to its release and to the messages recorded in the shared shownMessages
// list. Tests write each case into a TestDirectory of its own or under separate names, then read
// the result back through Loaded.
constexpr double kNoData = -32768.0;
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A picture loaded from a file written by the test; the record is released
// with it.
struct Loaded {
    explicit Loaded(const std::filesystem::path& path) {
        // The list is shared by the whole test program. Clearing it first makes Message() and the
        // count of messages concern this load alone.
        shownMessages.clear();
        loaded = LoadPicture(image, path.c_str());
    }
    ~Loaded() { ReleasePicture(image); }
    double Level(int x, int y) const { return SampleBrightness(image.brightness, x, y); }
    // Gives an empty string when nothing was shown, so it can be streamed into a failed check
    // after any load.
    std::string Message() const { return shownMessages.empty() ? "" : shownMessages[0].text; }
    PictureImage image;
    int loaded = 0;
};

// Samples go row by row from the top, one band after another. Callers set driver, bands, nodata or
// georeference afterwards where they need them.
RasterFixture Model(const char* type, int width, int height, std::vector<double> samples) {
    RasterFixture raster;
    raster.type = type;
    raster.width = width;
    raster.height = height;
    raster.samples = std::move(samples);
    return raster;
}

TEST(ElevationModel, LevelsSpanTheValidHeightsWithNodataAndNonFiniteAtZero) {
    struct Case {
        const char* name;
        RasterFixture raster;
        std::vector<double> levels;
    };
    RasterFixture int16 = Model("Int16", 3, 2, {100, 150, kNoData, 200, 300, 500});
    int16.nodata = kNoData;
    const RasterFixture float32 = Model("Float32", 2, 2, {-10.5, kNan, 9.5, 29.5});
    const RasterFixture flat = Model("Float64", 2, 1, {42, 42});
    // The first model spans 100 to 500, so 150 gives 50 / 400 = 0.125. The second spans -10.5 to
    // 29.5, so 9.5 gives 20 / 40 = 0.5. The flat one has a span of 0, which cannot be divided by,
    // and its levels are 0.
    for (const Case& c :
         {Case{"int16 with nodata", int16, {0, 0.125, 0, 0.25, 0.5, 1}},
          Case{"float32 with nan", float32, {0, 0, 0.5, 1}}, Case{"flat", flat, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        TestDirectory directory;
        const auto path = directory.path / "model.tif";
        WriteModel(path, c.raster);
        Loaded model(path);
        ASSERT_EQ(model.loaded, 1) << model.Message();
        EXPECT_TRUE(model.image.elevation);
        ASSERT_EQ(model.image.pixelWidth, c.raster.width);
        ASSERT_EQ(model.image.pixelHeight, c.raster.height);
        for (int i = 0; i < static_cast<int>(c.levels.size()); ++i) {
            const int x = i % c.raster.width, y = i / c.raster.width;
            EXPECT_DOUBLE_EQ(model.Level(x, y), c.levels[i]) << "sample " << i;
            // The preview shows the levels in grey.
            const std::uint8_t* pixel = model.image.pixels.data() + 4 * i;
            // Four bytes a pixel, in the same order as the samples. A level of 0.125 gives 31.875,
            // shown as 32.
            EXPECT_EQ(pixel[0], std::lround(c.levels[i] * 255)) << "pixel " << i;
            // Bytes 0 and 2 are equal in a grey, whichever of them is red.
            EXPECT_EQ(pixel[0], pixel[2]);
        }
    }
}

TEST(ElevationModel, GroundSizeOfGeographicAndProjectedModels) {
    struct Case {
        const char* name;
        const char* file;  // an ESRI grid's .prj, which GDAL writes beside it, is read by us
        int epsg;
        std::vector<double> transform;
        double groundWidth, groundHeight;
    };
    // 4 x 2 cells: 0.01 degree at latitude 60 (centre) is half as wide as high.
    const double lat = 60.0;
    // The top edge is at 60.01 and two rows of 0.01 reach down to 59.99, so the centre is exactly
    // 60, whose cosine is 0.5. Width and height both come to 2226.4 m: twice as many columns, each
    // half as wide.
    const std::vector<double> geographic = {7.0, 0.01, 0, lat + 0.01, 0, -0.01};
    for (const Case& c :
         {Case{"geographic", "model.tif", 4326, geographic, 4 * 0.01 * 111320 * 0.5,
               2 * 0.01 * 111320},
          Case{"projected", "model.tif", 32632, {500000, 30, 0, 5000000, 0, -30}, 120, 60},
          Case{"geographic ESRI grid", "model.asc", 4326, geographic, 4 * 0.01 * 111320 * 0.5,
               2 * 0.01 * 111320}}) {
        SCOPED_TRACE(c.name);
        TestDirectory directory;
        const auto path = directory.path / c.file;
        RasterFixture raster = Model("Int16", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7});
        if (path.extension() == ".asc") raster.driver = "AAIGrid";
        raster.transform = c.transform;
        raster.epsg = c.epsg;
        WriteModel(path, raster);
        Loaded model(path);
        ASSERT_EQ(model.loaded, 1) << model.Message();
        EXPECT_TRUE(model.image.georeferenced);
        // The tolerance is relative, one millionth of the expected size, because the cases range
        // from 60 m to over 2 km.
        EXPECT_NEAR(model.image.groundWidth, c.groundWidth, 1e-6 * c.groundWidth);
        EXPECT_NEAR(model.image.groundHeight, c.groundHeight, 1e-6 * c.groundHeight);
        EXPECT_EQ(model.image.lowest, 0);
        EXPECT_EQ(model.image.highest, 7);
    }
}

TEST(SixteenBitPicture, GivesTheEightBitLevelsOfTheSamePictureSavedWithSixteenBits) {
    // Grey, grey and alpha, colour: the same levels as the 8-bit road from
    // values x 257, and levels between those 256 steps from the others.
    const int width = 5, height = 3;
    std::vector<double> red, green, blue;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        const int r = (i * 37) % 256, g = (i * 91) % 256, b = (i * 13 + 200) % 256;
        // 255 x 257 = 65535, so v x 257 over 65535 is exactly v / 255 and both depths describe the
        // same level.
        red.push_back(r * 257.0);
        green.push_back(g * 257.0);
        blue.push_back(b * 257.0);
        pixels.insert(pixels.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255});
    }
    BrightnessMap eightBit;
    // The reference, computed straight from the 8-bit pixels without any file.
    ASSERT_EQ(ComputeBrightnessMap(pixels.data(), width, height, eightBit), WorkResult::Done);

    TestDirectory directory;
    RasterFixture colour = Model("UInt16", width, height, red);
    colour.driver = "PNG";
    colour.bands = 3;
    // The raster takes whole bands, all red then all green then all blue, unlike the interleaved
    // pixels above.
    colour.samples.insert(colour.samples.end(), green.begin(), green.end());
    colour.samples.insert(colour.samples.end(), blue.begin(), blue.end());
    WriteModel(directory.path / "colour.png", colour);
    Loaded picture(directory.path / "colour.png");
    ASSERT_EQ(picture.loaded, 1) << picture.Message();
    EXPECT_FALSE(picture.image.elevation);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One step of 16 bits is about 1.5e-5, so this tolerance is finer than a single step.
            EXPECT_NEAR(picture.Level(x, y), SampleBrightness(eightBit, x, y), 2e-6);
        }
    }
    FreeBrightnessMap(eightBit);

    // A sample of 1 would vanish if the picture were reduced to 8 bits; here it must come out as 1
    // / 65535.
    RasterFixture grey = Model("UInt16", 3, 1, {0, 1, 65535});
    grey.driver = "PNG";
    WriteModel(directory.path / "grey.png", grey);
    Loaded fine(directory.path / "grey.png");
    ASSERT_EQ(fine.loaded, 1) << fine.Message();
    EXPECT_DOUBLE_EQ(fine.Level(1, 0), 1.0 / 65535);
    EXPECT_DOUBLE_EQ(fine.Level(2, 0), 1.0);
}

TEST(ElevationModel, RefusalsNameTheFile) {
    struct Case {
        const char* name;
        // Writes the faulty file into the case's directory and returns its path, which the message
        // must then contain.
        std::function<std::filesystem::path(const TestDirectory&)> make;
        std::string messageStart;
    };
    const auto allNodata = [](const TestDirectory& d) {
        // With every sample equal to nodata there is no height left to take a range from.
        RasterFixture raster = Model("Int16", 2, 2, {kNoData, kNoData, kNoData, kNoData});
        raster.nodata = kNoData;
        WriteModel(d.path / "empty.tif", raster);
        return d.path / "empty.tif";
    };
    const auto truncated = [](const TestDirectory& d) {
        std::vector<double> samples(256 * 256);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(i * 0.01) * 1000;
        WriteModel(d.path / "whole.tif", Model("Float32", 256, 256, samples));
        std::filesystem::copy_file(d.path / "whole.tif", d.path / "cut.tif");
        // Leaves 131072 bytes, half of the 262144 that 256 x 256 Float32 samples fill. The
        // expected message is the one about heights, not the one given to the garbage file.
        std::filesystem::resize_file(d.path / "cut.tif", 256 * 256 * 2);
        return d.path / "cut.tif";
    };
    const auto garbage = [](const TestDirectory& d) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(d.path / "bad.asc") << "ncols 3\nnrows 2\nvaleurs illisibles\n";
        return d.path / "bad.asc";
    };
    const auto huge = [](const TestDirectory& d) {
        // The header announces 1.6 thousand million cells but only three values follow. The
        // message about size shows that the refusal rests on the header, not on the missing
        // values.
        std::ofstream(d.path / "huge.asc")
            << "ncols 40000\nnrows 40000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n";
        return d.path / "huge.asc";
    };
    for (const Case& c : {Case{"all nodata", allNodata, "Aucune altitude valide dans « "},
                          Case{"truncated", truncated, "Impossible de lire les altitudes de « "},
                          Case{"garbage", garbage, "Impossible de lire « "},
                          Case{"too large", huge, "Image trop grande : « "}}) {
        SCOPED_TRACE(c.name);
        TestDirectory directory;
        const std::filesystem::path path = c.make(directory);
        Loaded model(path);
        EXPECT_EQ(model.loaded, 0);
        // Exactly one box for each refusal; being an ASSERT, it also ends the test before an
        // absent message is examined.
        ASSERT_EQ(shownMessages.size(), 1u);
        // rfind from position 0 can only match at the very start, so this tests the beginning of
        // the message.
        EXPECT_EQ(model.Message().rfind(c.messageStart, 0), 0u) << model.Message();
        if (c.messageStart.find("« ") != std::string::npos) {
            EXPECT_NE(model.Message().find(path.string()), std::string::npos) << model.Message();
        }
        // A refused load must leave no buffer behind, neither the preview nor the levels.
        EXPECT_EQ(model.image.pixels.data(), nullptr);
        EXPECT_EQ(model.image.brightness.values.data(), nullptr);
    }
}

}  // namespace
