/*
 * Decides from an indexed BMP's headers whether its palette and rows must be moved, and rebuilds
 * the file in memory if so. BmpRelayoutOf checks the sizes, depth, compression and offsets before
 * it returns a layout. LayOutBmp copies by that layout without checking it again, so it must get
 * the very bytes and size the layout was made from.
 */
#include "picture/bmp_layout.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kCoreHeader = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

// Put together byte by byte, so neither the alignment of at nor the machine's byte order matters.
std::uint32_t Read16(const std::uint8_t* at) { return at[0] | (std::uint32_t{at[1]} << 8); }

std::uint32_t Read32(const std::uint8_t* at) {
    return at[0] | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

void Write32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The Windows headers the decoder takes, from BITMAPINFOHEADER to V5.
bool IsInfoHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

std::optional<BmpRelayout> BmpRelayoutOf(const std::uint8_t* bytes, std::size_t size) {
    // The four bytes past the file header hold the next header's size; that header's full length
    // is tested once the size is known.
    if (size < kFileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const std::uint32_t headerSize = Read32(bytes + 14);
    const bool core = headerSize == kCoreHeader;
    if (!core && !IsInfoHeader(headerSize)) return std::nullopt;
    if (size < kFileHeader + headerSize) return std::nullopt;
    const std::uint8_t* header = bytes + kFileHeader;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kUncompressed;
    std::uint64_t entries = 0;
    if (core) {
        width = Read16(header + 4);
        height = Read16(header + 6);
        bits = Read16(header + 10);
    } else {
        const auto signedWidth = static_cast<std::int32_t>(Read32(header + 4));
        // Negative: the rows run from the top.
        const auto signedHeight =
            static_cast<std::int64_t>(static_cast<std::int32_t>(Read32(header + 8)));
        if (signedWidth <= 0) return std::nullopt;
        width = static_cast<std::uint64_t>(signedWidth);
        // Negated in 64 bits, since the opposite of -2147483648 does not fit in 32.
        height = static_cast<std::uint64_t>(signedHeight < 0 ? -signedHeight : signedHeight);
        bits = Read16(header + 14);
        compression = Read32(header + 16);
        entries = Read32(header + 32);
    }
    if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
    const std::uint64_t most = std::uint64_t{1} << bits;
    // Zero, which an OS/2 header leaves here too, means a full palette: 256 entries at 8 bits, 16
    // at 4.
    if (entries == 0) entries = most;
    if (width == 0 || height == 0 || entries > most) return std::nullopt;
    const bool rle = (compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4);
    if (compression != kUncompressed && !rle) return std::nullopt;

    BmpRelayout layout;
    layout.paletteAt = kFileHeader + headerSize;
    layout.pixelsAt = Read32(bytes + 10);
    layout.paletteBytes = static_cast<std::size_t>(entries * (core ? 3 : 4));
    // Keeps the subtraction below from wrapping and leaves at least one byte of rows.
    if (layout.pixelsAt < layout.paletteAt || layout.pixelsAt >= size) return std::nullopt;
    const std::size_t present = layout.pixelsAt - layout.paletteAt;
    if (present == layout.paletteBytes) return std::nullopt;
    // For a palette of 1024 bytes, rows 1000 bytes after its start keep 1000 and leave 24 to fill;
    // rows 1100 bytes after it keep 1024 and the gap of 76 is dropped.
    layout.paletteKept = std::min(present, layout.paletteBytes);
    // Run-length rows have no fixed length, so only uncompressed ones can be measured.
    if (!rle) {
        // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 is 2 words,
        // so 8 bytes.
        const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
        if ((size - layout.pixelsAt) / rowBytes < height) return std::nullopt;
    }
    return layout;
}

bool LayOutBmp(const std::uint8_t* bytes, std::size_t size, const BmpRelayout& layout,
               HeapArray<std::uint8_t>& laid) {
    const std::size_t rows = size - layout.pixelsAt;
    const std::size_t total = layout.paletteAt + layout.paletteBytes + rows;
    if (!laid.Allocate(total)) return false;
    std::uint8_t* out = laid.data();
    // The headers and the kept palette lie together at the start of the file, so one copy takes
    // both.
    std::memcpy(out, bytes, layout.paletteAt + layout.paletteKept);
    std::memset(out + layout.paletteAt + layout.paletteKept, 0,
                layout.paletteBytes - layout.paletteKept);
    std::memcpy(out + layout.paletteAt + layout.paletteBytes, bytes + layout.pixelsAt, rows);
    // The file size field is a 32-bit one; the decoder does not read it.
    Write32(out + 2, static_cast<std::uint32_t>(total));
    Write32(out + 10, static_cast<std::uint32_t>(layout.paletteAt + layout.paletteBytes));
    return true;
}
