#include "platform/pixbuf/placeable_metafile.h"

#include "platform/picture_loader.h"

namespace platform::pixbuf {

namespace {

constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kMetafileHeaderSize = 18;

std::uint16_t Word(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::int16_t SignedWord(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::int16_t>(Word(bytes, offset));
}

}  // namespace

int IsPlaceableMetafile(const std::uint8_t* bytes, std::size_t size) {
    return size >= kPlaceableHeaderSize + kMetafileHeaderSize && bytes[0] == 0xD7 &&
           bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A;
}

int IsBareMetafile(const std::uint8_t* bytes, std::size_t size) {
    // Type 1 (memory) or 2 (disk), header of 9 words.
    return size >= kMetafileHeaderSize && (Word(bytes, 0) == 1 || Word(bytes, 0) == 2) &&
           Word(bytes, 2) == 9;
}

int ReadPlaceableMetafileExtent(const std::uint8_t* bytes, std::size_t size,
                                std::int32_t& himetricWidth, std::int32_t& himetricHeight) {
    if (!IsPlaceableMetafile(bytes, size)) {
        return 0;
    }
    const int left = SignedWord(bytes, 6);
    const int top = SignedWord(bytes, 8);
    const int right = SignedWord(bytes, 10);
    const int bottom = SignedWord(bytes, 12);
    const int unitsPerInch = Word(bytes, 14);
    if (unitsPerInch == 0 || right <= left || bottom <= top) {
        return 0;
    }
    himetricWidth = MulDiv(right - left, 2540, unitsPerInch);
    himetricHeight = MulDiv(bottom - top, 2540, unitsPerInch);
    return 1;
}

}  // namespace platform::pixbuf
