// Drawing a loaded picture, scaled, into a device context.
#pragma once

#include <cstdint>

#include "platform/window_system.h"
#include "terrain/terrain_document.h"

constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Source rectangle in the picture's pixels (origin top left), scaled into the
// destination rectangle of dc. Does nothing for an empty record.
void DrawPictureStretched(PictureImage& image, platform::DeviceContext dc, int xDest, int yDest,
                          int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                          int heightSrc, std::uint32_t rasterOp);
