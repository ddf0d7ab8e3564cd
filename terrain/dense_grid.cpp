#include "terrain/dense_grid.h"

#include <algorithm>
#include <cmath>

#include "terrain/terrain_mesh.h"

WorkResult DescribeDenseGrid(const BrightnessMap& map, std::int32_t divisionsX,
                             std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                             DenseGrid& grid) {
    grid = DenseGrid{};
    if (map.values.empty() || map.width <= 0 || map.height <= 0 || divisionsX < 0 ||
        divisionsZ < 0) {
        return WorkResult::Refused;
    }
    const std::size_t nx = static_cast<std::size_t>(divisionsX) + 1;
    const std::size_t nz = static_cast<std::size_t>(divisionsZ) + 1;
    if (!grid.columns.Allocate(nx) || !grid.xs.Allocate(nx) || !grid.rows.Allocate(nz) ||
        !grid.zs.Allocate(nz)) {
        grid = DenseGrid{};
        return WorkResult::NoMemory;
    }
    WalkGridAxis(divisionsX, map.width, extent.halfX, grid.columns.data(), grid.xs.data());
    WalkGridAxis(divisionsZ, map.height, extent.halfZ, grid.rows.data(), grid.zs.data());
    grid.map = &map;
    grid.divisionsX = divisionsX;
    grid.divisionsZ = divisionsZ;
    grid.maxHeight = maxHeight;
    return WorkResult::Done;
}

// Row by row: the columns' samples of one map row lie side by side.
void FillDenseColumns(const DenseGrid& grid, std::int32_t firstColumn, std::int32_t endColumn,
                      TerrainPoint* points) {
    const BrightnessMap& map = *grid.map;
    const std::int32_t w = grid.divisionsZ + 1;
    for (std::int32_t iz = 0; iz < w; ++iz) {
        const auto* row = map.values.data() + static_cast<std::size_t>(map.width) *
                                                  static_cast<std::size_t>(grid.rows[iz]);
        const float z = grid.zs[iz];
        TerrainPoint* point = points + iz;
        for (std::int32_t ix = firstColumn; ix < endColumn; ++ix) {
            point->x = grid.xs[ix];
            point->y = static_cast<float>(row[grid.columns[ix]] * grid.maxHeight);
            point->z = z;
            point += w;
        }
    }
}

bool DenseGridHeights(const DenseGrid& grid, float& lowest, float& highest) {
    if (grid.map == nullptr) return false;
    const BrightnessMap& map = *grid.map;
    lowest = INFINITY;
    highest = -INFINITY;
    bool numbers = true;
    for (std::int32_t iz = 0; iz <= grid.divisionsZ; ++iz) {
        const auto* row = map.values.data() + static_cast<std::size_t>(map.width) *
                                                  static_cast<std::size_t>(grid.rows[iz]);
        for (std::int32_t ix = 0; ix <= grid.divisionsX; ++ix) {
            const auto y = static_cast<float>(row[grid.columns[ix]] * grid.maxHeight);
            numbers = numbers && !std::isnan(y);
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    return numbers;
}
