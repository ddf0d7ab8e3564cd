// A light mesh of the same shape: the grid's heights approximated by a
// triangulation of a few of its points, with a bound on the vertical error,
// made by greedy insertion (Garland and Heckbert, "Fast polygonal
// approximation of terrains and height fields", 1995): starting from the
// square's two triangles, the grid point farthest from the surface is added
// and the triangulation kept Delaunay, until every point is near enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

struct SimplifyLimits {
    // The largest vertical distance allowed between the surface and any grid
    // point, a fraction of maxHeight; 0: no bound but maxTriangles.
    double maxError = 0.0;
    // The most triangles; 0: no bound but maxError.
    std::int64_t maxTriangles = 0;
    // The most bytes the simplification's own arrays may come to, the mesh
    // it fills among them; beyond, it ends with NoMemory.
    std::uint64_t maxBytes = UINT64_MAX;
    // Every grid point of the lines between tilesX x tilesZ pieces
    // (TileLine) is kept, so that the pieces' edges match; inserted first,
    // they may pass maxTriangles.
    std::int32_t tilesX = 1;
    std::int32_t tilesZ = 1;
    // False: the whole grid at once even where SimplifiesByTiles, up to
    // kMaxSimplifiedDivisions (to compare the two).
    bool byTiles = true;
};

// Builds in mesh, replacing what it held, the simplified mesh of the grid
// that BuildTerrainMesh makes from map at divisionsX x divisionsZ (each 1 to
// kMaxSimplifiedDivisions; when SimplifiesByTiles, tile by tile through
// SimplifyTerrainTiles, to kMaxTiledDivisions), maxHeight and extent: its points are grid points
// placed exactly as there, its triangles turn as the grid's faces do and
// cover the same square, and its outline (every point on the square's edge)
// is listed. Points are added until every grid point lies within
// limits.maxError x |maxHeight| of the surface, or until one more would pass
// limits.maxTriangles; at least the square's two triangles are made.
// limits.maxBytes is checked every few insertions, before the arrays grow
// past it.
// reachedError, when given, gets the largest remaining error as a fraction of
// maxHeight. In the phase "Simplification" of progress, whose stop request is
// met within a few insertions. Returns Done; Refused when the map has no
// values or the divisions are out of range, NoMemory when memory runs out,
// Stopped when progress asked to stop: mesh then holds no arrays.
WorkResult SimplifyTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                               std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                               SimplifyLimits limits, TerrainMesh& mesh,
                               double* reachedError = nullptr, WorkProgress* progress = nullptr);

// A point of a tile's grid: its column and row from the tile's first corner.
struct TilePoint {
    std::int32_t x = 0, z = 0;
};

// A tile's simplified triangulation: its points, each point's level, and its
// triangles as three indices of points each, turning as the grid's faces do.
struct SimplifiedTile {
    std::vector<TilePoint> points;
    std::vector<double> levels;
    std::vector<std::int32_t> corners;
    // The largest error left at an inner point.
    double reached = 0.0;
};

// Simplifies in tile, replacing what it held, the (width + 1) x (height + 1)
// grid points of levels (rows of stride levels, each width and height from
// 1 to kMaxSimplifiedDivisions) by greedy insertion, as SimplifyTerrainMesh
// does, except on the tile's border: there it keeps its four corners and
// the points of border (each on the border, none a corner, no two alike)
// and no other, so that tiles that share an edge and its points meet without
// a crack. Every inner grid point ends within maxError of the surface; the
// border's points are the caller's to choose (SimplifyLine). Meets
// progress's stop request within a few insertions but tells it nothing.
// Returns Done, NoMemory (tile then empty) or Stopped.
WorkResult SimplifyTile(const double* levels, std::size_t stride, std::int32_t width,
                        std::int32_t height, const std::vector<TilePoint>& border, double maxError,
                        SimplifiedTile& tile, WorkProgress* progress = nullptr);
