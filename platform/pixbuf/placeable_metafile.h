// Windows metafiles with a placeable header: the header alone gives their
// size, which GdkPixbuf's WMF loader does not report before decoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::pixbuf {

// True when bytes start with a placeable metafile header.
bool IsPlaceableMetafile(const std::uint8_t* bytes, std::size_t size);

// True when bytes start with the header of a metafile that has no placeable
// header, and so no size of its own.
bool IsBareMetafile(const std::uint8_t* bytes, std::size_t size);

// The pixel size of the header's bounding box at dotsPerInch. The box is
// first brought to hundredths of a millimetre and from there to pixels, each
// step rounded, so that a metafile keeps the size it has always been shown
// at. True, or false when the header gives no area (no units per inch, an empty or
// inverted box); a box smaller than half a pixel comes out as 0.
bool ReadPlaceableMetafileSize(const std::uint8_t* bytes, std::size_t size, int dotsPerInch,
                               int& width, int& height);

}  // namespace platform::pixbuf
