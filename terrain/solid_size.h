// How big a terrain prints: the bounding box of the solid the STL and 3MF
// writers write, which take a model unit for a millimetre and scale nothing.
#pragma once

#include <optional>

#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"

// In millimetres: width along X (the picture's width), depth along Z (its
// height), height from the flat bottom to the highest point, base included.
struct SolidSize {
    double width = 0.0;
    double depth = 0.0;
    double height = 0.0;
};

// The size of the solid DescribeTerrainSolid makes of mesh with base (at
// least kMinimumSolidBase), from the same floats the writers write, so that
// it is the extent of the file's vertices exactly. Nothing when there is no
// solid (no faces, or a bottom beyond the range of a float). Reads every
// point once.
std::optional<SolidSize> MeasureSolid(const TerrainMesh& mesh, double base);

// The extent of mesh's points in millimetres: width along X, depth along Z,
// height from the lowest point to the highest, as the surface formats write
// them. Nothing when there is no point.
std::optional<SolidSize> MeasureSurface(const TerrainMesh& mesh);

// MeasureSolid of the mesh BuildTerrainMesh would build of grid.
std::optional<SolidSize> MeasureDenseSolid(const DenseGrid& grid, double base);

// MeasureSurface of the mesh BuildTerrainMesh would build of grid; nothing
// also when a point is not a number.
std::optional<SolidSize> MeasureDenseSurface(const DenseGrid& grid);
