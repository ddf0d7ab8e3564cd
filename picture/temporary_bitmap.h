// The bitmap that drawing and rendering share: a zeroed bottom-up buffer of
// the picture's pixel size with the whole picture painted into it upright.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terrain/terrain_document.h"

// Bytes in one row: 24 bits a pixel padded to a multiple of 4 bytes, or 32.
std::size_t TemporaryBitmapRowBytes(int width, int bitCount);

// Makes the buffer (bitCount 24: blue, green, red; 32: blue, green, red and
// a zero byte), paints the picture into it and holds it in image.pixels.
// Null for an empty record or when the buffer cannot be allocated. Costs the
// buffer, pixelWidth x pixelHeight x bitCount / 8 bytes, and one render.
const std::uint8_t* CreateTemporaryBitmap(PictureImage& image, int bitCount);

// Frees the buffer held in image.pixels.
void DeleteTemporaryBitmap(PictureImage& image);
