// What a picture's header says of its size, through a GdkPixbuf loader that
// is stopped as soon as it knows: the loaders treat a requested size of 0 x 0
// as "header only" and make no pixel buffer.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "platform/picture_loader.h"
#include "platform/pixbuf/placeable_metafile.h"

namespace platform {

namespace {

struct SizeQuery {
    int width = 0;
    int height = 0;
};

void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    // Loaders that only know the size after decoding (WMF) report -1 x -1;
    // asking them for 0 x 0 would only raise a critical warning.
    if (width > 0 && height > 0) {
        auto* query = static_cast<SizeQuery*>(data);
        query->width = width;
        query->height = height;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

bool QueryRasterSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeQuery query;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &query);
    constexpr std::size_t kChunk = 4096;
    for (std::size_t offset = 0; offset < size && query.width == 0;) {
        const std::size_t count = std::min(kChunk, size - offset);
        if (!gdk_pixbuf_loader_write(loader, bytes + offset, count, nullptr)) {
            break;
        }
        offset += count;
    }
    // Stopping the loader reports an error of its own, which means nothing
    // here; closing it is required before it is dropped.
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    if (query.width <= 0 || query.height <= 0) {
        return false;
    }
    width = query.width;
    height = query.height;
    return true;
}

}  // namespace

bool ReadPictureSize(const std::uint8_t* bytes, std::size_t size, int dotsPerInch, int& width,
                     int& height) {
    if (pixbuf::IsPlaceableMetafile(bytes, size)) {
        return pixbuf::ReadPlaceableMetafileSize(bytes, size, dotsPerInch, width, height);
    }
    // Without a placeable header a metafile has no size; the WMF loader
    // would make one up.
    if (pixbuf::IsBareMetafile(bytes, size)) {
        return false;
    }
    return QueryRasterSize(bytes, size, width, height);
}

}  // namespace platform
