// Ranges of a terrain's points and faces as the writers walk them: a built
// mesh's arrays, or a dense grid's made a chunk at a time from its map.
#pragma once

#include <cstdint>

#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"

// Points(begin, end) and Faces(begin, end) point at the first of the range.
struct MeshRanges {
    const TerrainPoint* points = nullptr;
    const TerrainFace* faces = nullptr;
    std::int32_t pointCount = 0;
    std::int32_t faceCount = 0;
    const TerrainPoint* Points(std::int64_t begin, std::int64_t) const { return points + begin; }
    const TerrainFace* Faces(std::int64_t begin, std::int64_t) const { return faces + begin; }
};

inline MeshRanges RangesOf(const TerrainMesh& mesh) {
    return {mesh.points.data(), mesh.faces.data(), mesh.pointCount, mesh.faceCount};
}

// The same over a dense grid: each range is made in a buffer of the calling
// thread, good until its next range of the same kind.
struct GridRanges {
    const DenseGrid* grid = nullptr;
    std::int32_t pointCount = 0;
    std::int32_t faceCount = 0;
    const TerrainPoint* Points(std::int64_t begin, std::int64_t end) const {
        return DenseGridPoints(*grid, begin, end);
    }
    const TerrainFace* Faces(std::int64_t begin, std::int64_t end) const {
        return DenseGridFaces(*grid, begin, end);
    }
};

// The ranges of grid; false when its points or faces pass the 32-bit counts
// a mesh has.
inline bool RangesOf(const DenseGrid& grid, GridRanges& ranges) {
    const std::int64_t points = DenseGridPointCount(grid);
    const std::int64_t faces = 2 * std::int64_t{grid.divisionsX} * grid.divisionsZ;
    if (grid.map == nullptr || points > INT32_MAX || faces > INT32_MAX) return false;
    ranges = {&grid, static_cast<std::int32_t>(points), static_cast<std::int32_t>(faces)};
    return true;
}
