// A picture's pixels as brightness values, and reading them back by column
// and row (row 0 at the top of the picture).
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

// buffer: pixelWidth x pixelHeight pixels of 4 bytes (blue, green, red,
// ignored), rows bottom-up, no padding. Replaces the map image held before.
// Returns 1, or 0 when the map cannot be allocated; image then holds no map.
int ComputeBrightnessMap(PictureImage& image, const std::uint8_t* buffer);

// Value at column (from the left) and row (from the top). Checks nothing:
// the indices must lie inside the picture and a map must exist.
double SampleBrightness(const PictureImage& image, std::int32_t column, std::int32_t row);

// Frees image's map, if any.
void FreeBrightnessMap(PictureImage& image);

// Platform operation, implemented with the picture loader: renders the loaded
// picture upright into a zeroed 32-bit buffer of its pixel size and calls
// ComputeBrightnessMap on it. Leaves image without a map when the buffer or
// the map cannot be made.
void RenderPicturePixels(PictureImage& image);
