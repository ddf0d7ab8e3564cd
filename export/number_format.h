// The number formats of the exported files, independent of the process
// locale: %d of a 32-bit integer and %f (six decimals) of a float widened to
// double, byte for byte what printf gives in the "C" locale. Inline, as the
// writers spend most of their time here.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Longest text FormatFixed writes: a sign, the 39 digits of FLT_MAX, the
// point and six decimals.
constexpr std::size_t kMaxFixedLength = 48;
// Longest text FormatInteger writes: "-2147483648".
constexpr std::size_t kMaxIntegerLength = 11;
// Both may write bytes after the end of their text, up to those lengths from
// where the text starts; what follows overwrites them.

namespace number_format_detail {

// "0000" to "9999", each as four bytes read lowest first.
struct DigitQuads {
    std::uint32_t text[10000];
};

constexpr DigitQuads MakeDigitQuads() {
    DigitQuads quads{};
    for (std::uint32_t i = 0; i < 10000; ++i) {
        quads.text[i] = ('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 |
                        ('0' + i % 10) << 24;
    }
    return quads;
}

inline constexpr DigitQuads kQuads = MakeDigitQuads();

// The 8 digits of value (below 10^8), leading zeros included, as bytes read
// lowest first.
inline std::uint64_t EightDigitBytes(std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    return kQuads.text[high] | std::uint64_t{kQuads.text[value - high * 10000]} << 32;
}

// Writes 8 bytes: those of digits from the first that is not '0' (the last
// one at least); returns the end of the number.
inline char* StoreWithoutLeadingZeros(char* out, std::uint64_t digits) {
    const int zeros = std::min(std::countr_zero(digits - 0x3030303030303030u) / 8, 7);
    const std::uint64_t shifted = digits >> (8 * zeros);
    std::memcpy(out, &shifted, 8);
    return out + (8 - zeros);
}

inline char* FormatUnsigned32(char* out, std::uint32_t value) {
    if (value < 100000000) [[likely]] {
        return StoreWithoutLeadingZeros(out, EightDigitBytes(value));
    }
    const std::uint32_t top = value / 100000000;  // 1 to 42
    out = StoreWithoutLeadingZeros(out, EightDigitBytes(top));
    const std::uint64_t rest = EightDigitBytes(value - top * 100000000);
    std::memcpy(out, &rest, 8);
    return out + 8;
}

// Floats of 2^23 and more, infinity and nan: the library's exact conversion.
char* FormatFixedExactly(char* out, float value);

}  // namespace number_format_detail

// Writes value at out; returns the end of the text.
inline char* FormatInteger(char* out, std::int32_t value) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    return number_format_detail::FormatUnsigned32(out, magnitude);
}

// Writes value as %f would at out: six decimals, rounded half to even on the
// exact binary value, no exponent, "-0.000000" for a negative zero; returns
// the end of the text.
inline char* FormatFixed(char* out, float value) {
    using namespace number_format_detail;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t exponentBits = (bits >> 23) & 0xff;
    // Coordinates and normals lie far below 2^23; larger values, infinity
    // and nan take the exact conversion, and the tiniest round to 0.
    if (exponentBits >= 150 || exponentBits < 87) [[unlikely]] {
        if (exponentBits >= 150) {
            return FormatFixedExactly(out, value);
        }
        std::memcpy(out, "-0.000000", 9);
        const std::uint32_t negative = bits >> 31;
        std::memmove(out, out + 1 - negative, 8 + negative);
        return out + 8 + negative;
    }
    // value = mantissa / 2^shift exactly, shift from 1 to 63.
    const std::uint64_t mantissa = (bits & 0x7fffff) | 0x800000;
    const unsigned shift = 150 - exponentBits;
    // The value in millionths, rounded half to even as printf rounds, without
    // a branch: add just under a half, and one more when the quotient is odd.
    const std::uint64_t scaled = mantissa * 1000000;  // below 2^44
    const std::uint64_t millionths =
        (scaled + ((std::uint64_t{1} << (shift - 1)) - 1) + ((scaled >> shift) & 1)) >> shift;
    // A minus sign for every negative value, zero included, without a branch.
    *out = '-';
    out += bits >> 31;
    if (millionths < 100000000) [[likely]] {
        // Below 100: all eight digits at once, the two of the whole part (or
        // its one) and then the six decimals.
        const std::uint64_t digits = EightDigitBytes(static_cast<std::uint32_t>(millionths));
        const unsigned single = millionths < 10000000 ? 1 : 0;
        const std::uint64_t whole = digits >> (8 * single);
        std::memcpy(out, &whole, 2);
        out += 2 - single;
        *out = '.';
        const std::uint64_t decimals = digits >> 16;
        std::memcpy(out + 1, &decimals, 8);
        return out + 7;
    }
    const auto whole = static_cast<std::uint32_t>(millionths / 1000000);
    out = FormatUnsigned32(out, whole);
    *out = '.';
    const std::uint64_t decimals =
        EightDigitBytes(static_cast<std::uint32_t>(millionths - std::uint64_t{whole} * 1000000)) >>
        16;
    std::memcpy(out + 1, &decimals, 8);
    return out + 7;
}

// Three coordinates as "x y z", each as FormatFixed writes it.
inline char* FormatFixedTriple(char* out, float x, float y, float z) {
    out = FormatFixed(out, x);
    *out++ = ' ';
    out = FormatFixed(out, y);
    *out++ = ' ';
    return FormatFixed(out, z);
}
