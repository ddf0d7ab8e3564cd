#include "terrain/tiled_simplify.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "terrain/line_simplify.h"
#include "terrain/map_height_source.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_tiles.h"
#include "terrain/tiled_triangles.h"
#include "tests/support/fractal_heights.h"
#include "tests/support/sanitizers.h"
#include "tests/terrain/simplified_mesh_checks.h"

namespace {

using namespace simplify_test;

// Hilly ground with detail at every scale, as a model's.
double Fractal(std::int64_t x, std::int64_t y) { return test_support::Fractal(x, y, 2, 512); }

// Levels computed for any window, never held: a model larger than memory.
class ComputedSource : public HeightSource {
public:
    ComputedSource(std::int64_t width, std::int64_t height,
                   double (*level)(std::int64_t, std::int64_t))
        : width_(width), height_(height), level_(level) {}
    std::int64_t Width() const override { return width_; }
    std::int64_t Height() const override { return height_; }
    WorkResult ReadWindow(const HeightWindow& w, double* levels, std::uint8_t*) const override {
        if (w.x < 0 || w.y < 0 || w.x + w.width > width_ || w.y + w.height > height_) {
            return WorkResult::Refused;
        }
        for (std::int32_t r = 0; r < w.height; ++r)
            for (std::int32_t c = 0; c < w.width; ++c)
                levels[static_cast<std::size_t>(r) * w.width + c] = level_(w.x + c, w.y + r);
        return WorkResult::Done;
    }

private:
    std::int64_t width_, height_;
    double (*level_)(std::int64_t, std::int64_t);
};

class TiledSimplifyTest : public ::testing::Test {
protected:
    void TearDown() override {
        FreeTerrainMesh(simple);
        FreeTerrainMesh(dense);
    }
    void Reset() {
        FreeTerrainMesh(simple);
        FreeTerrainMesh(dense);
        simple = TerrainMesh{};
        dense = TerrainMesh{};
    }
    TerrainMesh simple, dense;
};

// Small tiles, so that most points lie near a tile's edge: the bound holds
// at every grid point, those on the tiles' edges and the print pieces'
// lines among them, and the tiles meet without a crack (every inner edge
// shared once each way).
TEST_F(TiledSimplifyTest, EveryGridPointLiesWithinTheBoundAcrossTileEdges) {
    struct Case {
        const char* name;
        std::int32_t width, height, divisionsX, divisionsZ, tileCells;
        double maxHeight, maxError;
        TerrainExtent extent;
        std::int32_t tilesX, tilesZ;
    };
    const Case cases[] = {
        {"4 x 4 tiles of 33 x 33 points", 129, 129, 128, 128, 32, 10.0, 0.01, {}, 1, 1},
        {"tight bound, uneven tiles", 150, 101, 149, 100, 32, 10.0, 0.002, {}, 1, 1},
        {"sampled grid, narrow extent", 300, 200, 97, 61, 16, 25.0, 0.02, {50.0, 20.0}, 1, 1},
        {"grid finer than the picture", 23, 17, 70, 50, 16, 10.0, 0.01, {}, 1, 1},
        {"negative height", 60, 60, 59, 59, 16, -4.0, 0.05, {}, 1, 1},
        {"one row of cells", 40, 2, 39, 1, 8, 10.0, 0.01, {}, 1, 1},
        {"print pieces between the tiles", 129, 129, 128, 128, 32, 10.0, 0.01, {}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnedMap owned(c.width, c.height, Rough);
        const MapHeightSource source(owned.map);
        ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(owned.map, c.divisionsX, c.divisionsZ,
                                                     c.maxHeight, c.extent, dense));
        SimplifyLimits limits{c.maxError, 0};
        limits.tilesX = c.tilesX;
        limits.tilesZ = c.tilesZ;
        double reached = -1.0;
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainTiles(source, c.divisionsX, c.divisionsZ, c.maxHeight, c.extent,
                                       limits, simple, &reached, nullptr, c.tileCells));
        EXPECT_TRUE(IsSimplified(simple));
        EXPECT_LT(simple.faceCount, dense.faceCount);
        EXPECT_LE(reached, c.maxError);
        ExpectTilesTheSquare(simple, dense, c.divisionsX, c.divisionsZ);
        EXPECT_LE(LargestError(simple, dense, c.divisionsZ),
                  c.maxError * std::fabs(c.maxHeight) * (1 + 1e-5));
        // Every point of a line between print pieces is kept, as the whole
        // simplification keeps them.
        std::set<std::int32_t> kept(simple.gridIndex.data(),
                                    simple.gridIndex.data() + simple.pointCount);
        for (std::int32_t i = 1; i < c.tilesX; ++i) {
            const std::int32_t x = TileLine(i, c.divisionsX, c.tilesX);
            for (std::int32_t z = 0; z <= c.divisionsZ; ++z)
                ASSERT_TRUE(kept.count(x * (c.divisionsZ + 1) + z)) << x << ", " << z;
        }
        for (std::int32_t i = 1; i < c.tilesZ; ++i) {
            const std::int32_t z = TileLine(i, c.divisionsZ, c.tilesZ);
            for (std::int32_t x = 0; x <= c.divisionsX; ++x)
                ASSERT_TRUE(kept.count(x * (c.divisionsZ + 1) + z)) << x << ", " << z;
        }
        Reset();
    }
}

