// Colours of a built mesh's points from a picture laid over its whole
// grid, as a texture shows it: the source picture, or a drape.
#pragma once

#include <cstdint>

#include "terrain/heap_array.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Fills colours with 3 bytes a point (red, green, blue) of mesh, built at
// divisionsX x divisionsZ (points placed in the grid by gridIndex when it
// has one), from the pixels of picture, which cover the grid's whole
// square: the point of grid column ix and row iz takes the colour at
// u = ix / divisionsX from the picture's left edge and v = iz / divisionsZ
// from its top (the texture coordinates the writers give it), bilinear
// between the pixels' centres, clamped at the edges. Works on every core,
// in the phase "Couleurs" of progress. Returns Done; Refused for a picture
// without pixels; NoMemory; Stopped (colours then empty).
WorkResult SamplePictureColours(const TerrainMesh& mesh, std::int32_t divisionsX,
                                std::int32_t divisionsZ, const PictureImage& picture,
                                HeapArray<std::uint8_t>& colours, WorkProgress* progress = nullptr);
