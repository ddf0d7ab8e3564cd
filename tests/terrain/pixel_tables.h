// Pictures for the terrain and export suites, written as tables.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/terrain_document.h"

// width x height pixels of 4 bytes (red, green, blue, 255), rows from the top,
// from colours 0xRRGGBB; pixels past the end of colours are black.
std::vector<std::uint8_t> PixelBuffer(int width, int height,
                                      const std::vector<std::uint32_t>& colours);

// The brightness map of that picture, made by ComputeBrightnessMap; free it
// with FreeBrightnessMap.
BrightnessMap MapOfColours(int width, int height, const std::vector<std::uint32_t>& colours);

// A grey of brightness sum/765 (sum 0 to 765) spread over red, green, blue.
std::uint32_t GreyOfSum(int sum);