// Tiles of 32 cells on 128: the lines x or z = 32, 64, 96 between them. No
// face crosses one, and the points on each, seen from the faces on either
// side, are the line's own simplification, the same both sides.
TEST_F(TiledSimplifyTest, TilesShareTheirEdgesPoints) {
    constexpr std::int32_t kCells = 128, kTile = 32;
    constexpr double kError = 0.01;
    const OwnedMap owned(kCells + 1, kCells + 1, Rough);
    const MapHeightSource source(owned.map);
    ASSERT_EQ(WorkResult::Done, SimplifyTerrainTiles(source, kCells, kCells, 10.0, {}, {kError, 0},
                                                     simple, nullptr, nullptr, kTile));
    // For each line (x lines 0..2, z lines 3..5), the points that faces on
    // its lower and its upper side put on it.
    std::vector<std::set<std::int32_t>> below(6), above(6);
    for (std::int32_t f = 0; f < simple.faceCount; ++f) {
        GridCoordinate p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = CoordinateOf(simple, kCells, simple.faces[f][i]);
        for (int line = 0; line < 6; ++line) {
            const std::int64_t at = kTile * (line % 3 + 1);
            std::int64_t low = INT64_MAX, high = INT64_MIN;
            for (const GridCoordinate q : p) {
                const std::int64_t v = line < 3 ? q.x : q.z;
                low = std::min(low, v), high = std::max(high, v);
            }
            ASSERT_FALSE(low < at && high > at) << "face " << f << " crosses line " << line;
            for (int i = 0; i < 3; ++i) {
                const GridCoordinate q = p[i];
                if ((line < 3 ? q.x : q.z) != at) continue;
                (high > at ? above : below)[static_cast<std::size_t>(line)].insert(
                    static_cast<std::int32_t>(line < 3 ? q.z : q.x));
            }
        }
    }
    std::vector<double> levels(kCells + 1);
    std::vector<std::int32_t> kept;
    for (int line = 0; line < 6; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(below[line], above[line]);
        // The line simplified tile edge by tile edge, 33 points each.
        std::set<std::int32_t> expected;
        const std::int32_t at = kTile * (line % 3 + 1);
        for (std::int32_t i = 0; i <= kCells; ++i)
            levels[i] = line < 3 ? owned.map.values[i * (kCells + 1) + at]
                                 : owned.map.values[at * (kCells + 1) + i];
        for (std::int32_t first = 0; first < kCells; first += kTile) {
            kept.clear();
            SimplifyLine(levels.data() + first, 1, kTile + 1, kError, kept);
            for (const std::int32_t k : kept)
                expected.insert(first + k);
        }
        EXPECT_EQ(above[line], expected);
    }
}

