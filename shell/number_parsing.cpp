#include "shell/number_parsing.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c, int base) {
    if (c >= '0' && c <= '9') return true;
    if (base != 16) return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars leaves the value alone on overflow and underflow alike; which
// one happened follows from the sign of the number's order of magnitude:
// significant digits before the point, or leading zeros after it, plus the
// exponent (bits for hexadecimal, so digits count four each).
bool Overflows(const char* first, const char* last, int base) {
    const int digitWeight = base == 16 ? 4 : 1;
    const char exponentMark = base == 16 ? 'p' : 'e';
    long long magnitude = 0;
    const char* p = first;
    bool significant = false;
    for (; p < last && IsDigit(*p, base); ++p) {
        if (*p != '0') significant = true;
        if (significant) magnitude += digitWeight;
    }
    if (p < last && *p == '.') {
        for (++p; p < last && IsDigit(*p, base); ++p) {
            if (significant) continue;
            if (*p != '0')
                significant = true;
            else
                magnitude -= digitWeight;
        }
    }
    if (p < last && (*p | 0x20) == exponentMark) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
        long long exponent = 0;
        for (; p < last && *p >= '0' && *p <= '9'; ++p) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

// The unsigned number at first; false when none starts there.
bool ParseMagnitude(const char* first, const char* last, double& value) {
    // from_chars would take a sign of its own, strtod takes one sign only.
    if (first == last || *first == '-' || *first == '+') return false;
    if (last - first >= 3 && first[0] == '0' && (first[1] | 0x20) == 'x' &&
        (IsDigit(first[2], 16) ||
         (first[2] == '.' && last - first >= 4 && IsDigit(first[3], 16)))) {
        auto [end, error] = std::from_chars(first + 2, last, value, std::chars_format::hex);
        if (error == std::errc::result_out_of_range) {
            value = Overflows(first + 2, end, 16) ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return true;
    }
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        value = Overflows(first, end, 10) ? std::numeric_limits<double>::infinity() : 0.0;
        return true;
    }
    return error == std::errc();
}

}  // namespace

double LocaleFreeAtof(const char* text) {
    const char* last = text + std::strlen(text);
    const char* p = text;
    while (p < last && IsBlank(*p))
        ++p;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
    double magnitude = 0.0;
    if (!ParseMagnitude(p, last, magnitude)) return 0.0;
    return negative ? -magnitude : magnitude;
}

int LocaleFreeAtoi(const char* text) {
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}
