#include "platform/pixbuf/placeable_metafile.h"

namespace platform::pixbuf {

namespace {

constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kMetafileHeaderSize = 18;
constexpr int kHimetricPerInch = 2540;

std::uint16_t Word(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::int16_t SignedWord(const std::uint8_t* bytes, std::size_t offset) {
    return static_cast<std::int16_t>(Word(bytes, offset));
}

// value x multiplier / divisor, rounded halves away from zero; -1 when
// divisor is 0 or the result does not fit an int.
int MulDiv(int value, int multiplier, int divisor) {
    if (divisor == 0) {
        return -1;
    }
    std::int64_t product = std::int64_t{value} * multiplier;
    std::int64_t d = divisor;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    const std::int64_t result = product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d);
    if (result > INT32_MAX || result < INT32_MIN) {
        return -1;
    }
    return static_cast<int>(result);
}

int PixelsFromUnits(int units, int unitsPerInch, int dotsPerInch) {
    const int himetric = MulDiv(units, kHimetricPerInch, unitsPerInch);
    return MulDiv(himetric, dotsPerInch, kHimetricPerInch);
}

}  // namespace

bool IsPlaceableMetafile(const std::uint8_t* bytes, std::size_t size) {
    return size >= kPlaceableHeaderSize + kMetafileHeaderSize && bytes[0] == 0xD7 &&
           bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A;
}

bool IsBareMetafile(const std::uint8_t* bytes, std::size_t size) {
    // Type 1 (memory) or 2 (disk), header of 9 words.
    return size >= kMetafileHeaderSize && (Word(bytes, 0) == 1 || Word(bytes, 0) == 2) &&
           Word(bytes, 2) == 9;
}

bool ReadPlaceableMetafileSize(const std::uint8_t* bytes, std::size_t size, int dotsPerInch,
                               int& width, int& height) {
    if (!IsPlaceableMetafile(bytes, size) || dotsPerInch <= 0) {
        return false;
    }
    const int left = SignedWord(bytes, 6);
    const int top = SignedWord(bytes, 8);
    const int right = SignedWord(bytes, 10);
    const int bottom = SignedWord(bytes, 12);
    const int unitsPerInch = Word(bytes, 14);
    if (unitsPerInch == 0 || right <= left || bottom <= top) {
        return false;
    }
    // A box of at most 65534 units cannot overflow either step below any
    // real resolution; a failed step is refused all the same.
    const int w = PixelsFromUnits(right - left, unitsPerInch, dotsPerInch);
    const int h = PixelsFromUnits(bottom - top, unitsPerInch, dotsPerInch);
    if (w < 0 || h < 0) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace platform::pixbuf