TEST(SimplifyLine, KeepsTheEndsAndThePointsBeyondTheBound) {
    struct Case {
        const char* name;
        std::vector<double> levels;
        double bound;
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {"one point", {0.3}, 0.01, {0}},
        {"a straight line", {0.0, 0.1, 0.2, 0.3, 0.4}, 0.001, {0, 4}},
        {"a peak", {0.0, 0.0, 1.0, 0.0, 0.0}, 0.1, {0, 1, 2, 3, 4}},
        {"within the bound", {0.0, 0.05, 0.0}, 0.05, {0, 2}},
        {"equal errors: the first", {0.0, 0.5, 0.0, 0.5, 0.0}, 0.1, {0, 1, 2, 3, 4}},
        {"a step", {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}, 0.01, {0, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> kept{-7};
        SimplifyLine(c.levels.data(), 1, static_cast<std::int32_t>(c.levels.size()), c.bound, kept);
        std::vector<std::int32_t> expected{-7};
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_EQ(kept, expected);
    }
}

// On grids of hilly ground, the tiles' edges cost at most 1 % more
// triangles than the whole grid simplified at once, even with small tiles.
TEST_F(TiledSimplifyTest, TrianglesWithinOnePercentOfTheWholeGrid) {
    struct Case {
        std::int32_t side, tileCells;
        double maxError;
    };
    for (const Case c : {Case{1025, 512, 0.02}, Case{1025, 128, 0.01}, Case{1025, 256, 0.002}}) {
        SCOPED_TRACE(testing::Message()
                     << c.side << " points, tiles of " << c.tileCells << ", error " << c.maxError);
        const OwnedMap owned(c.side, c.side,
                             [](std::int32_t x, std::int32_t y) { return Fractal(x, y); });
        const MapHeightSource source(owned.map);
        SimplifyLimits whole{c.maxError, 0};
        whole.byTiles = false;
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainMesh(owned.map, c.side - 1, c.side - 1, 10.0, {}, whole, dense));
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainTiles(source, c.side - 1, c.side - 1, 10.0, {}, {c.maxError, 0},
                                       simple, nullptr, nullptr, c.tileCells));
        EXPECT_LE(simple.faceCount, dense.faceCount * 1.01) << dense.faceCount;
        Reset();
    }
}

// A triangle budget met tile by tile: at most the budget, within a few per
// cent of it, and every grid point within the bound reported.
TEST_F(TiledSimplifyTest, TriangleBudgetMetByTheBoundSearched) {
    struct Case {
        const char* name;
        std::int64_t maxTriangles;
        double maxError;
        std::int32_t tilesX, tilesZ;
    };
    const Case cases[] = {
        {"a small budget", 800, 0.0, 1, 1},
        {"a large budget", 30000, 0.0, 1, 1},
        {"an error bound never reached", 5000, 1e-6, 1, 1},
        {"print pieces", 6000, 0.0, 2, 3},
    };
    const OwnedMap owned(513, 513, [](std::int32_t x, std::int32_t y) { return Fractal(x, y); });
    const MapHeightSource source(owned.map);
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(owned.map, 512, 512, 10.0, {}, dense));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplifyLimits limits{c.maxError, c.maxTriangles};
        limits.tilesX = c.tilesX;
        limits.tilesZ = c.tilesZ;
        double reached = -1.0;
        ASSERT_EQ(WorkResult::Done, SimplifyTilesToTriangles(source, 512, 512, 10.0, {}, limits,
                                                             simple, &reached, nullptr, 64));
        EXPECT_LE(simple.faceCount, c.maxTriangles);
        EXPECT_GE(simple.faceCount, 0.97 * static_cast<double>(c.maxTriangles));
        EXPECT_GT(reached, c.maxError);
        ExpectTilesTheSquare(simple, dense, 512, 512);
        EXPECT_LE(LargestError(simple, dense, 512), reached * 10.0 * (1 + 1e-5));
        FreeTerrainMesh(simple);
        simple = TerrainMesh{};
    }
}

