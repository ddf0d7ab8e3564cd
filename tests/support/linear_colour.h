// glTF's linear vertex colours read back as the sRGB bytes they stand for.
#pragma once

#include <cmath>
#include <cstdint>

namespace test_support {

// The sRGB byte of a linear channel in normalized 16 bits.
inline std::uint8_t SrgbOfLinear(std::uint16_t value) {
    const double l = value / 65535.0;
    const double s = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(s * 255.0));
}

}  // namespace test_support
