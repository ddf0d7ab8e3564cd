// Cells cut out of a grid: which are left, where the kept points stay, the
// solid of what is left, and the cuts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "terrain/terrain_build.h"
#include "terrain/terrain_cut.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_solid.h"
#include "tests/support/language.h"

namespace {

// A map of one sample a grid point: levels row by row, 'h' in holes a hole.
BrightnessMap MapOf(int width, int height, const std::vector<double>& levels,
                    const std::string& holes = {}) {
    // The levels must hold width times height values, and holes as many letters or none; neither
    // is checked here. EXPECT is used because ASSERT cannot leave a function that returns a value.
    // Without holes the mask stays unallocated.
    BrightnessMap map;
    EXPECT_TRUE(map.values.Assign(levels.data(), levels.size()));
    if (!holes.empty()) {
        EXPECT_TRUE(map.holes.Allocate(holes.size()));
        for (std::size_t i = 0; i < holes.size(); ++i)
            map.holes[i] = holes[i] == 'h' ? 1 : 0;
    }
    map.width = width;
    map.height = height;
    return map;
}

// One division fewer than samples on each axis puts every grid point on its own sample, so the
// tables below can be read as grids.
TerrainRecipe RecipeOf(const BrightnessMap& map, double cutBelow, bool cutHoles) {
    TerrainRecipe recipe;
    recipe.divisionsX = map.width - 1;
    recipe.divisionsZ = map.height - 1;
    recipe.cutBelow = cutBelow;
    recipe.nodataMode = cutHoles ? kNodataCut : kNodataLowest;
    return recipe;
}

// As a cut level, NaN stands for no level at all, so that holes alone decide.
constexpr double kNone = NAN;
// On either side of the 0.5 the cases cut at, so no sample lies near the limit.
constexpr double H = 0.8, L = 0.1;

// A map of width by height samples has one cell fewer each way, so kept holds height - 1 strings
// of width - 1 letters. Cell (ix, iz) has its corners at samples ix and ix + 1 of rows iz and iz +
// 1.
struct CutCase {
    const char* name;
    int width, height;
    std::vector<double> levels;
    std::string holes;
    double cutBelow;
    std::vector<std::string> kept;  // a row of cells a line, '#' kept
    int islands;
};

// A cell stays only if none of its four corners is low or a hole. In "hole cut" the 'h' is letter
// 6 of rows of 5, so sample (1, 1); it takes cells (0, 0), (1, 0), (0, 1) and (1, 1), which leaves
// "..##" twice and then a full row.
const CutCase kCases[] = {
    {"island in the sea",
     5,
     5,
     {L, L, L, L, L,  //
      L, H, H, H, L,  //
      L, H, H, H, L,  //
      L, H, H, H, L,  //
      L, L, L, L, L},
     "",
     0.5,
     {"....", ".##.", ".##.", "...."},
     1},
    {"two islands",
     7,
     3,
     {H, H, L, L, L, H, H,  //
      H, H, L, L, L, H, H,  //
      L, L, L, L, L, H, H},
     "",
     0.5,
     {"#....#", ".....#"},
     2},
    // Cells meeting by a corner alone: the later is left out, and the next,
    // then alone, stays.
    {"corner islands",
     4,
     4,
     {H, H, L, L,  //
      H, H, H, L,  //
      L, H, H, H,  //
      L, L, H, H},
     "",
     0.5,
     {"#..", "...", "..#"},
     2},
    {"corner of an island",
     4,
     3,
     {H, H, H, L,  //
      H, H, H, H,  //
      L, L, H, H},
     "",
     0.5,
     {"##.", "..."},
     1},
    // A hole in the middle: one body with a shaft through it.
    {"ring round a hole",
     5,
     5,
     {H, H, H, H, H,  //
      H, H, H, H, H,  //
      H, H, 0, H, H,  //
      H, H, H, H, H,  //
      H, H, H, H, H},
     "............h............",
     kNone,
     {"####", "#..#", "#..#", "####"},
     1},
    {"hole cut",
     5,
     4,
     {H, H, H, H, H,  //
      H, 0, H, H, H,  //
      H, H, H, H, H,  //
      H, H, H, H, H},
     "......h.............",
     kNone,
     {"..##", "..##", "####"},
     1},
    {"holes and a level",
     5,
     3,
     {H, H, H, L, H,  //
      H, H, H, H, H,  //
      H, H, H, H, H},
     "h....h....h....",
     0.5,
     {".#..", ".###"},
     1},
};

// Cell (ix, iz) of the case's kept rows.
bool KeptCell(const CutCase& c, int ix, int iz) { return c.kept[iz][ix] == '#'; }

// Bodies of triangles joined by edges.
int Bodies(const std::vector<SolidTriangle>& triangles) {
    // Union-find over the triangles: each starts as its own parent, and every shared edge merges
    // two groups. Sharing just a point does not merge, so bodies touching at a point count apart.
    std::vector<int> parent(triangles.size());
    for (std::size_t i = 0; i < parent.size(); ++i)
        parent[i] = static_cast<int>(i);
    const auto root = [&](int i) {
        // Each step also points the node at its grandparent, which shortens the path for later
        // searches.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::map<std::pair<int, int>, int> edgeOwner;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            int a = triangles[t].index[k], b = triangles[t].index[(k + 1) % 3];
            // Neighbours run along a shared edge in opposite directions, so the ends are put in
            // order to give both the same key.
            if (a > b) std::swap(a, b);
            // The map keeps the first triangle that had the edge; emplace leaves it alone when a
            // later one comes, and that one is joined to the first. Triangles (0, 1, 2) and (2, 1,
            // 3) meet in key (1, 2) and become one body.
            const auto [it, added] = edgeOwner.emplace(std::make_pair(a, b), static_cast<int>(t));
            if (!added) parent[root(static_cast<int>(t))] = root(it->second);
        }
    }
    std::set<int> roots;
    for (std::size_t t = 0; t < triangles.size(); ++t)
        roots.insert(root(static_cast<int>(t)));
    return static_cast<int>(roots.size());
}

