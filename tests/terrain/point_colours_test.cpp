/*
 * Builds one relief as a dense grid, as a simplified mesh and as a cut one, and compares the
 * colours ComputePointColours gives them in three modes. The dense grid's colours are the
 * reference, and gridIndex leads from a point of a smaller mesh to its place among them. Each mesh
 * is freed at the end of its turn, the map at the end of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "terrain/brightness_map.h"
#include "terrain/point_colours.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

BrightnessMap Relief(std::int32_t width, std::int32_t height) {
    BrightnessMap map;
    map.width = width;
    map.height = height;
    EXPECT_TRUE(map.values.Allocate(static_cast<std::size_t>(width) * height));
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Stays within 0.05 and 0.95, as the product of sine and cosine lies between -1 and 1.
            map.values[x + static_cast<std::size_t>(width) * y] =
                0.5 + 0.45 * std::sin(x * 0.9) * std::cos(y * 0.6);
        }
    }
    return map;
}

// A simplified or cut mesh's points take the dense grid's colours at their
// grid index: the colours come from the map, not from the points' order.
TEST(PointColoursTest, EveryMeshTakesTheDenseGridsColoursAtItsGridIndex) {
    BrightnessMap map = Relief(23, 17);
    const ColourRamp ramp = *BuiltInRamp("viridis");
    const MapHeights heights{100.0, 900.0, 30.0, 30.0};
    TerrainRecipe dense;
    dense.divisionsX = 11;
    dense.divisionsZ = 8;
    TerrainRecipe simplified = dense;
    simplified.maxError = 0.05;
    TerrainRecipe cut = dense;
    cut.cutBelow = 0.4;
    for (const ColourMode mode : {ColourMode::Height, ColourMode::Shade, ColourMode::HeightShade}) {
        TerrainMesh grid;
        ASSERT_EQ(BuildRecipeMesh(map, dense, grid), WorkResult::Done);
        HeapArray<std::uint8_t> gridColours;
        ASSERT_EQ(ComputePointColours(grid, map, 11, 8, mode, ramp, heights, gridColours),
                  WorkResult::Done);
        for (const TerrainRecipe& recipe : {simplified, cut}) {
            TerrainMesh mesh;
            ASSERT_EQ(BuildRecipeMesh(map, recipe, mesh), WorkResult::Done);
            ASSERT_TRUE(HasGridIndex(mesh));
            // Were no point dropped, gridIndex[p] could be p itself, and colours given by the
            // points' order would pass too.
            ASSERT_LT(mesh.pointCount, grid.pointCount);
            HeapArray<std::uint8_t> colours;
            ASSERT_EQ(ComputePointColours(mesh, map, 11, 8, mode, ramp, heights, colours),
                      WorkResult::Done);
            for (std::int32_t p = 0; p < mesh.pointCount; ++p) {
                SCOPED_TRACE(p);
                // Three bytes a point: a mesh point 5 with grid index 12 has its bytes 15 to 17
                // compared with the grid's 36 to 38.
                EXPECT_EQ(std::memcmp(colours.data() + 3 * p,
                                      gridColours.data() + 3 * mesh.gridIndex[p], 3),
                          0);
            }
            FreeTerrainMesh(mesh);
        }
        FreeTerrainMesh(grid);
    }
    HeapArray<std::uint8_t> none;
    TerrainMesh grid;
    ASSERT_EQ(BuildRecipeMesh(map, dense, grid), WorkResult::Done);
    // In Picture mode the call is refused, and the array it was given must still be empty.
    EXPECT_EQ(ComputePointColours(grid, map, 11, 8, ColourMode::Picture, ramp, heights, none),
              WorkResult::Refused);
    EXPECT_TRUE(none.empty());
    FreeTerrainMesh(grid);
    FreeBrightnessMap(map);
}

}  // namespace
