// ReadPictureFile's reading: a model's holes marked or filled, a geographic
// model warped to UTM as gdalwarp warps it, a picture cut out once decoded.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "picture/picture_crop.h"
#include "picture/picture_loading.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/run_program.h"

// Reads small files through ReadPictureFile with different PictureReading settings and checks the
// image, the message and the reason for refusal. Models are written through GDAL, and the warped
// one is compared cell by cell with the output of the gdalwarp program, which must therefore be
// installed. The crop test takes CropPicture on the whole picture as its reference. Heights appear
// in the brightness map as (height - lowest) / (highest - lowest), with holes kept in a separate
// list of marks.
extern char** environ;

namespace {

using test_support::RasterFixture;

const double kNan = std::numeric_limits<double>::quiet_NaN();

// One finished read, with everything it reported. The members get their defaults before the
// constructor's body runs, so a refusal of None after the call means that none was given. The null
// argument stands where a WorkProgress could be passed: these reads are neither followed nor
// stopped.
struct Read {
    Read(const std::filesystem::path& path, const PictureReading& reading) {
        result = ReadPictureFile(image, path.c_str(), message, nullptr, {}, reading, &refusal);
    }
    PictureImage image;
    std::string message;
    ReadingRefusal refusal = ReadingRefusal::None;
    WorkResult result = WorkResult::Refused;
};

PictureReading Mode(std::int32_t nodataMode) {
    PictureReading reading;
    reading.nodataMode = nodataMode;
    return reading;
}

TEST(PictureReading, AModelsHolesAreMarkedWhateverTheModeAndFilledOnlyByFill) {
    TestDirectory directory;
    RasterFixture raster;
    // Double heights that single precision would round.
    raster.type = "Float64";
    raster.width = 4;
    raster.height = 3;
    raster.samples = {10.000000001, 20, 30,   40,  //
                      20,           -1, kNan, 50,  //
                      30,           40, 50,   60};
    raster.nodata = -1;
    const auto model = directory.path / "holes.tif";
    test_support::WriteModel(model, raster);
    // Index 5 is the declared nodata value -1 and index 6 is the NaN. Both count as holes, though
    // only the first equals the nodata value.
    const std::vector<std::uint8_t> marked = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    for (const std::int32_t mode : {kNodataLowest, kNodataCut}) {
        SCOPED_TRACE(mode);
        const Read read(model, Mode(mode));
        ASSERT_EQ(read.result, WorkResult::Done) << read.message;
        const BrightnessMap& map = read.image.brightness;
        EXPECT_EQ(std::vector<std::uint8_t>(map.holes.begin(), map.holes.end()), marked);
        // A hole's value is 0, the same as the lowest valid height at index 0, so only the marks
        // tell them apart.
        EXPECT_EQ(map.values[5], 0.0);
        EXPECT_EQ(map.values[6], 0.0);
    }
    const Read filled(model, Mode(kNodataFill));
    ASSERT_EQ(filled.result, WorkResult::Done) << filled.message;
    const BrightnessMap& map = filled.image.brightness;
    EXPECT_TRUE(map.holes.empty());
    // Between the heights around them, the range still that of the valid ones.
    for (const std::size_t hole : {std::size_t{5}, std::size_t{6}}) {
        // The valid heights run from 10 to 60, so 0.1 and 0.9 stand for 15 and 55. The cells
        // beside the holes lie between 20 and 50, or 0.2 and 0.8, and a hole left at 0 would fail.
        EXPECT_GT(map.values[hole], 0.1) << hole;
        EXPECT_LT(map.values[hole], 0.9) << hole;
    }
    // Exact equality on purpose: in single precision this height would become 10.
    EXPECT_EQ(filled.image.lowest, 10.000000001);
    EXPECT_EQ(filled.image.highest, 60.0);

    // The nodata value is still declared but no sample has it now. The list of marks must then be
    // empty, not a list of zeros.
    raster.samples[5] = raster.samples[6] = 25;
    test_support::WriteModel(model, raster);
    const Read whole(model, Mode(kNodataLowest));
    ASSERT_EQ(whole.result, WorkResult::Done);
    EXPECT_TRUE(whole.image.brightness.holes.empty());
}

TEST(PictureReading, AGeographicModelIsWarpedToItsUtmZoneAsGdalwarpWarpsIt) {
    TestDirectory directory;
    RasterFixture raster;
    raster.type = "Float32";
    raster.width = 40;
    raster.height = 30;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            // A block of 4 x 3 = 12 cells inside the model, away from its edges.
            const bool hole = x >= 10 && x < 14 && y >= 10 && y < 13;
            raster.samples.push_back(hole ? -9999 : 100 + 7 * x + 3 * y + 20 * std::sin(x * y));
        }
    }
    raster.nodata = -9999;
    // 6.5 to 7.5 E (UTM zone 32), 45 to 45.75 N.
    raster.transform = std::vector<double>{6.5, 0.025, 0, 45.75, 0, -0.025};
    raster.epsg = 4326;
    const auto model = directory.path / "degrees.tif";
    test_support::WriteModel(model, raster);
    const auto warped = directory.path / "warped.tif";
    // An error threshold of 0 turns off gdalwarp's approximate transform, and NaN as output nodata
    // lets the loops below find holes with isfinite. Float64 output keeps its samples from being
    // rounded before the comparison at 1e-9.
    ASSERT_EQ(test_support::RunProgram({"gdalwarp", "-q", "-et", "0", "-t_srs", "EPSG:32632", "-r",
                                        "bilinear", "-ot", "Float64", "-dstnodata", "nan",
                                        model.string(), warped.string()}),
              0);
    const std::vector<double> expected = test_support::ReadModelSamples(warped);

    PictureReading reading;
    reading.reproject = true;
    const Read read(model, reading);
    ASSERT_EQ(read.result, WorkResult::Done) << read.message;
    const PictureImage& image = read.image;
    // Checked before the loop, which uses one index for both grids.
    ASSERT_EQ(image.brightness.values.size(), expected.size());
    EXPECT_TRUE(image.georeferenced);
    // A degree of longitude at 45.4 N is about 78 km; one of latitude 111 km.
    EXPECT_NEAR(image.groundWidth, 78000, 2500);
    EXPECT_NEAR(image.groundHeight, 0.75 * 111000, 2500);
    ASSERT_FALSE(image.brightness.holes.empty());
    double lowest = INFINITY;
    double highest = -INFINITY;
    // The range is taken from the valid cells alone, since it is what the map's values are scaled
    // by.
    for (const double v : expected) {
        if (std::isfinite(v)) lowest = std::min(lowest, v), highest = std::max(highest, v);
    }
    // gdalwarp told to transform every point exactly, as the reading does.
    EXPECT_NEAR(image.lowest, lowest, 1e-9);
    EXPECT_NEAR(image.highest, highest, 1e-9);
    std::size_t holes = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // The holes must coincide cell for cell. Values are compared only where gdalwarp has a
        // height, as a NaN would fail any comparison.
        ASSERT_EQ(image.brightness.holes[i] != 0, !std::isfinite(expected[i]));
        if (std::isfinite(expected[i])) {
            EXPECT_NEAR(image.brightness.values[i], (expected[i] - lowest) / (highest - lowest),
                        1e-12);
        }
        // Marks are 0 or 1, so their sum is the number of holes.
        holes += image.brightness.holes[i];
    }
    // The model's own hole, and the corners the turned footprint leaves.
    EXPECT_GT(holes, 12u);
}