// Where the budget is not the first limit reached, or cannot be: the mesh of
// the error bound given, or of the largest bound when the tiles' lines alone
// pass the budget.
TEST_F(TiledSimplifyTest, TriangleBudgetEndsAtTheBoundOrTheTilesLines) {
    struct Case {
        const char* name;
        std::int64_t maxTriangles;
        double maxError, meshError;
    };
    const Case cases[] = {
        {"the error bound first", 600000, 0.02, 0.02},
        {"fewer than the tiles' corners", 2, 0.0, kMaxError},
    };
    const OwnedMap owned(513, 513, Rough);
    const MapHeightSource source(owned.map);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double reached = -1.0;
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTilesToTriangles(source, 512, 512, 10.0, {}, {c.maxError, c.maxTriangles},
                                           simple, &reached, nullptr, 64));
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainTiles(source, 512, 512, 10.0, {}, {c.meshError, 0}, dense, nullptr,
                                       nullptr, 64));
        EXPECT_EQ(simple.faceCount, dense.faceCount);
        EXPECT_EQ(reached, c.meshError);
        Reset();
    }
}

// Beyond the whole simplification's largest grid a budget is met tile by
// tile; up to it, and without tiles, as the whole grid does.
TEST_F(TiledSimplifyTest, TriangleBudgetBeyondTheWholeSimplificationsLargest) {
    constexpr std::int32_t kX = kMaxSimplifiedDivisions + 1, kZ = 3;
    const OwnedMap owned(kX + 1, kZ + 1, Rough);
    SimplifyLimits limits{0.0, 3000};
    EXPECT_FALSE(SimplifiesByTiles(kMaxSimplifiedDivisions, kZ, limits));
    ASSERT_TRUE(SimplifiesByTiles(kX, kZ, limits));
    double reached = -1.0;
    ASSERT_EQ(WorkResult::Done,
              SimplifyTerrainMesh(owned.map, kX, kZ, 10.0, {}, limits, simple, &reached));
    EXPECT_LE(simple.faceCount, 3000);
    EXPECT_GE(simple.faceCount, 0.97 * 3000);
    EXPECT_GT(reached, 0.0);
    limits.byTiles = false;
    EXPECT_EQ(WorkResult::Refused, SimplifyTerrainMesh(owned.map, kX, kZ, 10.0, {}, limits, dense));
}

TEST_F(TiledSimplifyTest, SameMeshOnOneCoreAsOnAll) {
    const OwnedMap owned(700, 650, Rough);
    const MapHeightSource source(owned.map);
    ASSERT_EQ(WorkResult::Done, SimplifyTerrainTiles(source, 699, 649, 10.0, {}, {0.01, 0}, simple,
                                                     nullptr, nullptr, 64));
    {
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        ASSERT_EQ(WorkResult::Done, SimplifyTerrainTiles(source, 699, 649, 10.0, {}, {0.01, 0},
                                                         dense, nullptr, nullptr, 64));
    }
    ASSERT_EQ(simple.pointCount, dense.pointCount);
    ASSERT_EQ(simple.faceCount, dense.faceCount);
    EXPECT_EQ(0, std::memcmp(simple.points.data(), dense.points.data(),
                             sizeof(TerrainPoint) * simple.pointCount));
    EXPECT_EQ(0, std::memcmp(simple.faces.data(), dense.faces.data(),
                             sizeof(TerrainFace) * simple.faceCount));
    EXPECT_EQ(0, std::memcmp(simple.outline.data(), dense.outline.data(),
                             sizeof(std::int32_t) * simple.outlineCount));
}

double Wave(std::int64_t x, std::int64_t y) {
    return 0.5 + 0.4 * std::sin(x * 0.0021) * std::cos(y * 0.37);
}

