// Painting a decoded picture into a bottom-up BGR(A) buffer.
#include <cstddef>

#include "platform/picture_loader.h"
#include "platform/pixbuf/pixbuf_picture.h"

namespace platform {

namespace {

// The mean of colour and old weighted by alpha, with 127 added to round to the nearest. Colour 200
// over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150. The result never exceeds 255 for
// byte inputs, so the cast loses nothing.
std::uint8_t Blend(unsigned colour, unsigned old, unsigned alpha) {
    return static_cast<std::uint8_t>((colour * alpha + old * (255 - alpha) + 127) / 255);
}

// Swaps red and blue on the way. At 4 bytes per pixel the fourth byte of the target is left as it
// was.
void PaintRow(const guchar* source, int channels, std::uint8_t* row, int width,
              int bytesPerPixel) {
    if (channels == 3) {
        for (int x = 0; x < width; ++x, source += 3, row += bytesPerPixel) {
            row[0] = source[2];
            row[1] = source[1];
            row[2] = source[0];
        }
        return;
    }
    for (int x = 0; x < width; ++x, source += channels, row += bytesPerPixel) {
        const unsigned alpha = source[3];
        // Opaque pixels skip the blend, which would give the same colour; wholly transparent ones
        // leave the background untouched.
        if (alpha == 255) {
            row[0] = source[2];
            row[1] = source[1];
            row[2] = source[0];
        } else if (alpha != 0) {
            row[0] = Blend(source[2], row[0], alpha);
            row[1] = Blend(source[1], row[1], alpha);
            row[2] = Blend(source[0], row[2], alpha);
        }
    }
}

}  // namespace

void RenderPicture(const PictureObject& picture, std::uint8_t* pixels, int width, int height,
                   int bitCount) {
    // Returns with the buffer unchanged, as does a failed scaling below.
    if (width <= 0 || height <= 0 || (bitCount != 24 && bitCount != 32)) {
        return;
    }
    GdkPixbuf* source = picture.pixbuf;
    GdkPixbuf* scaled = nullptr;
    if (gdk_pixbuf_get_width(source) != width || gdk_pixbuf_get_height(source) != height) {
        // Scaling makes a new pixbuf owned here; the picture keeps its own at its decoded size.
        scaled = gdk_pixbuf_scale_simple(source, width, height, GDK_INTERP_BILINEAR);
        if (scaled == nullptr) {
            return;
        }
        source = scaled;
    }
    const int channels = gdk_pixbuf_get_n_channels(source);
    const std::size_t sourceStride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(source));
    const guchar* sourcePixels = gdk_pixbuf_read_pixels(source);
    const int bytesPerPixel = bitCount / 8;
    // Target rows are rounded up to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, so
    // (15 + 3) with the low two bits cleared gives 16.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel) + 3) & ~std::size_t{3};
    for (int y = 0; y < height; ++y) {
        // The picture's top row goes last: the buffer runs bottom-up.
        std::uint8_t* row = pixels + rowBytes * static_cast<std::size_t>(height - 1 - y);
        PaintRow(sourcePixels + sourceStride * static_cast<std::size_t>(y), channels, row, width,
                 bytesPerPixel);
    }
    // Only the scaled copy is released, since the other reference belongs to the picture.
    if (scaled != nullptr) {
        g_object_unref(scaled);
    }
}

}  // namespace platform
