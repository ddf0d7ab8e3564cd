#include "picture/jpeg_layout.h"

namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Markers that stand alone, with no length after them.
bool StandsAlone(std::uint8_t marker) {
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Past a scan's entropy-coded bytes, to the 0xFF of the next marker; a byte
// stuffed after 0xFF and the restart markers belong to the scan.
std::size_t SkipScanData(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    for (; at + 1 < size; ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 && !StandsAlone(bytes[at + 1])) {
            return at;
        }
    }
    return size;
}

}  // namespace

JpegLayout ReadJpegLayout(const std::uint8_t* bytes, std::size_t size) {
    JpegLayout layout;
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return layout;
    std::size_t at = 2;
    while (at < size) {
        // The decoder skips stray bytes between segments; so does this walk.
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xFF)
            ++at;
        if (at >= size) break;
        const std::uint8_t marker = bytes[at++];
        if (marker == kEndOfImage) {
            layout.complete = true;
            break;
        }
        if (StandsAlone(marker)) continue;
        if (at + 2 > size) break;
        const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        if (length < 2) break;
        at += length;
        if (marker == kStartOfScan) {
            ++layout.scans;
            at = SkipScanData(bytes, size, at);
        }
    }
    return layout;
}