// The volume by the right-hand rule, positive when the solid faces outward.
double SignedVolume(const std::vector<SolidTriangle>& triangles) {
    // Sums the signed tetrahedra from the origin to each triangle, a · (b × c) / 6. The corners
    // (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6. Only for a closed
    // surface does the sum not depend on where the origin lies. The coordinates are widened to
    // double before they are multiplied.
    double volume = 0.0;
    for (const SolidTriangle& t : triangles) {
        const TerrainPoint &a = t.corner[0], &b = t.corner[1], &c = t.corner[2];
        volume += (double{a.x} * (double{b.y} * c.z - double{b.z} * c.y) -
                   double{a.y} * (double{b.x} * c.z - double{b.z} * c.x) +
                   double{a.z} * (double{b.x} * c.y - double{b.y} * c.x)) /
                  6.0;
    }
    return volume;
}

class TerrainCut : public ::testing::TestWithParam<CutCase> {};

// Compares the cut mesh with the whole grid built from the same map and height: the same cells as
// the table, the same winding, and points neither moved nor left over.
TEST_P(TerrainCut, KeepsTheCellsAndPointsAsTheGridHasThem) {
    const CutCase& c = GetParam();
    const BrightnessMap map = MapOf(c.width, c.height, c.levels, c.holes);
    const TerrainRecipe recipe = RecipeOf(map, c.cutBelow, true);
    const int dx = recipe.divisionsX, dz = recipe.divisionsZ;
    TerrainMesh whole, cut;
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(map, dx, dz, recipe.maxHeight, whole));
    ASSERT_EQ(WorkResult::Done, BuildRecipeMeshInRoom(map, recipe, UINT64_MAX, cut));
    ASSERT_TRUE(cut.cut);
    EXPECT_FALSE(IsSimplified(cut));
    int keptCells = 0;
    for (int iz = 0; iz < dz; ++iz)
        for (int ix = 0; ix < dx; ++ix)
            keptCells += KeptCell(c, ix, iz);
    // Fatal, because the loop below takes the faces two at a time, as the halves of one cell.
    ASSERT_EQ(cut.faceCount, 2 * keptCells);
    // Each face pair is a kept cell's, its corners where the grid has them.
    const int w = dz + 1;
    for (int f = 0; f < cut.faceCount; f += 2) {
        // gridIndex leads from a point of the cut mesh to its number in the whole grid, where
        // points run column by column, w to a column. In "island in the sea" w is 5, so number 6
        // is column 1, row 1, the first kept cell.
        const int g = cut.gridIndex[cut.faces[f][0]];
        const int ix = g / w, iz = g % w;
        // A point of the last column or row starts no cell; going on would read past the end of
        // the kept rows.
        ASSERT_LT(ix, dx);
        ASSERT_LT(iz, dz);
        EXPECT_TRUE(KeptCell(c, ix, iz)) << "cell " << ix << ", " << iz;
        const int s = ix * w + iz;
        // The grid's own two triangles for the cell whose first point is s. With s = 6 and w = 5
        // they are 6, 11, 7 and 7, 11, 12.
        const int expected[2][3] = {{s, s + w, s + 1}, {s + 1, s + w, s + w + 1}};
        for (int k = 0; k < 2; ++k)
            for (int corner = 0; corner < 3; ++corner) {
                const int point = cut.faces[f + k][corner];
                EXPECT_EQ(cut.gridIndex[point], expected[k][corner]);
                const TerrainPoint p = cut.points[point], q = whole.points[expected[k][corner]];
                // Compared exactly, without a tolerance: cutting may renumber the points but must
                // not change a bit of their place.
                EXPECT_EQ(std::make_tuple(p.x, p.y, p.z), std::make_tuple(q.x, q.y, q.z));
            }
    }
    // No point is left that no kept cell has.
    std::set<int> used;
    for (int f = 0; f < cut.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            used.insert(cut.faces[f][k]);
    // Every index used by a face is in the set, so equal counts mean that no point is unused.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(cut.pointCount));
    FreeTerrainMesh(whole);
    FreeTerrainMesh(cut);
}

