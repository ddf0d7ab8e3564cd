/*
 * Colours one map twice, as an image with a colour for each sample and as a list with a colour for
 * each mesh point, and compares the bytes where a point lies on a sample. The grid is coarser than
 * the map, so WalkGridAxis supplies the column and row of the sample under each point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/colour_image.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

// The map's image shows each sample as the point on it shows: the view's
// texture and a file's per-point colours agree, holes included.
TEST(ColourImageTest, EachSampleTakesTheColourOfThePointsOnIt) {
    BrightnessMap map;
    map.width = 19;
    map.height = 13;
    const std::size_t count = static_cast<std::size_t>(map.width) * map.height;
    ASSERT_TRUE(map.values.Allocate(count));
    ASSERT_TRUE(map.holes.Allocate(count));
    for (std::size_t i = 0; i < count; ++i) {
        // The sine keeps the values between 0.05 and 0.95.
        map.values[i] = 0.5 + 0.45 * std::sin(i * 0.7);
        // Samples 3, 20, 37 and so on are holes; the check of the nodata colour below relies on
        // sample 3.
        map.holes[i] = i % 17 == 3 ? 1 : 0;
    }
    ColourRamp ramp = *BuiltInRamp("land");
    ramp.nodata = RampColour{10, 20, 30, 255};
    const MapHeights heights{-20.0, 1500.0, 25.0, 30.0};
    TerrainRecipe recipe;
    recipe.divisionsX = 7;
    recipe.divisionsZ = 5;
    TerrainMesh mesh;
    ASSERT_EQ(BuildRecipeMesh(map, recipe, mesh), WorkResult::Done);
    // 7 divisions have 8 points across, and 5 have 6. The positions are only scratch space,
    // overwritten by the second walk.
    std::vector<std::int32_t> columns(8), rows(6);
    std::vector<float> positions(8);
    WalkGridAxis(7, map.width, 1.0, columns.data(), positions.data());
    WalkGridAxis(5, map.height, 1.0, rows.data(), positions.data());
    for (const ColourMode mode : {ColourMode::Height, ColourMode::Shade, ColourMode::HeightShade}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ColourImage image;
        HeapArray<std::uint8_t> points;
        ASSERT_EQ(ComputeColourImage(map, mode, ramp, heights, image), WorkResult::Done);
        ASSERT_EQ(image.pixels.size(), count * 4);
        ASSERT_EQ(ComputePointColours(mesh, map, 7, 5, mode, ramp, heights, points),
                  WorkResult::Done);
        for (std::int32_t p = 0; p < mesh.pointCount; ++p) {
            // Points are numbered down each grid column, 6 to a column: point 13 is in column 2,
            // row 1.
            const std::size_t at =
                columns[p / 6] + static_cast<std::size_t>(map.width) * rows[p % 6];
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(image.pixels[4 * at + c], points[3 * p + c]) << p;
            EXPECT_EQ(image.pixels[4 * at + 3], 255);
        }
        // A hole takes the ramp's nodata colour, and no shade: black once shaded.
        const std::vector<int> hole(image.pixels.data() + 4 * 3, image.pixels.data() + 4 * 3 + 3);
        const std::vector<int> expected =
            mode == ColourMode::Height ? std::vector<int>{10, 20, 30} : std::vector<int>{0, 0, 0};
        EXPECT_EQ(hole, expected);
    }
    ColourImage none;
    // Picture mode is refused here, and the image must stay empty.
    EXPECT_EQ(ComputeColourImage(map, ColourMode::Picture, ramp, heights, none),
              WorkResult::Refused);
    EXPECT_TRUE(none.pixels.empty());
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
}

}  // namespace
