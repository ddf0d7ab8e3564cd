/*
 * Measures the printed size of a terrain as a bounding box, either of the closed solid or of the
 * bare surface, and from either a built mesh or a dense grid. A mesh is measured by walking its
 * points, a grid by its line positions and its lowest and highest heights, so no mesh is built for
 * it. The solid versions take the bottom from the described solid; the surface versions use the
 * lowest point instead. Input without a measurable shape gives nothing rather than a zero size.
 */
#include "terrain/solid_size.h"

#include <algorithm>

#include "terrain/terrain_solid.h"

// The points are read only after the solid has been described. Only the highest y is tracked,
// since the height starts at solid.bottom.
std::optional<SolidSize> MeasureSolid(const TerrainMesh& mesh, double base) {
    TerrainSolid solid;
    if (!DescribeTerrainSolid(mesh, false, base, solid)) return std::nullopt;
    TerrainPoint low = mesh.points[0], high = low;
    for (std::int32_t i = 1; i < mesh.pointCount; ++i) {
        const TerrainPoint p = mesh.points[i];
        low.x = std::min(low.x, p.x), high.x = std::max(high.x, p.x);
        low.z = std::min(low.z, p.z), high.z = std::max(high.z, p.z);
        high.y = std::max(high.y, p.y);
    }
    // The bottom lies under the boundary, within the top's footprint.
    return SolidSize{double{high.x} - low.x, double{high.z} - low.z, double{high.y} - solid.bottom};
}

std::optional<SolidSize> MeasureSurface(const TerrainMesh& mesh) {
    if (mesh.pointCount <= 0) return std::nullopt;
    TerrainPoint low = mesh.points[0], high = low;
    for (std::int32_t i = 1; i < mesh.pointCount; ++i) {
        const TerrainPoint p = mesh.points[i];
        low.x = std::min(low.x, p.x), high.x = std::max(high.x, p.x);
        low.y = std::min(low.y, p.y), high.y = std::max(high.y, p.y);
        low.z = std::min(low.z, p.z), high.z = std::max(high.z, p.z);
    }
    // Each float is widened before subtracting, so the difference is not rounded to float again.
    return SolidSize{double{high.x} - low.x, double{high.z} - low.z, double{high.y} - low.y};
}

namespace {

// The extent of the grid's lines along X and Z.
void GridExtent(const DenseGrid& grid, SolidSize& size) {
    // An axis with n divisions has n + 1 lines, so 0 divisions leave one line and an extent of 0.
    const float* xs = grid.xs.data();
    const float* zs = grid.zs.data();
    const auto [lowX, highX] = std::minmax_element(xs, xs + grid.divisionsX + 1);
    const auto [lowZ, highZ] = std::minmax_element(zs, zs + grid.divisionsZ + 1);
    size.width = double{*highX} - *lowX;
    size.depth = double{*highZ} - *lowZ;
}

}  // namespace

std::optional<SolidSize> MeasureDenseSolid(const DenseGrid& grid, double base) {
    TerrainSolid solid;
    float lowest = 0.0f, highest = 0.0f;
    // Both calls must succeed before the grid's lines are read.
    if (!DescribeDenseSolid(grid, false, base, solid) || !DenseGridHeights(grid, lowest, highest)) {
        return std::nullopt;
    }
    SolidSize size;
    GridExtent(grid, size);
    size.height = double{highest} - solid.bottom;
    return size;
}

std::optional<SolidSize> MeasureDenseSurface(const DenseGrid& grid) {
    float lowest = 0.0f, highest = 0.0f;
    if (!DenseGridHeights(grid, lowest, highest)) return std::nullopt;
    SolidSize size;
    GridExtent(grid, size);
    size.height = double{highest} - lowest;
    return size;
}
