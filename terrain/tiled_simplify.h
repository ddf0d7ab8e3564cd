// The simplification of a grid too large to hold, tile by tile: the grid cut
// into tiles that are read, simplified and released a few at a time, each
// tile edge first simplified as a line that the two tiles meeting there
// share, so that the tiles meet without cracks and the vertical error bound
// holds at every grid point. What it holds is the tiles in flight and the
// triangles kept, never the map.
#pragma once

#include <cstdint>

#include "terrain/height_source.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/terrain_simplify.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// The side of the tiles, in cells, when the caller has no other choice: a
// tile's levels and arrays then come to about 20 MB.
constexpr std::int32_t kSimplifyTileCells = 1024;

// The largest grid the tiled simplification takes along each axis: a tile's
// coordinates stay small, so only the grid's point count (which
// TerrainMesh::gridIndex numbers in 32 bits) bounds it.
constexpr std::int32_t kMaxTiledDivisions = 1 << 20;

// True when SimplifyTerrainMesh goes tile by tile for these divisions and
// limits: tiles allowed, and either a bound on the error alone and a grid
// larger than the whole simplification holds with ease, or a triangle
// budget and a grid beyond kMaxSimplifiedDivisions.
bool SimplifiesByTiles(std::int32_t divisionsX, std::int32_t divisionsZ,
                       const SimplifyLimits& limits);

// Builds in mesh, replacing what it held, the simplified mesh of the grid of
// divisionsX x divisionsZ cells (each 1 to kMaxTiledDivisions, (divisionsX +
// 1) x (divisionsZ + 1) points at most INT32_MAX) over source's levels,
// sampled, placed and listed as SimplifyTerrainMesh does. The grid is cut
// into tiles of about tileCells cells a side (at least 2), and at the lines
// between limits.tilesX x limits.tilesZ pieces, whose every point is kept;
// each other tile edge keeps the points SimplifyLine keeps to
// limits.maxError, and each tile's inner points are inserted until every
// grid point lies within limits.maxError x |maxHeight| of the surface.
// limits.maxTriangles is not looked at (SimplifyTilesToTriangles meets
// it). The tiles are simplified several at
// once, in the phase "Simplification" of progress (its units the tiles);
// the mesh is the same on any number of threads. limits.maxBytes bounds the
// levels of the tiles in flight and what is kept. reachedError, when given,
// gets the largest error left at a tile's inner point. Returns Done; Refused
// when the divisions or the error are out of range or the source could not
// be read; NoMemory; Stopped: mesh then holds no arrays.
WorkResult SimplifyTerrainTiles(const HeightSource& source, std::int32_t divisionsX,
                                std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                                SimplifyLimits limits, TerrainMesh& mesh,
                                double* reachedError = nullptr, WorkProgress* progress = nullptr,
                                std::int32_t tileCells = kSimplifyTileCells);
