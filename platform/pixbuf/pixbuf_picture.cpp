// Decoding a picture from memory with GdkPixbuf, and giving it back.
#include <new>

#include "platform/picture_loader.h"
#include "platform/pixbuf/pixbuf_picture.h"
#include "platform/pixbuf/placeable_metafile.h"
#include "platform/window_system.h"

namespace platform {

namespace {

struct RasterDecode {
    int expectedWidth;
    int expectedHeight;
    bool sizeSeen = false;
};

// A raster picture's pixel size comes back unchanged from its extent, and
// was checked before this decode; a header that says otherwise now is not
// decoded (0 x 0 stops the loader before it makes a pixel buffer).
void OnRasterSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* decode = static_cast<RasterDecode*>(data);
    if (width == decode->expectedWidth && height == decode->expectedHeight) {
        decode->sizeSeen = true;
    } else {
        decode->sizeSeen = false;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

}  // namespace

PictureObject* DecodePicture(const std::uint8_t* bytes, std::size_t size, int pixelWidth,
                             int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return nullptr;
    }
    std::int32_t himetricWidth = 0;
    std::int32_t himetricHeight = 0;
    const bool metafile = pixbuf::IsPlaceableMetafile(bytes, size);
    if (metafile &&
        !pixbuf::ReadPlaceableMetafileExtent(bytes, size, himetricWidth, himetricHeight)) {
        return nullptr;
    }
    if (!metafile && pixbuf::IsBareMetafile(bytes, size)) {
        return nullptr;
    }

    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    RasterDecode raster{pixelWidth, pixelHeight};
    if (metafile) {
        // Set before any byte arrives: the metafile is rasterised at this size.
        gdk_pixbuf_loader_set_size(loader, pixelWidth, pixelHeight);
    } else {
        g_signal_connect(loader, "size-prepared", G_CALLBACK(OnRasterSizePrepared), &raster);
    }
    const bool written = gdk_pixbuf_loader_write(loader, bytes, size, nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf != nullptr) {
        g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    if (pixbuf == nullptr) {
        return nullptr;
    }
    if (!metafile) {
        if (!raster.sizeSeen) {
            g_object_unref(pixbuf);
            return nullptr;
        }
        himetricWidth = pixbuf::HimetricFromPixels(pixelWidth, ScreenDotsPerInchX());
        himetricHeight = pixbuf::HimetricFromPixels(pixelHeight, ScreenDotsPerInchY());
    }
    auto* picture = new (std::nothrow) PictureObject{pixbuf, himetricWidth, himetricHeight};
    if (picture == nullptr) {
        g_object_unref(pixbuf);
    }
    return picture;
}

void GetPictureExtent(const PictureObject& picture, std::int32_t& himetricWidth,
                      std::int32_t& himetricHeight) {
    himetricWidth = picture.himetricWidth;
    himetricHeight = picture.himetricHeight;
}

void ReleasePictureObject(PictureObject* picture) {
    if (picture != nullptr) {
        g_object_unref(picture->pixbuf);
        delete picture;
    }
}

}  // namespace platform
