/*
 * Converts the floats that the inline formatter hands over, through std::to_chars with six fixed
 * decimals.
 */
#include "export/number_format.h"

#include <charconv>

namespace number_format_detail {

char* FormatFixedExactly(char* out, float value) {
    return std::to_chars(out, out + kMaxFixedLength, static_cast<double>(value),
                         std::chars_format::fixed, 6)
        .ptr;
}

}  // namespace number_format_detail
