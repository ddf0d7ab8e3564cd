// Decoding a picture from memory with GdkPixbuf into pixels laid over black.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/picture_loader.h"
#include "platform/pixbuf/placeable_metafile.h"
#include "platform/pixbuf/quiet_output.h"

namespace platform {

namespace {

// Rows one thread takes at the least: a few pages of pixels.
constexpr int kRowGrain = 16;

struct RasterDecode {
    int expectedWidth;
    int expectedHeight;
    bool sizeSeen = false;
    std::vector<bool> rowsDrawn;
};

// The size was checked from the header before this decode; a header that
// says otherwise now is not decoded (0 x 0 stops the loader before it makes
// a pixel buffer).
void OnRasterSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* decode = static_cast<RasterDecode*>(data);
    decode->sizeSeen = width == decode->expectedWidth && height == decode->expectedHeight;
    if (!decode->sizeSeen) {
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

void OnAreaUpdated(GdkPixbufLoader*, int, int y, int, int height, gpointer data) {
    auto& rows = static_cast<RasterDecode*>(data)->rowsDrawn;
    for (int row = std::max(y, 0); row < y + height && row < static_cast<int>(rows.size()); ++row) {
        rows[static_cast<std::size_t>(row)] = true;
    }
}

// These loaders hand back a picture cut short as if it were whole, its
// missing rows left blank; only the rows they drew tell.
bool ReportsTruncationAsSuccess(GdkPixbufLoader* loader) {
    GdkPixbufFormat* format = gdk_pixbuf_loader_get_format(loader);
    const char* name = format != nullptr ? gdk_pixbuf_format_get_name(format) : nullptr;
    bool silent = false;
    for (const char* known : {"png", "bmp", "pnm"}) {
        silent = silent || (name != nullptr && std::strcmp(name, known) == 0);
    }
    g_free(const_cast<char*>(name));
    return silent;
}

bool AllRowsDrawn(const RasterDecode& raster) {
    return std::find(raster.rowsDrawn.begin(), raster.rowsDrawn.end(), false) ==
           raster.rowsDrawn.end();
}

// What the decode will hold at its peak: the loader's pixel buffer and the
// copy made from it, and for a metafile the canvas libwmf draws on first.
// Asked for at once, so that a shortage is told here rather than met inside
// a library that does not survive it.
bool MemoryForDecode(int width, int height, bool metafile) {
    const std::size_t picture =
        std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    void* room = std::malloc(picture * (metafile ? 3 : 2));
    std::free(room);
    return room != nullptr;
}

// One reference owned by the caller; null when the bytes do not decode whole
// at width x height.
GdkPixbuf* Decode(const std::uint8_t* bytes, std::size_t size, int width, int height,
                  DecodeFailure& failure) {
    failure = DecodeFailure::Corrupt;
    const bool metafile = pixbuf::IsPlaceableMetafile(bytes, size);
    if (!metafile && pixbuf::IsBareMetafile(bytes, size)) {
        return nullptr;
    }
    if (!MemoryForDecode(width, height, metafile)) {
        failure = DecodeFailure::OutOfMemory;
        return nullptr;
    }
    // Bytes without a file name are typed by their content first, which for
    // an X bitmap's C text is no picture's: its loader is named instead.
    GdkPixbufLoader* loader = PictureFormatName(bytes, size) == "xbm"
                                  ? gdk_pixbuf_loader_new_with_type("xbm", nullptr)
                                  : gdk_pixbuf_loader_new();
    if (loader == nullptr) return nullptr;
    RasterDecode raster{width, height, false, {}};
    raster.rowsDrawn.assign(static_cast<std::size_t>(height), false);
    if (metafile) {
        // Set before any byte arrives: the metafile is rasterised at this size.
        gdk_pixbuf_loader_set_size(loader, width, height);
    } else {
        g_signal_connect(loader, "size-prepared", G_CALLBACK(OnRasterSizePrepared), &raster);
        g_signal_connect(loader, "area-updated", G_CALLBACK(OnAreaUpdated), &raster);
    }
    bool written = false;
    bool closed = false;
    {
        std::optional<pixbuf::QuietOutput> quiet;
        if (metafile) quiet.emplace();
        written = gdk_pixbuf_loader_write(loader, bytes, size, nullptr);
        closed = gdk_pixbuf_loader_close(loader, nullptr);
    }
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    const bool whole = metafile || (raster.sizeSeen &&
                                    (!ReportsTruncationAsSuccess(loader) || AllRowsDrawn(raster)));
    if (pixbuf != nullptr && whole) {
        g_object_ref(pixbuf);
    } else {
        pixbuf = nullptr;
    }
    g_object_unref(loader);
    return pixbuf;
}

// Over the black of an empty picture; the same rounding as a blend over any
// background, whose term for black is 0.
std::uint8_t OverBlack(unsigned colour, unsigned alpha) {
    return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

void LayOverBlack(const guchar* source, int channels, std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, source += channels, row += 4) {
        if (channels == 3) {
            row[0] = source[0];
            row[1] = source[1];
            row[2] = source[2];
        } else {
            const unsigned alpha = source[3];
            row[0] = OverBlack(source[0], alpha);
            row[1] = OverBlack(source[1], alpha);
            row[2] = OverBlack(source[2], alpha);
        }
        row[3] = 255;
    }
}

}  // namespace

std::uint8_t* DecodePicturePixels(const std::uint8_t* bytes, std::size_t size, int width,
                                  int height, DecodeFailure& failure) {
    failure = DecodeFailure::Corrupt;
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    GdkPixbuf* source = Decode(bytes, size, width, height, failure);
    if (source == nullptr) {
        return nullptr;
    }
    // A metafile loader may not honour the size asked; the picture is then
    // brought to it.
    if (gdk_pixbuf_get_width(source) != width || gdk_pixbuf_get_height(source) != height) {
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, width, height, GDK_INTERP_BILINEAR);
        g_object_unref(source);
        if (scaled == nullptr) {
            failure = DecodeFailure::OutOfMemory;
            return nullptr;
        }
        source = scaled;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    auto* pixels =
        static_cast<std::uint8_t*>(std::malloc(rowBytes * static_cast<std::size_t>(height)));
    if (pixels != nullptr) {
        const int channels = gdk_pixbuf_get_n_channels(source);
        const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(source));
        const guchar* sourcePixels = gdk_pixbuf_read_pixels(source);
        // Rows on every core; each row's pixels are its own.
        tbb::parallel_for(tbb::blocked_range<int>(0, height, kRowGrain),
                          [&](const tbb::blocked_range<int>& rows) {
                              for (int y = rows.begin(); y < rows.end(); ++y) {
                                  LayOverBlack(
                                      sourcePixels + stride * static_cast<std::size_t>(y), channels,
                                      pixels + rowBytes * static_cast<std::size_t>(y), width);
                              }
                          });
    }
    g_object_unref(source);
    failure = pixels != nullptr ? DecodeFailure::None : DecodeFailure::OutOfMemory;
    return pixels;
}

}  // namespace platform
