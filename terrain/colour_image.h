// A terrain's colours as a picture: one pixel a sample of the map it was
// built from, which files carry as a texture over the terrain's footprint.
#pragma once

#include <cstdint>

#include "terrain/colour_ramp.h"
#include "terrain/heap_array.h"
#include "terrain/point_colours.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// width x height pixels of 4 bytes (red, green, blue, 255), rows from the
// top, as PictureImage::pixels: a picture laid over the whole footprint.
struct ColourImage {
    HeapArray<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Fills image with map's colours in mode, one pixel a value (map's width and
// height), each as SampleColour gives it, so that a point built on a value
// has that value's pixel; ramp used for Height and HeightShade. Works on
// every core, in the phases "Ombrage" and "Couleurs" of progress. Returns
// Done; Refused for Picture or a map of no values; NoMemory; Stopped (image
// then empty).
WorkResult ComputeColourImage(const BrightnessMap& map, ColourMode mode, const ColourRamp& ramp,
                              const MapHeights& heights, ColourImage& image,
                              WorkProgress* progress = nullptr);

// Fills colours with 3 bytes a point of mesh, built at divisionsX x
// divisionsZ (points placed by gridIndex when it has one): the pixel of
// image its grid lines take, as BuildTerrainMesh takes a map's values (for an
// image at the map's size, the value it was built on). Returns Done,
// Refused for an image without pixels, or NoMemory (colours then empty).
WorkResult SampleImageColours(const TerrainMesh& mesh, std::int32_t divisionsX,
                              std::int32_t divisionsZ, const ColourImage& image,
                              HeapArray<std::uint8_t>& colours);