// A solid is closed and turned one way when each directed edge occurs once and its reverse once.
// This is why cells may not meet by a corner alone: the upright edge under the shared point would
// belong to four walls and be used twice each way.
TEST_P(TerrainCut, SolidIsClosedOutwardWithAnIslandABody) {
    const CutCase& c = GetParam();
    const BrightnessMap map = MapOf(c.width, c.height, c.levels, c.holes);
    const TerrainRecipe recipe = RecipeOf(map, c.cutBelow, true);
    TerrainMesh cut, whole;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMeshInRoom(map, recipe, UINT64_MAX, cut));
    // The whole grid's solid, outward as the writers have always made it,
    // gives the sign.
    ASSERT_EQ(WorkResult::Done,
              BuildTerrainMesh(map, recipe.divisionsX, recipe.divisionsZ, 10.0, whole));
    TerrainSolid wholeSolid;
    ASSERT_TRUE(DescribeTerrainSolid(whole, false, 2.0, wholeSolid));
    std::vector<SolidTriangle> wholeTriangles;
    WalkSolidTriangles(wholeSolid, [&](const SolidTriangle& t) { wholeTriangles.push_back(t); });
    ASSERT_GT(SignedVolume(wholeTriangles), 0.0);
    FreeTerrainMesh(whole);
    // Everything is checked for both ways of describing the solid, since its triangles and their
    // order may differ between them.
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        TerrainSolid solid;
        ASSERT_TRUE(DescribeTerrainSolid(cut, quads, 2.0, solid));
        std::vector<SolidTriangle> triangles;
        WalkSolidTriangles(solid, [&](const SolidTriangle& t) { triangles.push_back(t); });
        ASSERT_EQ(triangles.size(), static_cast<std::size_t>(solid.triangleCount));
        std::map<std::pair<int, int>, int> directed;
        for (const SolidTriangle& t : triangles) {
            for (int k = 0; k < 3; ++k) {
                // Fatal, so that the vertex lookup below is never asked for an index outside the
                // solid.
                ASSERT_LT(t.index[k], solid.vertexCount);
                // A triangle carries both indices and corners; the two must name the same place,
                // or a reader of the one would see another solid than a reader of the other.
                const TerrainPoint p = SolidVertex(solid, t.index[k]);
                EXPECT_EQ(std::make_tuple(p.x, p.y, p.z),
                          std::make_tuple(t.corner[k].x, t.corner[k].y, t.corner[k].z));
                // Keyed by direction, unlike in Bodies, so that an edge and its reverse are
                // counted apart.
                ++directed[{t.index[k], t.index[(k + 1) % 3]}];
            }
        }
        for (const auto& [edge, uses] : directed) {
            EXPECT_EQ(uses, 1) << edge.first << "-" << edge.second;
            EXPECT_EQ(directed.count({edge.second, edge.first}), 1u)
                << edge.first << "-" << edge.second << " has no twin";
        }
        // The ring has an inner wall as well as an outer one and must still come out as one body,
        // because its top and bottom join them.
        EXPECT_EQ(Bodies(triangles), c.islands);
        EXPECT_GT(SignedVolume(triangles), 0.0);
        // The bottom lies the base under the lowest point kept.
        float lowest = cut.points[0].y;
        for (int i = 0; i < cut.pointCount; ++i)
            lowest = std::min(lowest, cut.points[i].y);
        EXPECT_FLOAT_EQ(solid.bottom, lowest - 2.0f);
        // Any split of the walk gives the whole walk, as the writers' chunks do.
        std::vector<SolidTriangle> pieces;
        // Steps of three make pieces begin at odd as well as even triangle numbers; the last piece
        // is cut short at the count.
        for (std::int64_t first = 0; first < solid.triangleCount; first += 3)
            WalkSolidTriangles(solid, first, std::min<std::int64_t>(first + 3, solid.triangleCount),
                               [&](const SolidTriangle& t) { pieces.push_back(t); });
        ASSERT_EQ(pieces.size(), triangles.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(pieces[i].index[k], triangles[i].index[k]);
    }
    FreeTerrainMesh(cut);
}

