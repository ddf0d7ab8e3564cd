// A picture's pixels as brightness values, and reading them back by column
// and row (row 0 at the top of the picture).
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// pixels: width x height pixels of 4 bytes (red, green, blue, ignored), rows
// from the top. Replaces map with (red + green + blue) / 765 per pixel, on
// every core the process may use, in the phase "Carte des hauteurs" of
// progress. Returns Done, or NoMemory when the values cannot be allocated
// and Stopped when progress asked to stop, map then holding none. A picture
// without pixels gives a map of no values (Done).
WorkResult ComputeBrightnessMap(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                BrightnessMap& map, WorkProgress* progress = nullptr);

// Value at column (from the left) and row (from the top). Checks nothing.
inline double SampleBrightness(const BrightnessMap& map, std::int32_t column, std::int32_t row) {
    return map.values[column + static_cast<std::size_t>(map.width) * row];
}

// Frees the values, if any; the map is then empty.
void FreeBrightnessMap(BrightnessMap& map);
