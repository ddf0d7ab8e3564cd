// The grid of points lifted by brightness, and two triangles per cell.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Builds in mesh, replacing its points and faces, the grid of map (with
// values) at division counts that DivisionsAccepted lets through, over
// extent, on every core the process may use, in the phase "Maillage" of
// progress. Returns Done; Refused when the map has no values, NoMemory when
// an array cannot be allocated, Stopped when progress asked to stop: mesh
// then holds no points nor faces.
WorkResult BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                            std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                            TerrainMesh& mesh, WorkProgress* progress = nullptr);

// Over the default square, -50 to 50 on both axes.
inline WorkResult BuildTerrainMesh(const BrightnessMap& map, std::int32_t divisionsX,
                                   std::int32_t divisionsZ, double maxHeight, TerrainMesh& mesh,
                                   WorkProgress* progress = nullptr) {
    return BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, TerrainExtent{}, mesh,
                            progress);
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