TEST(PictureReading, APictureIsCutOutOnceDecodedAndACropLeavingItIsTold) {
    TestDirectory directory;
    const auto picture = directory.path / "grey.bmp";
    // Each pixel has its own grey: y stays below 7 while a step in x adds 20, and the largest
    // level is 166. A crop shifted by one pixel would therefore show.
    directory.Write("grey.bmp", test_support::MakeBmp(9, 7, [](int x, int y) {
                        return test_support::Grey(static_cast<std::uint8_t>(20 * x + y));
                    }));
    const Read whole(picture, {});
    ASSERT_EQ(whole.result, WorkResult::Done);
    PictureReading reading;
    // Column 2, row 3, 5 wide and 4 high: it ends at column 7 of 9 and at row 7 of 7, so a crop
    // that touches the bottom edge is accepted.
    reading.crop = PictureCrop{2, 3, 5, 4};
    const Read cropped(picture, reading);
    ASSERT_EQ(cropped.result, WorkResult::Done) << cropped.message;
    PictureImage expected;
    ASSERT_EQ(CropPicture(whole.image, reading.crop, expected), WorkResult::Done);
    EXPECT_EQ(cropped.image.pixelWidth, 5);
    EXPECT_EQ(cropped.image.pixelHeight, 4);
    // With both ends given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(),
                           cropped.image.pixels.begin(), cropped.image.pixels.end()));

    // 5 + 5 = 10 goes one column past the width of 9.
    reading.crop = PictureCrop{5, 0, 5, 1};
    const Read outside(picture, reading);
    EXPECT_EQ(outside.result, WorkResult::Refused);
    EXPECT_EQ(outside.refusal, ReadingRefusal::Crop);
    // The message gives the size of the whole picture, not that of the crop.
    EXPECT_NE(outside.message.find("9 x 7 pixels"), std::string::npos) << outside.message;
    EXPECT_EQ(whole.refusal, ReadingRefusal::None);
}

}  // namespace
