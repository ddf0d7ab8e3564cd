// The colours a file of a terrain carries in a colour mode: its points' and
// the map's image, as each format takes them.
#pragma once

#include <cstdint>

#include "export/export_formats.h"
#include "terrain/colour_image.h"
#include "terrain/heap_array.h"
#include "terrain/point_colours.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Fills what format carries of mesh's colours in mode (built from map at
// divisionsX x divisionsZ; ramp and heights as ComputePointColours takes
// them): points, 3 bytes a point, for PLY and 3MF; image, the map's colour
// image, for Wavefront; both for glTF, which writes the smaller. Leaves both
// empty for mode Picture and the formats that carry no colour. Returns Done;
// NoMemory; Stopped (both then empty).
WorkResult ComputeExportColours(const TerrainMesh& mesh, const BrightnessMap& map,
                                std::int32_t divisionsX, std::int32_t divisionsZ,
                                ExportFormat format, ColourMode mode, const ColourRamp& ramp,
                                const MapHeights& heights, HeapArray<std::uint8_t>& points,
                                ColourImage& image, WorkProgress* progress = nullptr);
