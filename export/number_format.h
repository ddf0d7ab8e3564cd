// The number formats of the exported files, independent of the process
// locale: %d of a 32-bit integer and %f (six decimals) of a float widened to
// double, byte for byte what printf gives in the "C" locale. Inline, as the
// writers spend most of their time here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Longest text FormatFixed writes: a sign, the 39 digits of FLT_MAX, the
// point and six decimals.
constexpr std::size_t kMaxFixedLength = 48;
// Longest text FormatInteger writes: "-2147483648".
constexpr std::size_t kMaxIntegerLength = 11;

namespace number_format_detail {

inline constexpr char kPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Floats whose millionths do not fit in 64 bits, infinity and nan.
char* FormatFixedExactly(char* out, float value);

inline void CopyPair(char* out, std::uint64_t value) {
    std::memcpy(out, kPairs + 2 * value, 2);
}

// 1 to 4 digits of value (below 10000), no leading zeros.
inline char* FormatBelow10000(char* out, std::uint32_t value) {
    if (value < 100) {
        if (value < 10) {
            *out = static_cast<char>('0' + value);
            return out + 1;
        }
        CopyPair(out, value);
        return out + 2;
    }
    if (value < 1000) {
        *out = static_cast<char>('0' + value / 100);
        CopyPair(out + 1, value % 100);
        return out + 3;
    }
    CopyPair(out, value / 100);
    CopyPair(out + 2, value % 100);
    return out + 4;
}

// Exactly 8 digits of value (below 10^8), leading zeros included.
inline char* Format8Digits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000, low = value % 10000;
    CopyPair(out, high / 100);
    CopyPair(out + 2, high % 100);
    CopyPair(out + 4, low / 100);
    CopyPair(out + 6, low % 100);
    return out + 8;
}

inline char* FormatUnsigned32(char* out, std::uint32_t value) {
    if (value < 10000) {
        return FormatBelow10000(out, value);
    }
    if (value < 100000000) {
        out = FormatBelow10000(out, value / 10000);
        const std::uint32_t low = value % 10000;
        CopyPair(out, low / 100);
        CopyPair(out + 2, low % 100);
        return out + 4;
    }
    out = FormatBelow10000(out, value / 100000000);
    return Format8Digits(out, value % 100000000);
}

inline char* FormatUnsigned(char* out, std::uint64_t value) {
    if (value <= 0xffffffffu) {
        return FormatUnsigned32(out, static_cast<std::uint32_t>(value));
    }
    // Up to 20 digits: the leading ones, then eight and eight.
    const std::uint64_t top = value / 100000000;
    out = FormatUnsigned(out, top);
    return Format8Digits(out, static_cast<std::uint32_t>(value - top * 100000000));
}

}  // namespace number_format_detail

// Writes value at out, no terminator; returns the end of the text.
inline char* FormatInteger(char* out, std::int32_t value) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    return number_format_detail::FormatUnsigned32(out, magnitude);
}

// Writes value as %f would at out, no terminator: six decimals, rounded half
// to even on the exact binary value, no exponent, "-0.000000" for a negative
// zero; returns the end of the text.
inline char* FormatFixed(char* out, float value) {
    using namespace number_format_detail;
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t exponentBits = (bits >> 23) & 0xff;
    // Coordinates and normals lie far below 2^23; larger values, infinity
    // and nan take the library's exact conversion, and the tiniest round to 0.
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
    auto whole = static_cast<std::uint32_t>(mantissa >> shift);
    // The fraction in millionths, rounded half to even as printf rounds
    // (whole millions are even), without a branch: add just under a half, and
    // one more when the quotient is odd.
    const std::uint64_t scaled = (mantissa & ((std::uint64_t{1} << shift) - 1)) * 1000000;
    auto decimals = static_cast<std::uint32_t>(
        (scaled + ((std::uint64_t{1} << (shift - 1)) - 1) + ((scaled >> shift) & 1)) >> shift);
    if (decimals == 1000000) {
        whole += 1;
        decimals = 0;
    }
    // A minus sign for every negative value, zero included, without a branch.
    *out = '-';
    out += bits >> 31;
    if (whole < 100) [[likely]] {
        // Both digits of the pair, starting one later for a single digit; the
        // byte after a single digit is overwritten by the point.
        const std::uint32_t single = whole < 10 ? 1 : 0;
        std::memcpy(out, kPairs + 2 * whole + single, 2);
        out += 2 - single;
    } else {
        out = FormatUnsigned32(out, whole);
    }
    *out = '.';
    // Three pairs of digits from one product: decimals / 10^4 as a fixed-point
    // number with 32 fraction bits, rounded up; each further pair is the
    // fraction times 100. The error never reaches a digit for decimals below
    // 10^6 (checked for all of them).
    std::uint64_t digits = std::uint64_t{decimals} * 429497;
    CopyPair(out + 1, digits >> 32);
    digits = (digits & 0xffffffff) * 100;
    CopyPair(out + 3, digits >> 32);
    digits = (digits & 0xffffffff) * 100;
    CopyPair(out + 5, digits >> 32);
    return out + 7;
}
