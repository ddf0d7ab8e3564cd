// GdkPixbuf chooses a loader by matching its signatures against the first
// bytes; doing the same here names the format without handing the bytes to a
// loader, some of which (SVG, ICNS) decode everything before telling a size.
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <algorithm>
#include <cstring>

#include "platform/picture_loader.h"

namespace platform {

namespace {

// What the loader looks at to choose a module.
constexpr std::size_t kSniffedBytes = 1024;

// A pattern's mask: ' ' (or none) the byte must equal the prefix's, '!' must
// differ, 'x' anything, 'z' zero, 'n' not zero. A leading '*' lets the rest
// start anywhere in the sniffed bytes.
bool MatchesAt(const GdkPixbufModulePattern& pattern, const std::uint8_t* bytes, std::size_t size,
               std::size_t from, std::size_t first) {
    const std::size_t length = std::strlen(pattern.prefix);
    const std::size_t maskLength = pattern.mask != nullptr ? std::strlen(pattern.mask) : 0;
    for (std::size_t i = first; i < length; ++i) {
        const std::size_t at = from + i - first;
        if (at >= size) return false;
        const char mask = i < maskLength ? pattern.mask[i] : ' ';
        const auto want = static_cast<std::uint8_t>(pattern.prefix[i]);
        const bool ok = mask == 'x'   ? true
                        : mask == 'z' ? bytes[at] == 0
                        : mask == 'n' ? bytes[at] != 0
                        : mask == '!' ? bytes[at] != want
                                      : bytes[at] == want;
        if (!ok) return false;
    }
    return true;
}

bool Matches(const GdkPixbufModulePattern& pattern, const std::uint8_t* bytes, std::size_t size) {
    if (pattern.mask == nullptr || pattern.mask[0] != '*') {
        return MatchesAt(pattern, bytes, size, 0, 0);
    }
    for (std::size_t from = 0; from < size; ++from) {
        if (MatchesAt(pattern, bytes, size, from, 1)) return true;
    }
    return false;
}

}  // namespace

std::string PictureFormatName(const std::uint8_t* bytes, std::size_t size) {
    size = std::min(size, kSniffedBytes);
    std::string best;
    int bestRelevance = 0;
    GSList* formats = gdk_pixbuf_get_formats();
    for (GSList* item = formats; item != nullptr; item = item->next) {
        const auto* format = static_cast<const GdkPixbufFormat*>(item->data);
        if (format->disabled || format->signature == nullptr) continue;
        for (const GdkPixbufModulePattern* p = format->signature; p->prefix != nullptr; ++p) {
            if (!Matches(*p, bytes, size)) continue;
            if (p->relevance > bestRelevance) {
                bestRelevance = p->relevance;
                best = format->name;
            }
            break;
        }
    }
    g_slist_free(formats);
    return best;
}

}  // namespace platform
