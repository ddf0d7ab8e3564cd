#include "tests/terrain/simplified_mesh_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace simplify_test {

// Rough ground: a few waves and a hash of the pixel, so that every part of
// the square needs points.
double Rough(std::int32_t x, std::int32_t y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    const double noise = static_cast<double>(h >> 8) / static_cast<double>(1u << 24);
    return 0.5 + 0.3 * std::sin(x * 0.11) * std::cos(y * 0.07) + 0.1 * noise;
}

GridCoordinate CoordinateOf(const TerrainMesh& mesh, std::int32_t divisionsZ, std::int32_t point) {
    const std::int32_t index = mesh.gridIndex[point];
    return {index / (divisionsZ + 1), index % (divisionsZ + 1)};
}

namespace {

std::int64_t Orient(GridCoordinate a, GridCoordinate b, GridCoordinate c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

}  // namespace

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

}  // namespace simplify_test
