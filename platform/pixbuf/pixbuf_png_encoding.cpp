// Encoding pixels as PNG with GdkPixbuf's saver.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <new>

#include "platform/picture_loader.h"

namespace platform {

namespace {

// The saver calls this with successive pieces of the encoded file, and each is appended to the
// vector that EncodePng passes as data. A failed allocation is turned into a GError and FALSE,
// which ends the save, because an exception must not unwind through the library's C frames.
gboolean AppendPng(const gchar* bytes, gsize count, GError** error, gpointer data) {
    auto* png = static_cast<std::vector<std::uint8_t>*>(data);
    try {
        png->insert(png->end(), reinterpret_cast<const std::uint8_t*>(bytes),
                    reinterpret_cast<const std::uint8_t*>(bytes) + count);
    } catch (const std::bad_alloc&) {
        g_set_error_literal(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
                            "out of memory");
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool EncodePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& png) {
    // Emptied ahead of the checks, so that a refused call leaves nothing old behind.
    png.clear();
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Three bytes a pixel: an opaque picture gains nothing from an alpha channel.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    if (pixbuf == nullptr) {
        return false;
    }
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        // The cast comes first so the product is formed in size_t: 30000 x 30000 x 4 is 3.6
        // billion, too much for an int.
        const std::uint8_t* from = rgba + static_cast<std::size_t>(y) * width * 4;
        // Rows are stepped by stride, which may exceed 3 x width through padding.
        guchar* to = rows + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::memcpy(to + 3 * x, from + 4 * x, 3);
        }
    }
    GError* error = nullptr;
    const gboolean saved =
        gdk_pixbuf_save_to_callback(pixbuf, AppendPng, &png, "png", &error, nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        g_clear_error(&error);
        // Pieces appended before the failure are dropped.
        png.clear();
        return false;
    }
    return true;
}

}  // namespace platform
