// A picture's pixels as brightness values, and reading them back by column
// and row (row 0 at the top of the picture).
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

// pixels: width x height pixels of 4 bytes (red, green, blue, ignored), rows
// from the top. map must hold no values. Fills map with (red + green + blue)
// / 765 per pixel, on every core the process may use. Returns 1, or 0 when
// the values cannot be allocated; map then holds none. A picture without
// pixels gives a map of no values (1).
int ComputeBrightnessMap(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                         BrightnessMap& map);

// Value at column (from the left) and row (from the top). Checks nothing.
inline double SampleBrightness(const BrightnessMap& map, std::int32_t column, std::int32_t row) {
    return map.values[column + static_cast<std::int64_t>(map.width) * row];
}

// Frees the values, if any; the map is then empty.
void FreeBrightnessMap(BrightnessMap& map);