// Beyond the whole simplification's largest grid, which refuses it, the
// tiles still make a mesh that tiles the square within the bound; the dense
// grid it is checked against is laid out here, as BuildTerrainMesh would.
TEST_F(TiledSimplifyTest, GridsBeyondTheWholeSimplificationsLargest) {
    constexpr std::int32_t kX = kMaxSimplifiedDivisions + 3617, kZ = 3;
    const ComputedSource source(kX + 1, kZ + 1, Wave);
    SimplifyLimits limits{0.001, 0};
    ASSERT_TRUE(SimplifiesByTiles(kX, kZ, limits));
    ASSERT_EQ(WorkResult::Done, SimplifyTerrainTiles(source, kX, kZ, 10.0, {}, limits, simple));
    std::vector<std::int32_t> columns(kX + 1), rows(kZ + 1);
    std::vector<float> xs(kX + 1), zs(kZ + 1);
    WalkGridAxis(kX, kX + 1, 50.0, columns.data(), xs.data());
    WalkGridAxis(kZ, kZ + 1, 50.0, rows.data(), zs.data());
    ASSERT_TRUE(dense.points.Allocate(static_cast<std::size_t>(kX + 1) * (kZ + 1)));
    dense.pointCount = (kX + 1) * (kZ + 1);
    for (std::int32_t x = 0; x <= kX; ++x)
        for (std::int32_t z = 0; z <= kZ; ++z)
            dense.points[static_cast<std::size_t>(x) * (kZ + 1) + z] = {
                xs[x], static_cast<float>(Wave(x, z) * 10.0), zs[z]};
    ExpectTilesTheSquare(simple, dense, kX, kZ);
    EXPECT_LE(LargestError(simple, dense, kZ), 0.001 * 10.0 * (1 + 1e-5));
    EXPECT_LT(simple.pointCount, dense.pointCount / 4);

    SimplifyLimits whole = limits;
    whole.byTiles = false;
    const OwnedMap owned(8, 8, Rough);
    EXPECT_EQ(WorkResult::Refused, SimplifyTerrainMesh(owned.map, kX, kZ, 10.0, {}, whole, dense));
}

// A source that cannot read one window, as a damaged file.
class DamagedSource : public ComputedSource {
public:
    DamagedSource() : ComputedSource(300, 300, Wave) {}
    WorkResult ReadWindow(const HeightWindow& w, double* levels,
                          std::uint8_t* holes) const override {
        if (w.x > 150 && w.y > 150) return WorkResult::Refused;
        return ComputedSource::ReadWindow(w, levels, holes);
    }
};

TEST_F(TiledSimplifyTest, EndsWithNothingWhenItCannotFinish) {
    const DamagedSource damaged;
    const ComputedSource whole(300, 300, Wave);
    WorkProgress stopped;
    stopped.RequestStop();
    // Asked once the first tile is done, while others are in flight.
    WorkProgress* midway = nullptr;
    WorkProgress stoppedMidway([&midway](const std::string&, double fraction) {
        if (fraction > 0.0) midway->RequestStop();
    });
    midway = &stoppedMidway;
    SimplifyLimits tight{0.01, 0};
    tight.maxBytes = 100000;
    struct Case {
        const char* name;
        const HeightSource* source;
        std::int32_t divisions;
        SimplifyLimits limits;
        WorkProgress* progress;
        WorkResult result;
    };
    const Case cases[] = {
        {"a window that cannot be read", &damaged, 299, {0.01, 0}, nullptr, WorkResult::Refused},
        {"no bound on the error", &whole, 299, {0.0, 1000}, nullptr, WorkResult::Refused},
        {"more pieces than cells",
         &whole,
         299,
         {0.01, 0, UINT64_MAX, 300, 1},
         nullptr,
         WorkResult::Refused},
        {"beyond the largest grid",
         &whole,
         kMaxTiledDivisions + 1,
         {0.01, 0},
         nullptr,
         WorkResult::Refused},
        {"more than the memory allowed", &whole, 299, tight, nullptr, WorkResult::NoMemory},
        {"asked to stop", &whole, 299, {0.01, 0}, &stopped, WorkResult::Stopped},
        {"asked to stop midway", &whole, 299, {0.01, 0}, &stoppedMidway, WorkResult::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, SimplifyTerrainTiles(*c.source, c.divisions, c.divisions, 10.0, {},
                                                 c.limits, simple, nullptr, c.progress, 64));
        EXPECT_EQ(simple.points.data(), nullptr);
        EXPECT_EQ(simple.faces.data(), nullptr);
        EXPECT_EQ(simple.gridIndex.data(), nullptr);
    }
}

