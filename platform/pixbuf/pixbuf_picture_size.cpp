// What a picture's header says of its size, through a GdkPixbuf loader that
// is stopped as soon as it knows: the loaders treat a requested size of 0 x 0
// as "header only" and make no pixel buffer.
#include <algorithm>
#include <limits>

#include "platform/picture_loader.h"
#include "platform/pixbuf/pixbuf_picture.h"
#include "platform/pixbuf/placeable_metafile.h"
#include "platform/window_system.h"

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

// 1 with the pixel size that a raster picture's header gives.
int QueryRasterSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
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
    width = query.width;
    height = query.height;
    return query.width > 0 && query.height > 0;
}

}  // namespace

namespace pixbuf {

std::int32_t HimetricFromPixels(int pixels, int dotsPerInch) {
    const int himetric = MulDiv(pixels, 2540, dotsPerInch);
    if (himetric == -1 && pixels > 0 && dotsPerInch > 0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return himetric;
}

}  // namespace pixbuf

int ReadPictureExtent(const std::uint8_t* bytes, std::size_t size, std::int32_t& himetricWidth,
                      std::int32_t& himetricHeight) {
    if (pixbuf::IsPlaceableMetafile(bytes, size)) {
        return pixbuf::ReadPlaceableMetafileExtent(bytes, size, himetricWidth, himetricHeight);
    }
    if (pixbuf::IsBareMetafile(bytes, size)) {
        return 0;
    }
    int width = 0;
    int height = 0;
    if (!QueryRasterSize(bytes, size, width, height)) {
        return 0;
    }
    himetricWidth = pixbuf::HimetricFromPixels(width, ScreenDotsPerInchX());
    himetricHeight = pixbuf::HimetricFromPixels(height, ScreenDotsPerInchY());
    return 1;
}

}  // namespace platform
