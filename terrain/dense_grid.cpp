/*
 * Serves the points and faces of a full grid over a brightness map in ranges, computed when asked
 * for instead of stored whole. DescribeDenseGrid comes first: it works out which map column and
 * row each grid line samples and where it lies, and the points and heights are read through those
 * tables. Points run down z, column after column, and cells likewise with two faces each; that
 * numbering ties faces to points. The buffers returned belong to the calling thread and are reused
 * by its next call.
 */
#include "terrain/dense_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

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
    // The grid points at the caller's map, which must outlive it with its values. DenseGridHeights
    // takes a null map for a grid not described.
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
        // The walk follows the map's rows but the output is column by column: this row's first
        // point is at iz, and each next column is w further.
        TerrainPoint* point = points + iz;
        for (std::int32_t ix = firstColumn; ix < endColumn; ++ix) {
            point->x = grid.xs[ix];
            point->y = static_cast<float>(row[grid.columns[ix]] * grid.maxHeight);
            point->z = z;
            point += w;
        }
    }
}

// Writes faces first to end, end excluded. A range may begin or end in the middle of a cell, hence
// the single faces before and after the loop of pairs. divisionsZ divides here, so it must be
// above 0.
void FillGridFaces(std::int32_t divisionsZ, std::int32_t w, std::int64_t first, std::int64_t end,
                   TerrainFace* faces) {
    std::int64_t f = first;
    // With divisionsZ 3 and w 4, face 9 is in cell 4: column 1, iz 1, s = 5. Being odd, it is the
    // cell's second face, 6 9 10.
    std::int32_t iz = static_cast<std::int32_t>(f / 2 % divisionsZ);
    std::int32_t s = static_cast<std::int32_t>(f / 2 / divisionsZ) * w + iz;
    if (f % 2 == 1 && f < end) {
        *faces++ = {{s + 1, s + w, s + w + 1}};
        ++f;
        // Past the last row s skips one point more: with divisionsZ 3 and w 4, the cell at point 2
        // is followed by the one at 4.
        s += ++iz == divisionsZ ? 2 : 1;
        iz = iz == divisionsZ ? 0 : iz;
    }
    for (; f + 1 < end; f += 2) {
        faces[0] = {{s, s + w, s + 1}};
        faces[1] = {{s + 1, s + w, s + w + 1}};
        faces += 2;
        // The last row's point starts no cell.
        if (++iz == divisionsZ) {
            iz = 0;
            ++s;
        }
        ++s;
    }
    if (f < end) *faces = {{s, s + w, s + 1}};
}

const TerrainPoint* DenseGridPoints(const DenseGrid& grid, std::int64_t begin, std::int64_t end) {
    const std::int32_t w = grid.divisionsZ + 1;
    // Whole columns are filled around the range: with w 4, points 6 to 12 need columns 1 to 3, so
    // 12 points from point 4 on, and the pointer returned is 2 in.
    const auto firstColumn = static_cast<std::int32_t>(begin / w);
    const auto endColumn = static_cast<std::int32_t>((end - 1) / w + 1);
    thread_local std::vector<TerrainPoint> columns;
    if (end <= begin) return columns.data();
    columns.resize(static_cast<std::size_t>(endColumn - firstColumn) * w);
    FillDenseColumns(grid, firstColumn, endColumn, columns.data());
    return columns.data() + (begin - std::int64_t{firstColumn} * w);
}

const TerrainFace* DenseGridFaces(const DenseGrid& grid, std::int64_t first, std::int64_t end) {
    thread_local std::vector<TerrainFace> faces;
    if (end <= first) return faces.data();
    faces.resize(static_cast<std::size_t>(end - first));
    FillGridFaces(grid.divisionsZ, grid.divisionsZ + 1, first, end, faces.data());
    return faces.data();
}

namespace {

struct Heights {
    // The infinities give way to the first number met, so a fresh Heights changes nothing when
    // merged; parallel_reduce needs that of its identity.
    float lowest = INFINITY;
    float highest = -INFINITY;
    bool numbers = true;
};

Heights RowHeights(const DenseGrid& grid, std::int32_t firstRow, std::int32_t endRow) {
    const BrightnessMap& map = *grid.map;
    Heights heights;
    for (std::int32_t iz = firstRow; iz < endRow; ++iz) {
        const auto* row = map.values.data() + static_cast<std::size_t>(map.width) *
                                                  static_cast<std::size_t>(grid.rows[iz]);
        for (std::int32_t ix = 0; ix <= grid.divisionsX; ++ix) {
            // The same product and narrowing as in FillDenseColumns, so the extremes equal the y
            // of actual points.
            const auto y = static_cast<float>(row[grid.columns[ix]] * grid.maxHeight);
            // min and max keep their first argument against a NaN, so this flag is what tells of
            // it.
            heights.numbers = heights.numbers && !std::isnan(y);
            heights.lowest = std::min(heights.lowest, y);
            heights.highest = std::max(heights.highest, y);
        }
    }
    return heights;
}

}  // namespace

// The lowest and highest of the ranges do not depend on how the rows are split.
bool DenseGridHeights(const DenseGrid& grid, float& lowest, float& highest) {
    if (grid.map == nullptr) return false;
    const Heights whole = tbb::parallel_reduce(
        tbb::blocked_range<std::int32_t>(0, grid.divisionsZ + 1, 64), Heights{},
        [&grid](const tbb::blocked_range<std::int32_t>& rows, Heights heights) {
            // The running result must be folded in, as one body may take several ranges in turn.
            const Heights range = RowHeights(grid, rows.begin(), rows.end());
            return Heights{std::min(heights.lowest, range.lowest),
                           std::max(heights.highest, range.highest),
                           heights.numbers && range.numbers};
        },
        [](const Heights& a, const Heights& b) {
            return Heights{std::min(a.lowest, b.lowest), std::max(a.highest, b.highest),
                           a.numbers && b.numbers};
        });
    lowest = whole.lowest;
    highest = whole.highest;
    return whole.numbers;
}
