// The size a terrain prints at, against the extent of an STL file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/stl_export.h"
#include "terrain/brightness_map.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_proportions.h"
#include "terrain/terrain_solid.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"
#include "tests/terrain/pixel_tables.h"

namespace {

// One picture and the size it should print at. Printed width and depth are compared exactly,
// without a tolerance.
struct SizeCase {
    const char* name;
    int width, height;  // the picture's pixels
    bool keepAspect;
    double maxHeight;
    double base;
    double printedWidth, printedDepth;
};

// With keepAspect the longer side prints at 100 and the other in proportion: 8 x 6 pixels give 100
// * 6 / 8 = 75.
const SizeCase kCases[] = {
    {"square", 5, 5, true, 10.0, 2.0, 100.0, 100.0},
    {"square_no_base", 5, 5, true, 10.0, 0.0, 100.0, 100.0},
    {"landscape", 8, 6, true, 12.5, 2.0, 100.0, 75.0},
    {"landscape_no_base", 8, 6, true, 12.5, 0.0, 100.0, 75.0},
    {"portrait", 6, 8, true, 12.5, 2.0, 75.0, 100.0},
    {"portrait_no_base", 6, 8, true, 12.5, 0.0, 75.0, 100.0},
    {"portrait_stretched", 6, 8, false, 12.5, 2.0, 100.0, 100.0},
    {"upside_down", 8, 6, true, -7.5, 1.0, 100.0, 75.0},
};

class SolidSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Measures one mesh in two ways, by the box around the written file's corners and by MeasureSolid,
// then holds the result against the case's own numbers.
TEST_P(SolidSizeTest, IsTheExtentOfTheStlWritten) {
    const SizeCase& c = GetParam();
    std::vector<std::uint32_t> colours;
    // Steps of 97 modulo 766 scatter the values over 0 to 765: i = 7 gives 679, i = 8 gives 10.
    for (int i = 0; i < c.width * c.height; ++i)
        colours.push_back(GreyOfSum((i * 97) % 766));
    BrightnessMap map = MapOfColours(c.width, c.height, colours);
    const TerrainExtent extent =
        c.keepAspect ? ProportionalExtent(c.width, c.height) : TerrainExtent{};
    TerrainMesh mesh;
    // One division fewer than pixels gives as many grid points as pixels. The height check below
    // relies on the surface reaching the map's lowest and highest values.
    ASSERT_EQ(BuildTerrainMesh(map, c.width - 1, c.height - 1, c.maxHeight, extent, mesh),
              WorkResult::Done);
    ScratchFolder folder;
    std::string path = folder.File("terrain.stl");
    ASSERT_TRUE(ExportStl(mesh, false, c.base, path));
    const StlFile stl = ReadStl(path);
    ASSERT_TRUE(stl.read);
    ASSERT_FALSE(stl.triangles.empty());
    // Both start from a real corner, so the list must not be empty here.
    Vertex low = stl.triangles[0][0], high = low;
    for (const Triangle& t : stl.triangles) {
        for (const Vertex& v : t) {
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], v[k]);
                high[k] = std::max(high[k], v[k]);
            }
        }
    }
    const auto size = MeasureSolid(mesh, c.base);
    ASSERT_TRUE(size.has_value());
    // Z up in the file: the terrain's depth along its Y, the height along Z.
    EXPECT_EQ(size->width, double{high[0]} - low[0]);
    EXPECT_EQ(size->depth, double{high[1]} - low[1]);
    EXPECT_EQ(size->height, double{high[2]} - low[2]);
    EXPECT_EQ(size->width, c.printedWidth);
    EXPECT_EQ(size->depth, c.printedDepth);
    // The relief and the base under it, never less than the thinnest base.
    const auto [lowest, highest] =
        std::minmax_element(map.values.data(), map.values.data() + c.width * c.height);
    // A relief of 0.9 with maxHeight -7.5 and base 1 gives 0.9 * 7.5 + 1 = 7.75. The tolerance
    // leaves room for float rounding.
    EXPECT_NEAR(size->height,
                (*highest - *lowest) * std::abs(c.maxHeight) + std::max(c.base, kMinimumSolidBase),
                1e-5);
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
}

// Case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SolidSizeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No faces, no solid: nothing to print, as the writers refuse it.
TEST(SolidSize, NoneWithoutCells) {
    BrightnessMap map = MapOfColours(4, 4, std::vector<std::uint32_t>(16, 0x808080));
    TerrainMesh mesh;
    // Building with no divisions along one axis still returns Done, so MeasureSolid itself has to
    // notice that there is no solid.
    ASSERT_EQ(BuildTerrainMesh(map, 3, 0, 10.0, mesh), WorkResult::Done);
    EXPECT_FALSE(MeasureSolid(mesh, 2.0).has_value());
    EXPECT_FALSE(MeasureSolid(TerrainMesh{}, 2.0).has_value());
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
}

}  // namespace
