/*
 * Checks that walking a terrain solid's triangles by ranges gives the same sequence as walking
 * them in one go. One small map yields a regular grid and a simplified mesh, and the grid is
 * described both as triangles and as quads. Each solid is walked whole, then again in pieces of
 * several sizes that are joined and compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_solid.h"

namespace {

using Corners = std::array<std::int32_t, 3>;

// Collects the corner indices of triangles first up to, but not including, end, in the order the
// walk visits them.
std::vector<Corners> Walked(const TerrainSolid& solid, std::int64_t first, std::int64_t end) {
    std::vector<Corners> triangles;
    WalkSolidTriangles(solid, first, end, [&](const SolidTriangle& t) {
        triangles.push_back({t.index[0], t.index[1], t.index[2]});
    });
    return triangles;
}

// The writers walk a solid in chunks on several cores: wherever the chunks
// start (within a cell, within a wall), they must give the whole walk.
TEST(SolidWalk, AnySplitGivesTheWholeWalk) {
    std::vector<double> levels(9 * 7);
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = 0.5 + 0.4 * std::sin(static_cast<double>(i) * 1.7);
    BrightnessMap map;
    ASSERT_TRUE(map.values.Assign(levels.data(), levels.size()));
    map.width = 9;
    map.height = 7;
    TerrainMesh grid, simple;
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(map, 5, 3, 10.0, grid));
    ASSERT_EQ(WorkResult::Done, SimplifyTerrainMesh(map, 8, 6, 10.0, {}, {0.05, 0}, simple));
    const struct {
        const char* name;
        const TerrainMesh* mesh;
        bool quads;
    } cases[] = {
        {"triangles", &grid, false}, {"quads", &grid, true}, {"simplified", &simple, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainSolid solid;
        ASSERT_EQ(1, DescribeTerrainSolid(*c.mesh, c.quads, 2.0, solid));
        const std::vector<Corners> whole = Walked(solid, 0, solid.triangleCount);
        // The pieces are compared only with this walk, so it must itself be complete.
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(solid.triangleCount));
        // Step 1 starts a walk at every triangle; odd steps also start on odd numbers, as 3 does
        // at 3, 9 and 15. The last piece is cut at triangleCount.
        for (const std::int64_t step : {1, 2, 3, 5, 8}) {
            std::vector<Corners> pieces;
            for (std::int64_t first = 0; first < solid.triangleCount; first += step) {
                const std::vector<Corners> part =
                    Walked(solid, first, std::min<std::int64_t>(first + step, solid.triangleCount));
                pieces.insert(pieces.end(), part.begin(), part.end());
            }
            EXPECT_EQ(pieces, whole) << "in pieces of " << step;
        }
    }
    FreeTerrainMesh(grid);
    FreeTerrainMesh(simple);
}

}  // namespace
