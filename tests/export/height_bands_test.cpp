// Solids cut into height bands: each band closed and outward, their volumes
// the whole solid's, the face between two bands the same floats on both
// sides, and each band's STL file the band read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "export/stl_export.h"
#include "terrain/height_bands.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"

namespace {

// Simplified and Cut each set one field of the recipe, Quads only changes the flag handed to
// DescribeTerrainSolid, and Grid leaves all three alone.
enum class Kind { Grid, Quads, Simplified, Cut };

struct BandCase {
    const char* name;
    Kind kind;
    std::vector<float> levels;  // in the terrain's y: the levels times a height of 10
    // Fewer than the levels plus one when a band would be empty: {3, 60} gives 2, since the hills
    // stay under 0.5 + 0.45 + 0.036 = 0.986, or y 9.86, and nothing reaches 60.
    int bands;                  // those written
};

// Hills of levels 0 to 1 over 13 x 9 samples, with points exactly on 0.5
// (y 5) and none flat over a cell at a level.
BrightnessMap Hills() {
    constexpr int w = 13, h = 9;
    std::vector<double> values(w * h);
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x)
            values[z * w + x] =
                0.5 + 0.45 * std::sin(0.7 * x + 0.3) * std::cos(0.9 * z - 0.2) + 0.003 * x;
    // Column 6 of row 4, then column 3 of row 2. With one grid point per sample, a cut at y 5 has
    // to pass through these points and not only across edges.
    values[4 * w + 6] = 0.5;
    values[2 * w + 3] = 0.5;
    BrightnessMap map;
    EXPECT_TRUE(map.values.Assign(values.data(), values.size()));
    map.width = w;
    map.height = h;
    return map;
}

const BandCase kCases[] = {
    {"grid_three_levels", Kind::Grid, {2.5f, 5.0f, 7.5f}, 4},
    {"quads_one_level", Kind::Quads, {5.0f}, 2},
    {"grid_level_above_all", Kind::Grid, {3.0f, 60.0f}, 2},
    // The base alone under the first level, a slab.
    {"grid_under_every_point", Kind::Grid, {0.01f}, 2},
    {"simplified", Kind::Simplified, {3.0f, 5.0f, 6.5f}, 4},
    {"cut", Kind::Cut, {5.0f, 7.0f}, 3},
};

using Key = std::array<float, 3>;
using Face = std::array<Key, 3>;

// Keys compare as exact floats, without a tolerance, so a gap of one rounding step between two
// faces shows up as two different points.
Key KeyOf(const TerrainPoint& p) { return {p.x, p.y, p.z}; }

// Signed volume of the tetrahedron between the origin and the face, a . (b x d) / 6. Over a closed
// surface the parts outside the solid cancel, and the sum is positive when the faces turn
// counter-clockwise seen from outside. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6.
double Volume(const TerrainPoint (&c)[3]) {
    const TerrainPoint &a = c[0], &b = c[1], &d = c[2];
    return (double{a.x} * (double{b.y} * d.z - double{b.z} * d.y) -
            double{a.y} * (double{b.x} * d.z - double{b.z} * d.x) +
            double{a.z} * (double{b.x} * d.y - double{b.y} * d.x)) /
           6.0;
}

// The y part of the cross product of the two edges leaving corner 0. Corners (0,0,0), (0,0,1),
// (1,0,0) give 1 * 1 - 0 * 0 = 1, a face looking up.
double UpwardNormal(const TerrainPoint (&c)[3]) {
    return (double{c[1].z} - c[0].z) * (double{c[2].x} - c[0].x) -
           (double{c[1].x} - c[0].x) * (double{c[2].z} - c[0].z);
}

// A face as a set of positions turning one way, from its lowest corner.
Face Turned(Key a, Key b, Key c) {
    // Rotating keeps the turning direction, which sorting the corners would lose. With A lowest, B
    // C A becomes C A B and then A B C.
    while (!(a <= b && a <= c)) {
        const Key t = a;
        a = b;
        b = c;
        c = t;
    }
    return {a, b, c};
}

// The flat faces of band at y, facing up (top) or down.
std::map<Face, int> FlatFaces(const HeightBand& band, float y, bool up) {
    std::map<Face, int> faces;
    for (const BandTriangle& t : band.triangles) {
        // The cut writes its flat faces at exactly the level, so exact equality finds them; a wall
        // that merely touches y has a corner elsewhere and is passed over.
        if (t.corner[0].y != y || t.corner[1].y != y || t.corner[2].y != y) continue;
        if ((UpwardNormal(t.corner) > 0.0) != up) continue;
        const Key a = KeyOf(t.corner[0]), b = KeyOf(t.corner[1]), c = KeyOf(t.corner[2]);
        // A downward face is stored with two corners swapped, so it gets the same key as the
        // upward face it lies against in the band below.
        ++faces[up ? Turned(a, b, c) : Turned(a, c, b)];
    }
    return faces;
}

