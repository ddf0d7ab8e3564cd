// Stretching pixels as a window's stretched copy does by default: each
// destination pixel takes the source pixel under its centre (nearest
// neighbour, no blending).
#pragma once

#include <cstdint>

// source: bottom-up, 24 bits a pixel (blue, green, red), rows padded to a
// multiple of 4 bytes, sourceWidth x sourceHeight. destination: the same
// layout, widthDest x heightDest, the whole of it receiving the source
// rectangle (xSrc, ySrc, widthSrc, heightSrc), counted from the top left
// with y downwards. Destination pixels whose source pixel lies outside the
// source buffer are left as they are; nothing is done when a width or
// height is 0 or negative. Costs one pass over the destination.
void StretchPixels24(const std::uint8_t* source, int sourceWidth, int sourceHeight, int xSrc,
                     int ySrc, int widthSrc, int heightSrc, std::uint8_t* destination,
                     int widthDest, int heightDest);
