// PNG files of our own making, for pictures made here (a terrain's colours):
// bands of rows deflated on every core and joined into one stream, as the
// 3MF writer deflates its model.
#pragma once

#include <cstdint>
#include <vector>

// Encodes width x height pixels of 4 bytes (red, green, blue, 255), rows
// from the top, as an 8-bit RGB PNG file into png (replacing what it held):
// each row filtered by its left neighbour (Sub), zlib at level 1, one IDAT
// chunk a band of rows. The fourth byte is not read. The bytes are the same
// whatever the number of threads. Returns true, or false when the size is
// none, memory lacks or zlib fails (png then empty).
bool EncodeRgbPng(const std::uint8_t* rgba, std::int32_t width, std::int32_t height,
                  std::vector<std::uint8_t>& png);
