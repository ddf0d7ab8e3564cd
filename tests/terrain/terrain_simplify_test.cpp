/*
 * Simplifies small brightness maps into terrain meshes and checks each result against the limits
 * it was given: an error bound, a triangle budget, or a refusal. Two tests also build the full
 * grid from the same map, and the shared checks measure the simplified faces against that grid's
 * points. The tests share no state beyond the fixture's two meshes, and the loops that build
 * meshes free and reset the rebuilt ones before the next case.
 */
#include "terrain/terrain_simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "terrain/terrain_mesh.h"
#include "terrain/tiled_simplify.h"
#include "tests/terrain/simplified_mesh_checks.h"

#include <tbb/global_control.h>

#include <cstdlib>

namespace {

using namespace simplify_test;

class TerrainSimplifyTest : public ::testing::Test {
protected:
    // Also runs when a failed ASSERT leaves a test early, so meshes built up to then are still
    // freed. After a loop's reset it meets empty meshes.
    void TearDown() override {
        FreeTerrainMesh(simple);
        FreeTerrainMesh(dense);
    }
    TerrainMesh simple, dense;
};

TEST_F(TerrainSimplifyTest, EveryGridPointLiesWithinTheBound) {
    struct Case {
        const char* name;
        std::int32_t width, height, divisionsX, divisionsZ;
        double maxHeight, maxError;
        TerrainExtent extent;
    };
    const Case cases[] = {
        {"one cell per pixel", 97, 81, 96, 80, 10.0, 0.01, {}},
        {"tight bound", 97, 81, 96, 80, 10.0, 0.002, {}},
        {"sampled grid, narrow extent", 200, 150, 61, 33, 25.0, 0.02, {50.0, 20.0}},
        {"negative height", 60, 60, 59, 59, -4.0, 0.05, {}},
        {"one row of cells", 40, 2, 39, 1, 10.0, 0.01, {}},
        // More grid points than pixels: the scans read the map itself.
        {"grid finer than the picture", 23, 17, 70, 50, 10.0, 0.01, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnedMap owned(c.width, c.height, Rough);
        ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(owned.map, c.divisionsX, c.divisionsZ,
                                                     c.maxHeight, c.extent, dense));
        double reached = -1.0;
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainMesh(owned.map, c.divisionsX, c.divisionsZ, c.maxHeight, c.extent,
                                      {c.maxError, 0}, simple, &reached));
        EXPECT_TRUE(IsSimplified(simple));
        EXPECT_LT(simple.faceCount, dense.faceCount);
        EXPECT_LE(reached, c.maxError);
        ExpectTilesTheSquare(simple, dense, c.divisionsX, c.divisionsZ);
        // The error limit is a fraction of the height: 0.02 at height 25 allows 0.5. fabs keeps
        // the bound positive for height -4, where 0.05 allows 0.2. The factor 1 + 1e-5 below
        // leaves room for rounding.
        const double bound = c.maxError * std::fabs(c.maxHeight);
        EXPECT_LE(LargestError(simple, dense, c.divisionsZ), bound * (1 + 1e-5));
        FreeTerrainMesh(simple);
        FreeTerrainMesh(dense);
        simple = TerrainMesh{};
        dense = TerrainMesh{};
    }
}

TEST_F(TerrainSimplifyTest, TriangleBudgetGivesTheErrorItReaches) {
    const OwnedMap owned(129, 129, Rough);
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(owned.map, 128, 128, 10.0, dense));
    // A triangulated square gains two triangles for a point inside it and one for a point on its
    // outline, so a budget of 101 may end at 100.
    for (const std::int64_t budget : {2, 3, 101, 1000}) {
        SCOPED_TRACE(budget);
        // No error can be negative: left unwritten, this value would fail the last check on
        // reached.
        double reached = -1.0;
        ASSERT_EQ(WorkResult::Done, SimplifyTerrainMesh(owned.map, 128, 128, 10.0, {},
                                                        {0.0, budget}, simple, &reached));
        EXPECT_LE(simple.faceCount, budget);
        EXPECT_GE(simple.faceCount, budget - 1);
        ExpectTilesTheSquare(simple, dense, 128, 128);
        EXPECT_LE(LargestError(simple, dense, 128), reached * 10.0 * (1 + 1e-5));
        EXPECT_GT(reached, 0.0);
        FreeTerrainMesh(simple);
        simple = TerrainMesh{};
    }
}

// The first triangles are large enough to be scanned on several cores.
TEST_F(TerrainSimplifyTest, SameMeshOnOneCoreAsOnAll) {
    const OwnedMap owned(700, 650, [](std::int32_t x, std::int32_t y) {
        return 0.5 + 0.4 * std::sin(x * 0.013) * std::cos(y * 0.011);
    });
    ASSERT_EQ(WorkResult::Done,
              SimplifyTerrainMesh(owned.map, 699, 649, 10.0, {}, {0.002, 0}, simple));
    {
        // Caps oneTBB at one thread until the block ends. Here dense holds the second simplified
        // mesh, not a full grid.
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainMesh(owned.map, 699, 649, 10.0, {}, {0.002, 0}, dense));
    }
    // The counts must agree first, since memcmp takes its length from simple and would otherwise
    // read past a shorter dense. Comparing bytes also requires the same order of points and faces.
    ASSERT_EQ(simple.pointCount, dense.pointCount);
    ASSERT_EQ(simple.faceCount, dense.faceCount);
    EXPECT_EQ(0, std::memcmp(simple.points.data(), dense.points.data(),
                             sizeof(TerrainPoint) * simple.pointCount));
    EXPECT_EQ(0, std::memcmp(simple.faces.data(), dense.faces.data(),
                             sizeof(TerrainFace) * simple.faceCount));
}

TEST_F(TerrainSimplifyTest, FlatGroundTakesTheSquaresTwoTriangles) {
    // Two triangles fit constant ground exactly, so the error is compared with 0.0 without
    // tolerance, and the four corners are the whole outline.
    const OwnedMap owned(50, 30, [](std::int32_t, std::int32_t) { return 0.25; });
    double reached = -1.0;
    ASSERT_EQ(WorkResult::Done,
              SimplifyTerrainMesh(owned.map, 49, 29, 10.0, {}, {0.001, 0}, simple, &reached));
    EXPECT_EQ(simple.faceCount, 2);
    EXPECT_EQ(simple.pointCount, 4);
    EXPECT_EQ(simple.outlineCount, 4);
    EXPECT_EQ(reached, 0.0);
}

TEST_F(TerrainSimplifyTest, RefusesWhatItCannotBuild) {
    const OwnedMap owned(8, 8, Rough);
    const BrightnessMap none{};
    struct Case {
        const char* name;
        const BrightnessMap* map;
        std::int32_t divisionsX, divisionsZ;
    };
    // Each case spoils one argument of a call that would otherwise be 7 x 7 cells on an 8 x 8 map.
    const Case cases[] = {
        {"no values", &none, 7, 7},
        {"no cells along X", &owned.map, 0, 7},
        {"beyond the largest grid", &owned.map, kMaxTiledDivisions + 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkResult::Refused, SimplifyTerrainMesh(*c.map, c.divisionsX, c.divisionsZ, 10.0,
                                                           {}, {0.01, 0}, simple));
        // A refusal must leave the mesh without arrays, which is also why this loop needs no
        // reset.
        EXPECT_EQ(simple.points.data(), nullptr);
        EXPECT_EQ(simple.gridIndex.data(), nullptr);
    }
}

}  // namespace