double Hills(std::int64_t x, std::int64_t y) {
    return 0.5 + 0.3 * std::sin(x * 0.003) * std::cos(y * 0.002) +
           0.1 * std::sin(x * 0.05 + y * 0.03);
}

// Simplifies a model of 8000 x 7000 levels, 448 MB as doubles, in tiles of
// tileCells, in a child whose address space is held to 320 MB: its exit
// status, 0 when the mesh was made.
int SimplifyWithinTheLimit(std::int32_t tileCells) {
    const pid_t child = fork();
    if (child == 0) {
        // Few threads and malloc arenas, so that the limit counts the work.
        mallopt(M_ARENA_MAX, 2);
        const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 4);
        const rlimit space{rlim_t{320} << 20, rlim_t{320} << 20};
        if (setrlimit(RLIMIT_AS, &space) != 0) _exit(2);
        const ComputedSource source(8000, 7000, Hills);
        TerrainMesh mesh;
        const WorkResult result = SimplifyTerrainTiles(source, 7999, 6999, 10.0, {}, {0.01, 0},
                                                       mesh, nullptr, nullptr, tileCells);
        _exit(result == WorkResult::Done && mesh.faceCount > 1000 ? 0
                                                                  : 10 + static_cast<int>(result));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Only the tiles in flight and the triangles kept are held: a tile as large
// as the model does not fit.
TEST(TiledSimplifyMemory, AModelLargerThanTheMemoryLimitIsSimplifiedWithinIt) {
    if (kSanitized) GTEST_SKIP() << "the address sanitizer's own mappings bear no such limit";
    EXPECT_EQ(SimplifyWithinTheLimit(kSimplifyTileCells), 0);
    EXPECT_EQ(SimplifyWithinTheLimit(8000), 10 + static_cast<int>(WorkResult::NoMemory));
}

// Full resolution of a large model: tile by tile its grid may pass the
// whole simplification's largest, up to what the mesh can number.
TEST(TiledSimplifyRecipe, LargeGridsAreRefusedOnlyBeyondWhatTheTilesTake) {
    struct Case {
        const char* name;
        std::int32_t divisionsX, divisionsZ;
        double maxError;
        std::int64_t maxTriangles;
        const char* refusal;
    };
    const Case cases[] = {
        {"a national model at 1 %", 39999, 29999, 0.01, 0, ""},
        {"a triangle budget, tile by tile", 39999, 29999, 0.01, 1000, ""},
        {"a triangle budget alone", 39999, 29999, 0.0, 1000, ""},
        {"a triangle budget beyond the tiles' largest axis", kMaxTiledDivisions + 1, 2, 0.0, 1000,
         "Terrain de 1048577 x 2 divisions refusé : simplifié, chaque axe va jusqu'à 1048576"},
        {"beyond the tiles' largest axis", kMaxTiledDivisions + 1, 2, 0.01, 0,
         "Terrain de 1048577 x 2 divisions refusé : simplifié, chaque axe va jusqu'à 1048576"},
        {"more points than the mesh numbers", 50000, 50000, 0.01, 0,
         "Terrain de 50000 x 50000 divisions refusé : simplifié, la grille a au plus 2147483647 "
         "points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainRecipe recipe;
        recipe.divisionsX = c.divisionsX;
        recipe.divisionsZ = c.divisionsZ;
        recipe.maxError = c.maxError;
        recipe.maxTriangles = c.maxTriangles;
        EXPECT_EQ(RecipeRefusal(recipe), c.refusal);
    }
}

}  // namespace