// Test names may hold only letters, digits and underscores, so "two islands" becomes
// "two_islands". The case names must remain distinct after that.
INSTANTIATE_TEST_SUITE_P(Maps, TerrainCut, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

// A grid wider than a block of columns masked together, at a finer grid
// than the map: every kept cell has its four corner samples above the level,
// and every cell above it left out was one meeting a kept cell by a corner.
TEST(TerrainCutWide, KeepsTheCellsAboveTheLevelAcrossColumnBlocks) {
    // 300 sample steps over 200 divisions, and 60 over 40, are both 1.5 samples a cell, so grid
    // points fall on whole and half positions in turn. Point 1 lies at 1.5 and takes sample 2.
    const int width = 301, height = 61;
    std::vector<double> levels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            levels.push_back(0.5 + 0.3 * std::sin(x / 7.0) * std::cos(y / 5.0) +
                             0.1 * std::sin((x + y) / 3.0));
    const BrightnessMap map = MapOf(width, height, levels);
    TerrainRecipe recipe = RecipeOf(map, 0.5, false);
    recipe.divisionsX = 200;
    recipe.divisionsZ = 40;
    const int dx = recipe.divisionsX, dz = recipe.divisionsZ;
    std::vector<std::int32_t> columns(dx + 1), rows(dz + 1);
    // Receives the coordinates, which this test ignores. It is sized for the columns and is long
    // enough for the 41 rows too.
    std::vector<float> unused(dx + 1);
    WalkGridAxis(dx, width, 1.0, columns.data(), unused.data());
    WalkGridAxis(dz, height, 1.0, rows.data(), unused.data());
    // Works out from the samples alone whether a cell may stay. Cells outside the grid count as
    // not above, and a level of exactly 0.5 counts as above.
    const auto above = [&](int ix, int iz) {
        if (ix < 0 || iz < 0 || ix >= dx || iz >= dz) return false;
        for (const int cx : {ix, ix + 1})
            for (const int cz : {iz, iz + 1})
                if (levels[static_cast<std::size_t>(rows[cz]) * width + columns[cx]] < 0.5)
                    return false;
        return true;
    };
    TerrainMesh cut;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMeshInRoom(map, recipe, UINT64_MAX, cut));
    std::vector<std::vector<bool>> kept(dx, std::vector<bool>(dz, false));
    for (int f = 0; f < cut.faceCount; f += 2) {
        const int g = cut.gridIndex[cut.faces[f][0]];
        // The first corner of a pair's first face is the cell's own first point, so its grid
        // number gives the cell: the column by division, the row by remainder.
        kept[g / (dz + 1)][g % (dz + 1)] = true;
    }
    // False outside the grid, so cells on the border can ask about all their neighbours.
    const auto keptAt = [&](int ix, int iz) {
        return ix >= 0 && iz >= 0 && ix < dx && iz < dz && kept[ix][iz];
    };
    int left = 0;
    for (int ix = 0; ix < dx; ++ix) {
        for (int iz = 0; iz < dz; ++iz) {
            if (kept[ix][iz]) {
                EXPECT_TRUE(above(ix, iz)) << ix << ", " << iz;
                continue;
            }
            if (!above(ix, iz)) continue;
            ++left;
            // True when some diagonal neighbour is kept while both cells beside the two are not,
            // so that keeping this cell would join them by a single point.
            bool cornerOnly = false;
            for (const int sx : {-1, 1})
                for (const int sz : {-1, 1})
                    cornerOnly = cornerOnly || (keptAt(ix + sx, iz + sz) && !keptAt(ix + sx, iz) &&
                                                !keptAt(ix, iz + sz));
            EXPECT_TRUE(cornerOnly) << "left out: " << ix << ", " << iz;
        }
    }
    // Bounds how much the corner rule may take. A cell has two faces, so a twentieth of the faces
    // is a tenth of the kept cells: with 4000 faces, fewer than 200 cells may be left out.
    EXPECT_LT(left, cut.faceCount / 20);
    FreeTerrainMesh(cut);
}

