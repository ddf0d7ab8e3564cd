// Uncompressed BMP files written by the tests: pixels given from the top
// left, stored bottom-up as the format wants.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace test_support {

struct Rgba {
    std::uint8_t red, green, blue, alpha = 255;
};

inline Rgba Grey(std::uint8_t level) { return {level, level, level}; }

// Colour of pixel (x, y), counted from the top left.
using PixelFunction = std::function<Rgba(int x, int y)>;

// bitsPerPixel 24 (blue, green, red; rows padded to 4 bytes; alpha dropped)
// or 32 (blue, green, red, alpha). Throws std::invalid_argument otherwise.
std::vector<std::uint8_t> MakeBmp(int width, int height, const PixelFunction& pixel,
                                  int bitsPerPixel = 24);
// pixels: width x height, rows from the top.
std::vector<std::uint8_t> MakeBmp(int width, int height, const std::vector<Rgba>& pixels,
                                  int bitsPerPixel = 24);

// A 24-bit header claiming width x height followed by only pixelBytes bytes
// of zeros: a picture too large to write whose header still reads.
std::vector<std::uint8_t> MakeBmpHeaderOnly(int width, int height, std::size_t pixelBytes = 64);

// An uncompressed 8-bit BMP of width x height whose pixel (x, y), counted
// from the top left, is palette[index(x, y)]. Its palette holds exactly
// palette.size() entries (at most 256), 4 bytes each and that count in the
// header; with os2, BITMAPCOREHEADER's 12 bytes and 3-byte entries, and no
// count (the bit depth allows 256). gap bytes lie between the palette and
// the rows, which the file header's offset points at.
struct IndexedBmp {
    int width = 1;
    int height = 1;
    std::vector<Rgba> palette;
    std::function<int(int x, int y)> index;
    bool os2 = false;
    std::size_t gap = 0;
};
std::vector<std::uint8_t> MakeIndexedBmp(const IndexedBmp& bmp);

// MakeBmp written to path; throws std::runtime_error when it cannot be.
void WriteBmp(const std::filesystem::path& path, int width, int height, const PixelFunction& pixel,
              int bitsPerPixel = 24);
void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::vector<Rgba>& pixels, int bitsPerPixel = 24);

// Any bytes to path; throws std::runtime_error when they cannot be written.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
