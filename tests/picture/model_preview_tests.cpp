// The reduced version of a model the window shows: its size, nearest
// samples levelled by the whole model's range, and holes kept as holes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "picture/model_heights.h"
#include "picture/model_preview.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"

namespace {

// The step is the longest side divided by the 4096 that these cases imply, rounded up: 4096 keeps
// step 1, one sample more needs step 2, and 8193 needs 3. Either side may be the longest.
TEST(ModelPreview, StepKeepsEverySideWithinTheLongest) {
    const struct {
        std::int64_t width, height, step;
    } cases[] = {{4096, 1, 1}, {4097, 1, 2}, {1, 8193, 3}, {40000, 30000, 10}, {8200, 5, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewStep(c.width, c.height), c.step) << c.width << " x " << c.height;
        // Dividing rounded up counts the samples kept, a last partial step included: 4097 at step
        // 2 gives 2049.
        EXPECT_LE((std::max(c.width, c.height) + c.step - 1) / c.step, kPreviewSide);
    }
}

TEST(ModelPreview, NearestSamplesByTheWholeRangeAndHolesKept) {
    constexpr int kWidth = 8200;
    constexpr int kHeight = 5;
    test_support::RasterFixture raster;
    raster.width = kWidth;
    raster.height = kHeight;
    raster.nodata = -9999.0;
    // Each height is its own column number, so a preview level tells which column it was taken
    // from. Columns 300 to 305 are holes in every row.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            raster.samples.push_back(x >= 300 && x < 306 ? -9999.0 : x);
    TestDirectory directory;
    const auto path = directory.path / "model.tif";
    test_support::WriteModel(path, raster);
    std::unique_ptr<ModelHeights> heights;
    std::string message;
    ASSERT_EQ(OpenModelHeights(path.c_str(), {}, 2, heights, message), WorkResult::Done) << message;
    PictureImage preview;
    ASSERT_EQ(ReadModelPreview(*heights, preview, message), WorkResult::Done) << message;
    const BrightnessMap& map = preview.brightness;
    // The step for 8200 is 3, so the sides are 8202 / 3 = 2734 and, for 5 rows, 7 / 3 = 2.
    ASSERT_EQ(map.width, 2734);
    ASSERT_EQ(map.height, 2);
    EXPECT_EQ(preview.pixelWidth, 2734);
    EXPECT_EQ(preview.lowest, 0.0);
    EXPECT_EQ(preview.highest, kWidth - 1.0);
    // Stops here if there are no holes, since the loop below indexes them.
    ASSERT_FALSE(map.holes.empty());
    for (int r = 0; r < map.height; ++r) {
        // Preview column 101 stands for model columns 303 to 305, all holes.
        EXPECT_EQ(map.holes[r * map.width + 101], 1) << "row " << r;
        for (int i = 0; i < map.width; ++i) {
            const std::size_t at = static_cast<std::size_t>(r) * map.width + i;
            // A hole has level 0, which read as a height would fail the bounds below.
            if (map.holes[at] != 0) {
                EXPECT_EQ(map.values[at], 0.0);
                continue;
            }
            // A sample of the model itself, never a mean, near 3 i.
            const double sample = map.values[at] * (kWidth - 1);
            // With the lowest height at 0, level times 8199 gives the height back; the tolerance
            // absorbs the rounding of that division and product.
            EXPECT_NEAR(sample, std::round(sample), 1e-6) << i;
            EXPECT_GE(sample, 3.0 * i - 1) << i;
            EXPECT_LE(sample, 3.0 * i + 3) << i;
        }
    }
}

}  // namespace
