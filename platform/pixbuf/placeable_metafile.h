// Windows metafiles with a placeable header: the header alone gives their
// size, which GdkPixbuf's WMF loader does not report before decoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::pixbuf {

// 1 when bytes start with a placeable metafile header.
int IsPlaceableMetafile(const std::uint8_t* bytes, std::size_t size);

// 1 when bytes start with the header of a metafile that has no placeable
// header, and so no size of its own.
int IsBareMetafile(const std::uint8_t* bytes, std::size_t size);

// The extent in HIMETRIC of the header's bounding box; 1, or 0 when the
// header gives no area (no units per inch, an empty or inverted box).
int ReadPlaceableMetafileExtent(const std::uint8_t* bytes, std::size_t size,
                                std::int32_t& himetricWidth, std::int32_t& himetricHeight);

}  // namespace platform::pixbuf
