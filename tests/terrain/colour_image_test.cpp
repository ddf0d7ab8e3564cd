// The colour image of a map: every mesh built on the map finds, in the
// image's pixel its grid lines take, the colour its points are given.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "terrain/brightness_map.h"
#include "terrain/colour_image.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

// Values with holes among them, which take the ramp's nodata colour.
BrightnessMap Relief(std::int32_t width, std::int32_t height) {
    // The values lie row after row: i % width is the column and i / width the row. The waves keep
    // each value between 0.05 and 0.95.
    BrightnessMap map;
    map.width = width;
    map.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    EXPECT_TRUE(map.values.Allocate(count));
    EXPECT_TRUE(map.holes.Allocate(count));
    for (std::size_t i = 0; i < count; ++i) {
        map.values[i] = 0.5 + 0.45 * std::sin(i % width * 0.7) * std::cos(i / width * 0.5);
        // On the map 29 wide, index 5 is column 5 of row 0 and index 42 is column 13 of row 1, so
        // the holes do not line up.
        map.holes[i] = i % 37 == 5 ? 1 : 0;
    }
    return map;
}

// Colours are made in two ways, directly for a mesh's points and by sampling the image, and must
// agree byte for byte in each mode.
TEST(ColourImageTest, EveryMeshFindsItsPointsColoursInTheImage) {
    BrightnessMap map = Relief(29, 19);
    ColourRamp ramp = *BuiltInRamp("land");
    // The alpha check below takes in the holes' pixels too, so this colour has to be opaque.
    ramp.nodata = RampColour{10, 20, 30, 255};
    const MapHeights heights{100.0, 900.0, 30.0, 30.0};
    TerrainRecipe dense;
    // 13 does not divide the 28 steps between 29 columns, nor 7 the 18 between 19 rows, so these
    // grid lines cannot take pixels at an even stride.
    dense.divisionsX = 13;
    dense.divisionsZ = 7;
    TerrainRecipe full = dense;
    // One grid line for each pixel column and row: 28 divisions have 29 lines, 18 have 19.
    full.divisionsX = 28;
    full.divisionsZ = 18;
    TerrainRecipe simplified = full;
    simplified.maxError = 0.05;
    for (const ColourMode mode : {ColourMode::Height, ColourMode::Shade, ColourMode::HeightShade}) {
        ColourImage image;
        ASSERT_EQ(ComputeColourImage(map, mode, ramp, heights, image), WorkResult::Done);
        ASSERT_EQ(image.width, 29);
        ASSERT_EQ(image.height, 19);
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            ASSERT_EQ(image.pixels[i], 255);
        for (const TerrainRecipe& recipe : {dense, full, simplified}) {
            // maxError is added because full and simplified have the same divisions.
            SCOPED_TRACE(recipe.divisionsX + recipe.maxError);
            TerrainMesh mesh;
            ASSERT_EQ(BuildRecipeMesh(map, recipe, mesh), WorkResult::Done);
            HeapArray<std::uint8_t> expected, sampled;
            ASSERT_EQ(ComputePointColours(mesh, map, recipe.divisionsX, recipe.divisionsZ, mode,
                                          ramp, heights, expected),
                      WorkResult::Done);
            ASSERT_EQ(
                SampleImageColours(mesh, recipe.divisionsX, recipe.divisionsZ, image, sampled),
                WorkResult::Done);
            // Must hold before the memcmp, which reads expected.size() bytes from both arrays.
            ASSERT_EQ(sampled.size(), expected.size());
            EXPECT_EQ(std::memcmp(sampled.data(), expected.data(), expected.size()), 0);
            FreeTerrainMesh(mesh);
        }
    }
    ColourImage none;
    EXPECT_EQ(ComputeColourImage(map, ColourMode::Picture, ramp, heights, none),
              WorkResult::Refused);
    EXPECT_TRUE(none.pixels.empty());
    HeapArray<std::uint8_t> colours;
    TerrainMesh mesh;
    ASSERT_EQ(BuildRecipeMesh(map, dense, mesh), WorkResult::Done);
    // The image is still empty after the refusal above, while the mesh and its divisions fit
    // together, so the image alone is the reason to refuse.
    EXPECT_EQ(SampleImageColours(mesh, 13, 7, none, colours), WorkResult::Refused);
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
}

}  // namespace