double ExpectClosedBand(const HeightBand& band) {
    // How often each edge is run in each direction. On a closed surface whose faces agree on the
    // outside, two neighbours run their common edge in opposite directions, once each.
    std::map<std::pair<Key, Key>, int> directed;
    double volume = 0.0;
    for (const BandTriangle& t : band.triangles) {
        for (int k = 0; k < 3; ++k) {
            const Key a = KeyOf(t.corner[k]), b = KeyOf(t.corner[(k + 1) % 3]);
            EXPECT_NE(a, b) << "a triangle with two corners on one point";
            ++directed[{a, b}];
            EXPECT_GE(t.corner[k].y, band.low);
            EXPECT_LE(t.corner[k].y, band.high);
        }
        volume += Volume(t.corner);
    }
    int faults = 0;
    for (const auto& [edge, uses] : directed) {
        if (uses != 1 || directed.count({edge.second, edge.first}) != 1) ++faults;
    }
    EXPECT_EQ(faults, 0) << "edges not used once each way";
    // An inside-out band passes the edge count as well; only the sign of its volume gives it away.
    EXPECT_GT(volume, 0.0);
    return volume;
}

class HeightBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(HeightBands, AreClosedOutwardStackedAndReadBack) {
    const BandCase& c = GetParam();
    const BrightnessMap map = Hills();
    TerrainRecipe recipe;
    recipe.divisionsX = map.width - 1;
    recipe.divisionsZ = map.height - 1;
    if (c.kind == Kind::Simplified) recipe.maxError = 0.02;
    if (c.kind == Kind::Cut) recipe.cutBelow = 0.3;
    TerrainMesh mesh;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMesh(map, recipe, mesh));
    // Makes sure the case tests what its name says: a recipe that simplified or cut nothing would
    // otherwise pass as a plain grid.
    ASSERT_EQ(IsSimplified(mesh), c.kind == Kind::Simplified);
    ASSERT_EQ(mesh.cut, c.kind == Kind::Cut);
    TerrainSolid solid;
    ASSERT_TRUE(DescribeTerrainSolid(mesh, c.kind == Kind::Quads, 1.0, solid));
    double whole = 0.0;
    WalkSolidTriangles(solid, [&](const SolidTriangle& t) { whole += Volume(t.corner); });

    std::vector<HeightBand> bands;
    ASSERT_TRUE(CutHeightBands(solid, c.levels, bands));
    ASSERT_EQ(static_cast<int>(bands.size()), c.bands);
    double sum = 0.0;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        SCOPED_TRACE("band " + std::to_string(k + 1));
        // The index counts the slots between levels, so slot i starts at level i - 1; the lowest
        // band starts at the solid's own bottom.
        EXPECT_EQ(bands[k].low, k == 0 ? solid.bottom : c.levels[bands[k].index - 1]);
        sum += ExpectClosedBand(bands[k]);
        if (k + 1 < bands.size()) {
            const std::map<Face, int> top = FlatFaces(bands[k], bands[k].high, true);
            // Two empty maps would compare equal, so the shared face must first be shown to exist.
            EXPECT_FALSE(top.empty());
            EXPECT_EQ(top, FlatFaces(bands[k + 1], bands[k].high, false));
        }
    }
    // The faces between two bands cancel in the sum. The tolerance is relative and leaves room for
    // cut points rounded to floats.
    EXPECT_NEAR(sum, whole, 1e-6 * whole);

    ScratchFolder folder;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        std::string path = folder.File("band-" + std::to_string(k + 1));
        ASSERT_TRUE(ExportStlTriangles(bands[k].triangles, path).Ok());
        EXPECT_EQ(path, folder.File("band-" + std::to_string(k + 1) + ".stl"));
        const StlFile stl = ReadStl(path);
        ASSERT_TRUE(stl.read);
        ASSERT_EQ(stl.triangles.size(), bands[k].triangles.size());
        for (std::size_t t = 0; t < stl.triangles.size(); ++t)
            for (int i = 0; i < 3; ++i) {
                const TerrainPoint& p = bands[k].triangles[t].corner[i];
                // The file has z up: (x, y, z) is stored as (x, -z, y), and the floats must come
                // back unchanged.
                ASSERT_EQ(stl.triangles[t][i], (Vertex{p.x, -p.z, p.y}));
            }
    }
    FreeTerrainMesh(mesh);
}

// The case names become part of the test names, so they must be unique and keep to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Solids, HeightBands, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeightBandLevels, OutOfOrderOrUnderTheBottomAreRefused) {
    const BrightnessMap map = Hills();
    TerrainMesh mesh;
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(map, 12, 8, 10.0, mesh));
    TerrainSolid solid;
    ASSERT_TRUE(DescribeTerrainSolid(mesh, false, 1.0, solid));
    // In turn: falling, repeated, level with the bottom instead of above it, and NaN, for which
    // every ordering comparison is false.
    const std::vector<std::vector<float>> refused = {
        {5.0f, 3.0f}, {4.0f, 4.0f}, {solid.bottom}, {2.0f, NAN}};
    for (const std::vector<float>& levels : refused) {
        // Starts with one band so that an empty list afterwards proves the refusal cleared it.
        std::vector<HeightBand> bands(1);
        EXPECT_FALSE(CutHeightBands(solid, levels, bands));
        EXPECT_TRUE(bands.empty());
    }
    FreeTerrainMesh(mesh);
}

}  // namespace
