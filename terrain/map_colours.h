// Colours of a map's samples, one pixel each, as the points of a mesh built
// from it take them: an image that covers the terrain's footprint as its
// picture does, for a view's or a file's texture.
#pragma once

#include <cstdint>

#include "terrain/colour_ramp.h"
#include "terrain/heap_array.h"
#include "terrain/point_colours.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Fills image with map.width x map.height pixels of 4 bytes (red, green,
// blue, 255), rows from the top as the map's, coloured in mode by ramp over
// heights as ComputePointColours colours the point on each sample. Works on
// every core, in the phases "Ombrage" and "Couleurs" of progress. Returns
// Done; Refused for Picture or a map of no values; NoMemory; Stopped (image
// then empty).
WorkResult ComputeMapColours(const BrightnessMap& map, ColourMode mode, const ColourRamp& ramp,
                             const MapHeights& heights, HeapArray<std::uint8_t>& image,
                             WorkProgress* progress = nullptr);
