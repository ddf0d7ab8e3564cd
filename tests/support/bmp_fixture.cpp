/*
 * Builds BMP files byte by byte in memory and, when asked, writes them to disk. The two full
 * builders lay down the headers, any palette, then the rows from the bottom one up, each padded to
 * a multiple of 4 bytes. The table form of MakeBmp wraps its pixels in a function and calls the
 * function form, so both share one encoder, and WriteBmp passes the finished bytes to WriteBytes.
 * Those builders check their sizes before laying down a byte; the header-only one takes whatever
 * size it is given.
 */
#include "tests/support/bmp_fixture.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace test_support {

namespace {

// The file header's 14 bytes and BITMAPINFOHEADER's 40. With no palette between, it is also where
// the pixels start.
constexpr std::uint32_t kHeadersSize = 14 + 40;

// Low byte first, as BMP stores its integers, whatever the byte order of the machine: 0x1234
// becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, which keeps the whole number little-endian: 0x00010036 becomes 36 00 01
// 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: one 24-bit pixel is 3
// bytes, 3 + 3 = 6, stored as 4. The depth must be a whole number of bytes, since it is divided by
// 8 first.
std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel / 8) + 3) &
           ~std::size_t{3};
}

// File header and BITMAPINFOHEADER, no palette, uncompressed, 72 dpi.
// imageBytes 0 leaves the pixel data's size unsaid, as BI_RGB allows.
std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, std::uint32_t pixelBytes,
                                  std::uint32_t imageBytes) {
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, kHeadersSize + pixelBytes);
    Put32(out, 0);
    Put32(out, kHeadersSize);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height tells the reader that the rows run from the bottom up, so the builders
    // must store them that way.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bitsPerPixel));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    return out;
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(int width, int height, const PixelFunction& pixel,
                                  int bitsPerPixel) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw std::invalid_argument("MakeBmp: " + std::to_string(bitsPerPixel) + " bits a pixel");
    }
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("MakeBmp: no pixels");
    }
    const std::size_t rowBytes = RowBytes(width, bitsPerPixel);
    const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> out = Headers(width, height, bitsPerPixel, pixelBytes, pixelBytes);
    // Only the storage order is reversed: pixel still receives y counted from the top. With a
    // height of 2, the first row stored is y = 1.
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            out.insert(out.end(), {c.blue, c.green, c.red});
            if (bitsPerPixel == 32) {
                out.push_back(c.alpha);
            }
        }
        // Fills the row up to its padded length. At 32 bits this adds nothing, as 4 bytes a pixel
        // is already a multiple of 4.
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

std::vector<std::uint8_t> MakeIndexedBmp(const IndexedBmp& bmp) {
    // An index is one byte, hence 256 colours at most, and the os2 header keeps each side in 16
    // bits, hence 65535.
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.palette.empty() || bmp.palette.size() > 256 ||
        (bmp.os2 && (bmp.width > 0xFFFF || bmp.height > 0xFFFF))) {
        throw std::invalid_argument("MakeIndexedBmp: no such picture");
    }
    const std::uint32_t headerBytes = bmp.os2 ? 12 : 40;
    const std::uint32_t entryBytes = bmp.os2 ? 3 : 4;
    const auto colours = static_cast<std::uint32_t>(bmp.palette.size());
    const std::size_t rowBytes = RowBytes(bmp.width, 8);
    const auto pixelBytes =
        static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(bmp.height));
    // Two colours without a gap put the rows at 14 + 40 + 2 x 4 = 62, or with os2 at 14 + 12 + 2 x
    // 3 = 32.
    const auto offset =
        static_cast<std::uint32_t>(14 + headerBytes + colours * entryBytes + bmp.gap);
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, offset + pixelBytes);
    Put32(out, 0);
    Put32(out, offset);
    // The header's own size comes first because a reader tells the two layouts apart by it.
    Put32(out, headerBytes);
    if (bmp.os2) {
        Put16(out, static_cast<unsigned>(bmp.width));
        Put16(out, static_cast<unsigned>(bmp.height));
        Put16(out, 1);
        Put16(out, 8);
    } else {
        Put32(out, static_cast<std::uint32_t>(bmp.width));
        Put32(out, static_cast<std::uint32_t>(bmp.height));
        Put16(out, 1);
        Put16(out, 8);
        Put32(out, 0);  // BI_RGB
        Put32(out, pixelBytes);
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, colours);
        Put32(out, 0);
    }
    // Entries are stored blue first, and the fourth byte is a reserved 0, so the alpha of a
    // palette colour is not kept.
    for (const Rgba& c : bmp.palette) {
        out.insert(out.end(), {c.blue, c.green, c.red});
        if (!bmp.os2) out.push_back(0);
    }
    // Bytes no decoder should take for pixels or colours.
    out.resize(out.size() + bmp.gap, 0xA5);
    for (int y = bmp.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < bmp.width; ++x)
            out.push_back(static_cast<std::uint8_t>(bmp.index(x, y)));
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

std::vector<std::uint8_t> MakeBmp(int width, int height, const std::vector<Rgba>& pixels,
                                  int bitsPerPixel) {
    // The signs are tested before the casts: as unsigned numbers, -2 x -2 would wrap round to 4
    // and match a table of four pixels.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("MakeBmp: pixels do not match " + std::to_string(width) +
                                    " x " + std::to_string(height));
    }
    // The lambda can hold pixels by reference because it is called only before MakeBmp returns. In
    // a picture 3 wide, (1, 2) reads entry 2 x 3 + 1 = 7.
    return MakeBmp(
        width, height,
        [&pixels, width](int x, int y) {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)];
        },
        bitsPerPixel);
}

std::vector<std::uint8_t> MakeBmpHeaderOnly(int width, int height, std::size_t pixelBytes) {
    std::vector<std::uint8_t> out =
        Headers(width, height, 24, static_cast<std::uint32_t>(pixelBytes), 0);
    out.resize(out.size() + pixelBytes, 0);
    return out;
}

void WriteBmp(const std::filesystem::path& path, int width, int height, const PixelFunction& pixel,
              int bitsPerPixel) {
    WriteBytes(path, MakeBmp(width, height, pixel, bitsPerPixel));
}

void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::vector<Rgba>& pixels, int bitsPerPixel) {
    WriteBytes(path, MakeBmp(width, height, pixels, bitsPerPixel));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the single test below catches a failed open, a
    // failed write and a disk that fills at the last moment.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace test_support
