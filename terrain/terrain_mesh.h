// The grid of points lifted by brightness, and two triangles per cell.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

// Builds document.mesh from image (loaded) with division counts that
// DivisionsAccepted lets through. The mesh must hold no arrays. Returns 1, or
// 0 when an array or the brightness map cannot be allocated; the mesh then
// holds no arrays.
int BuildTerrainMesh(PictureImage& image, std::int32_t divisionsX, std::int32_t divisionsZ,
                     double maxHeight);

// Releases points and faces; the counts are left as they were.
void FreeTerrainMesh();

// Rounds a non-negative accumulated pixel position to a pixel index, halves up.
std::int32_t RoundSampleCoordinate(double value);
