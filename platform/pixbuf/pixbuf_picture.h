// The decoded picture as the GdkPixbuf backend holds it.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

struct PictureObject {
    GdkPixbuf* pixbuf;  // one reference owned
    std::int32_t himetricWidth;
    std::int32_t himetricHeight;
};

namespace platform::pixbuf {

// A raster picture's extent: its pixels at the screen's resolution, held
// at the largest int when the product does not fit.
std::int32_t HimetricFromPixels(int pixels, int dotsPerInch);

}  // namespace platform::pixbuf
