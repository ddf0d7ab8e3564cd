// The dense grid of a map, never stored as a mesh: its points are made from
// the map as they are asked for, the same floats BuildTerrainMesh stores, so
// that a writer walking it writes what it would write of the built mesh.
#pragma once

#include <cstdint>

#include "terrain/heap_array.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/work_result.h"

struct DenseGrid {
    const BrightnessMap* map = nullptr;  // the caller's, held while the grid is walked
    std::int32_t divisionsX = 0;
    std::int32_t divisionsZ = 0;
    double maxHeight = 0.0;
    // Per grid line: the map's column or row it samples, and its position.
    HeapArray<std::int32_t> columns;
    HeapArray<std::int32_t> rows;
    HeapArray<float> xs;
    HeapArray<float> zs;
};

// Describes in grid the grid BuildTerrainMesh would build of map with the
// same arguments, keeping a pointer to map. Returns Done; Refused when the
// map has no values or a division count is negative, NoMemory when the
// per-line arrays cannot be allocated: grid then describes nothing.
WorkResult DescribeDenseGrid(const BrightnessMap& map, std::int32_t divisionsX,
                             std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                             DenseGrid& grid);

// The points of the grid, as BuildTerrainMesh numbers them: ix * (divisionsZ + 1) + iz.
inline std::int64_t DenseGridPointCount(const DenseGrid& grid) {
    return (std::int64_t{grid.divisionsX} + 1) * (std::int64_t{grid.divisionsZ} + 1);
}

// The point of column ix and row iz (0 to the division counts).
inline TerrainPoint DenseGridPoint(const DenseGrid& grid, std::int32_t ix, std::int32_t iz) {
    const BrightnessMap& map = *grid.map;
    const auto level =
        map.values[static_cast<std::size_t>(map.width) * static_cast<std::size_t>(grid.rows[iz]) +
                   static_cast<std::size_t>(grid.columns[ix])];
    return {grid.xs[ix], static_cast<float>(level * grid.maxHeight), grid.zs[iz]};
}

// The point of mesh index i.
inline TerrainPoint DenseGridPointAt(const DenseGrid& grid, std::int32_t i) {
    const std::int32_t w = grid.divisionsZ + 1;
    return DenseGridPoint(grid, i / w, i % w);
}

// Fills points with the points of columns firstColumn to endColumn - 1, in
// mesh order: (endColumn - firstColumn) * (divisionsZ + 1) of them.
void FillDenseColumns(const DenseGrid& grid, std::int32_t firstColumn, std::int32_t endColumn,
                      TerrainPoint* points);

// Fills faces with the grid faces first to end - 1 of a grid divisionsZ
// rows deep (w = divisionsZ + 1), as BuildTerrainMesh numbers and turns them.
void FillGridFaces(std::int32_t divisionsZ, std::int32_t w, std::int64_t first, std::int64_t end,
                   TerrainFace* faces);

// Points begin to end - 1 (mesh indices), and faces first to end - 1, made
// in a buffer of the calling thread, each good until the next call of its
// kind on that thread.
const TerrainPoint* DenseGridPoints(const DenseGrid& grid, std::int64_t begin, std::int64_t end);
const TerrainFace* DenseGridFaces(const DenseGrid& grid, std::int64_t first, std::int64_t end);

// The lowest and highest y of the grid's points. Returns false when there
// is none, or one is not a number.
bool DenseGridHeights(const DenseGrid& grid, float& lowest, float& highest);
