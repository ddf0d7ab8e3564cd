// The grid of points lifted by brightness, and two triangles per cell.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"

// Builds mesh from map (with values) and division counts that
// DivisionsAccepted lets through, over extent, on every core the process may
// use. mesh must hold no arrays. Returns 1, or 0
// when an array cannot be allocated or the map has no values; mesh then
// holds no arrays.
int BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX, std::int32_t divisionsZ,
                     double maxHeight, TerrainExtent extent, TerrainMesh& mesh);

// Over the default square, -50 to 50 on both axes.
inline int BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                            std::int32_t divisionsZ, double maxHeight, TerrainMesh& mesh) {
    return BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, TerrainExtent{}, mesh);
}

// The pixel index and the position of each of the divisions + 1 grid lines
// along one axis of `pixels` pixels, the positions from -half to half: what
// BuildTerrainMesh samples and places. sample and position hold divisions + 1.
void WalkGridAxis(std::int32_t divisions, std::int32_t pixels, double half, std::int32_t* sample,
                  float* position);

// A build number no other build of the process has had (TerrainMesh::build).
std::uint64_t NextMeshBuild();

// Releases points, faces and a simplified mesh's lists; the counts are left
// as they were.
void FreeTerrainMesh(TerrainMesh& mesh);

// Rounds a non-negative accumulated pixel position to a pixel index, halves up.
std::int32_t RoundSampleCoordinate(double value);
