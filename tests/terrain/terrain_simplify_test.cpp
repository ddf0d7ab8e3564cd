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

#include <tbb/global_control.h>

#include <cstdlib>

namespace {

// A map owned by the test, from a function of the pixel.
struct OwnedMap {
    BrightnessMap map;
    template <typename Level>
    OwnedMap(std::int32_t width, std::int32_t height, Level level) {
        if (!map.values.Allocate(static_cast<std::size_t>(width) * height)) std::abort();
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                map.values[static_cast<std::size_t>(y) * width + x] = level(x, y);
        map.width = width;
        map.height = height;
    }
};

// Rough ground: a few waves and a hash of the pixel, so that every part of
// the square needs points.
double Rough(std::int32_t x, std::int32_t y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    const double noise = static_cast<double>(h >> 8) / static_cast<double>(1u << 24);
    return 0.5 + 0.3 * std::sin(x * 0.11) * std::cos(y * 0.07) + 0.1 * noise;
}

struct GridCoordinate {
    std::int64_t x, z;
};

GridCoordinate CoordinateOf(const TerrainMesh& mesh, std::int32_t divisionsZ, std::int32_t point) {
    const std::int32_t index = mesh.gridIndex[point];
    return {index / (divisionsZ + 1), index % (divisionsZ + 1)};
}

std::int64_t Orient(GridCoordinate a, GridCoordinate b, GridCoordinate c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Everything a simplified mesh promises beside its error: points that are
// the dense grid's own, triangles that turn as the grid's and tile the
// square (every inner edge shared once each way, the square's edges once),
// and the outline running along those edges clockwise from the first corner.
void ExpectTilesTheSquare(const TerrainMesh& simple, const TerrainMesh& dense,
                          std::int32_t divisionsX, std::int32_t divisionsZ) {
    for (std::int32_t i = 0; i < simple.pointCount; ++i) {
        const TerrainPoint& p = simple.points[i];
        const TerrainPoint& q = dense.points[simple.gridIndex[i]];
        ASSERT_EQ(0, std::memcmp(&p, &q, sizeof p)) << "point " << i;
        if (i > 0) ASSERT_LT(simple.gridIndex[i - 1], simple.gridIndex[i]);
    }
    std::int64_t area = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, int> edges;
    for (std::int32_t f = 0; f < simple.faceCount; ++f) {
        const TerrainFace face = simple.faces[f];
        const std::int64_t turn = Orient(CoordinateOf(simple, divisionsZ, face[0]),
                                         CoordinateOf(simple, divisionsZ, face[1]),
                                         CoordinateOf(simple, divisionsZ, face[2]));
        ASSERT_GT(turn, 0) << "face " << f;
        area += turn;
        for (int i = 0; i < 3; ++i)
            ++edges[{face[i], face[(i + 1) % 3]}];
    }
    EXPECT_EQ(area, 2 * static_cast<std::int64_t>(divisionsX) * divisionsZ);
    std::vector<std::pair<std::int32_t, std::int32_t>> open;
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1);
        if (!edges.count({edge.second, edge.first})) open.push_back(edge);
    }
    // The square's edge, walked clockwise seen from above, runs along the
    // faces' open edges, which turn as the outline does.
    ASSERT_EQ(static_cast<std::size_t>(simple.outlineCount), open.size());
    const GridCoordinate first = CoordinateOf(simple, divisionsZ, simple.outline[0]);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.z, 0);
    for (std::int32_t k = 0; k < simple.outlineCount; ++k) {
        const std::int32_t a = simple.outline[k];
        const std::int32_t b = simple.outline[(k + 1) % simple.outlineCount];
        ASSERT_EQ(edges.count({a, b}), 1u) << "outline step " << k;
    }
}

// The simplified surface at every dense grid point, by the triangle that
// holds it.
double LargestError(const TerrainMesh& simple, const TerrainMesh& dense, std::int32_t divisionsZ) {
    double largest = 0.0;
    std::vector<bool> seen(static_cast<std::size_t>(dense.pointCount), false);
    for (std::int32_t f = 0; f < simple.faceCount; ++f) {
        const TerrainFace face = simple.faces[f];
        const GridCoordinate a = CoordinateOf(simple, divisionsZ, face[0]);
        const GridCoordinate b = CoordinateOf(simple, divisionsZ, face[1]);
        const GridCoordinate c = CoordinateOf(simple, divisionsZ, face[2]);
        const double whole = static_cast<double>(Orient(a, b, c));
        for (std::int64_t x = std::min({a.x, b.x, c.x}); x <= std::max({a.x, b.x, c.x}); ++x) {
            for (std::int64_t z = std::min({a.z, b.z, c.z}); z <= std::max({a.z, b.z, c.z}); ++z) {
                const GridCoordinate p{x, z};
                const std::int64_t wa = Orient(b, c, p), wb = Orient(c, a, p), wc = Orient(a, b, p);
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const double height = (wa * static_cast<double>(simple.points[face[0]].y) +
                                       wb * static_cast<double>(simple.points[face[1]].y) +
                                       wc * static_cast<double>(simple.points[face[2]].y)) /
                                      whole;
                const std::int64_t index = x * (divisionsZ + 1) + z;
                seen[static_cast<std::size_t>(index)] = true;
                largest = std::max(largest, std::fabs(height - dense.points[index].y));
            }
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i]) ADD_FAILURE() << "grid point " << i << " lies in no triangle";
        if (!seen[i]) break;
    }
    return largest;
}

class TerrainSimplifyTest : public ::testing::Test {
protected:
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
    for (const std::int64_t budget : {2, 3, 101, 1000}) {
        SCOPED_TRACE(budget);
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
        const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        ASSERT_EQ(WorkResult::Done,
                  SimplifyTerrainMesh(owned.map, 699, 649, 10.0, {}, {0.002, 0}, dense));
    }
    ASSERT_EQ(simple.pointCount, dense.pointCount);
    ASSERT_EQ(simple.faceCount, dense.faceCount);
    EXPECT_EQ(0, std::memcmp(simple.points.data(), dense.points.data(),
                             sizeof(TerrainPoint) * simple.pointCount));
    EXPECT_EQ(0, std::memcmp(simple.faces.data(), dense.faces.data(),
                             sizeof(TerrainFace) * simple.faceCount));
}

TEST_F(TerrainSimplifyTest, FlatGroundTakesTheSquaresTwoTriangles) {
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
    const Case cases[] = {
        {"no values", &none, 7, 7},
        {"no cells along X", &owned.map, 0, 7},
        {"beyond the largest grid", &owned.map, kMaxTiledDivisions + 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkResult::Refused, SimplifyTerrainMesh(*c.map, c.divisionsX, c.divisionsZ, 10.0,
                                                           {}, {0.01, 0}, simple));
        EXPECT_EQ(simple.points.data(), nullptr);
        EXPECT_EQ(simple.gridIndex.data(), nullptr);
    }
}

}  // namespace
