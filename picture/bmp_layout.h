// The palette and pixel rows of an indexed BMP, laid out again where the
// decoder reads them: it takes the palette as one block of 2^bits entries
// (or the count the header gives) and the rows right after it, whatever the
// file header's offset to the pixels says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "terrain/heap_array.h"

struct BmpRelayout {
    std::size_t paletteAt = 0;     // the palette's first byte, after the headers
    std::size_t paletteKept = 0;   // palette bytes kept from the file
    std::size_t paletteBytes = 0;  // palette bytes the decoder reads: the kept ones, then zeros
    std::size_t pixelsAt = 0;      // the pixel rows' first byte in the file
};

// How an indexed BMP (1, 4 or 8 bits, a Windows or an OS/2 header) must be
// laid out again: when its pixel rows start after a gap past the palette,
// or when its palette is shorter than the decoder reads. None when the bytes
// can go to the decoder as they are: no such BMP, a palette that ends where
// the rows start, a header that makes no sense, or uncompressed rows that
// the file does not hold in full from their offset (cut short: the decoder
// refuses it as it is).
std::optional<BmpRelayout> BmpRelayoutOf(const std::uint8_t* bytes, std::size_t size);

// bytes laid out as layout says into laid: the headers, paletteBytes of
// palette, the rows, and the file header's size and offset fields set to
// match. Returns false, laid empty, when memory runs out.
bool LayOutBmp(const std::uint8_t* bytes, std::size_t size, const BmpRelayout& layout,
               HeapArray<std::uint8_t>& laid);
