#include "export/number_format.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* FormatUnsigned(char* out, std::uint64_t value) {
    char digits[20];
    char* start = digits + sizeof digits;
    while (value >= 100) {
        start -= 2;
        std::memcpy(start, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        start -= 2;
        std::memcpy(start, kPairs + 2 * value, 2);
    } else {
        *--start = static_cast<char>('0' + value);
    }
    const std::size_t length = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

}  // namespace

char* FormatInteger(char* out, std::int32_t value) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    }
    return FormatUnsigned(out, magnitude);
}

char* FormatFixed(char* out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t exponentBits = (bits >> 23) & 0xff;
    const std::uint64_t fraction = bits & 0x7fffff;
    // value = mantissa * 2^exponent exactly.
    const std::uint64_t mantissa = exponentBits == 0 ? fraction : fraction | 0x800000;
    const int exponent = exponentBits == 0 ? -149 : static_cast<int>(exponentBits) - 150;
    // Whole numbers past 2^44 overflow the millionths below, as do infinity
    // and nan: the library's exact conversion takes those.
    if (exponentBits == 0xff || exponent > 20) {
        return std::to_chars(out, out + kMaxFixedLength, static_cast<double>(value),
                             std::chars_format::fixed, 6)
            .ptr;
    }
    // The value in millionths, rounded half to even as printf rounds.
    std::uint64_t millionths;
    if (exponent >= 0) {
        millionths = (mantissa << exponent) * 1000000;
    } else {
        const int shift = -exponent;
        const std::uint64_t scaled = mantissa * 1000000;  // below 2^44
        if (shift >= 64) {
            millionths = 0;
        } else {
            millionths = scaled >> shift;
            const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (millionths & 1) != 0)) {
                ++millionths;
            }
        }
    }
    if ((bits >> 31) != 0) {
        *out++ = '-';
    }
    out = FormatUnsigned(out, millionths / 1000000);
    const auto decimals = static_cast<std::uint32_t>(millionths % 1000000);
    *out++ = '.';
    std::memcpy(out, kPairs + 2 * (decimals / 10000), 2);
    std::memcpy(out + 2, kPairs + 2 * (decimals / 100 % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (decimals % 100), 2);
    return out + 6;
}
