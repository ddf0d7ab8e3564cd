// The grid of points lifted by brightness, and two triangles per cell.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"

// Builds mesh from map (with values) and division counts that
// DivisionsAccepted lets through, over extent. mesh must hold no arrays. Returns 1, or 0
// when an array cannot be allocated or the map has no values; mesh then
// holds no arrays.
int BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX, std::int32_t divisionsZ,
                     double maxHeight, TerrainExtent extent, TerrainMesh& mesh);

// Over the default square, -50 to 50 on both axes.
inline int BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                            std::int32_t divisionsZ, double maxHeight, TerrainMesh& mesh) {
    return BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, TerrainExtent{}, mesh);
}

// Releases points and faces; the counts are left as they were.
void FreeTerrainMesh(TerrainMesh& mesh);

// Rounds a non-negative accumulated pixel position to a pixel index, halves up.
std::int32_t RoundSampleCoordinate(double value);