TEST(TerrainCutRefusal, NothingLeftOrSimplifiedIsRefusedAndTheMeshKept) {
    const char* const simplified =
        "Pas de simplification d'un terrain découpé : il faut une erreur max de 0, ou aucune "
        "coupe";
    // Two cells side by side.
    const struct {
        // Six samples in two rows of three make the two cells. In "each by one" the low first
        // sample takes the left cell and the hole at the last takes the right one, so the message
        // names both reasons.
        const char* name;
        std::vector<double> levels;
        std::string holes;
        double cutBelow;
        double maxError;
        const char* refusal;
    } cases[] = {
        {"all below",
         {L, L, H, L, H, H},
         "",
         0.9,
         0.0,
         "Rien à imprimer : toutes les cases sont sous « 0.9 »"},
        {"all by holes",
         {H, H, H, H, H, H},
         "h....h",
         kNone,
         0.0,
         "Rien à imprimer : toutes les cases touchent un trou"},
        {"each by one",
         {L, H, H, H, H, H},
         ".....h",
         0.5,
         0.0,
         "Rien à imprimer : toutes les cases touchent un trou ou sont sous « 0.9 »"},
        {"one left", {L, H, H, H, H, H}, "", 0.5, 0.0, ""},
        {"nothing cut", {L, H, H, H, H, H}, "", 0.05, 0.0, ""},
        {"simplified below", {L, H, H, H, H, H}, "", 0.05, 0.1, simplified},
        {"simplified holes", {L, H, H, H, H, H}, ".....h", kNone, 0.1, simplified},
        {"simplified without holes", {L, H, H, H, H, H}, "", kNone, 0.1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BrightnessMap map = MapOf(3, 2, c.levels, c.holes);
        TerrainRecipe recipe = RecipeOf(map, c.cutBelow, true);
        recipe.maxError = c.maxError;
        // The level's text is passed in apart from its value, so the message says 0.9 even in a
        // case that cuts at 0.5.
        EXPECT_EQ(CutRefusal(map, recipe, "0.9"), c.refusal);
        TerrainMesh mesh;
        // A small mesh stands in as the previous terrain; its build number shows below whether a
        // refusal left it alone.
        ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(map, 1, 1, 1.0, mesh));
        const std::uint64_t before = mesh.build;
        const WorkResult built = BuildRecipeMeshInRoom(map, recipe, UINT64_MAX, mesh);
        if (*c.refusal != '\0') {
            EXPECT_EQ(built, WorkResult::Refused);
            EXPECT_EQ(mesh.build, before);
        } else {
            EXPECT_EQ(built, WorkResult::Done);
        }
        FreeTerrainMesh(mesh);
    }
}

TEST(TerrainCutRefusal, InEnglish) {
    const BrightnessMap map = MapOf(3, 2, {L, H, H, H, H, H}, ".....h");
    const TerrainRecipe recipe = RecipeOf(map, 0.5, true);
    // Set before the call, since the message is worded inside CutRefusal.
    test_support::ScopedLanguage english("en");
    EXPECT_EQ(CutRefusal(map, recipe, "0.9"),
              "Nothing to print: all the cells touch a hole or are below “0.9”");
}

TEST(TerrainCutRefusal, CutLevelOfMetres) {
    // The height's share of the range: (25 + 50) / (100 + 50) = 0.5. A NaN height stays NaN and so
    // cuts nothing.
    EXPECT_DOUBLE_EQ(CutLevelOfHeight(25.0, -50.0, 100.0), 0.5);
    EXPECT_TRUE(std::isnan(CutLevelOfHeight(NAN, 0.0, 10.0)));
    // A flat range has no width to divide by. A height at the ground gives 0, which no brightness
    // is below, and a height above it gives more than 1, which every brightness is below.
    EXPECT_EQ(CutLevelOfHeight(3.0, 3.0, 3.0), 0.0);
    EXPECT_GT(CutLevelOfHeight(3.5, 3.0, 3.0), 1.0);
}

}  // namespace
