/*
 * Computes the picture from row and column alone, with no random source, so that equal sizes give
 * equal bytes; the overload without a size keeps one picture for the life of the process.
 */
#include "bench/bench_terrain.h"

#include <cmath>

namespace bench {

std::vector<std::uint8_t> SyntheticPixels(int size) {
    std::vector<std::uint8_t> buffer(std::size_t(size) * size * 4);
    for (int top = 0; top < size; ++top) {
        const int row = size - 1 - top;
        for (int column = 0; column < size; ++column) {
            const double hill =
                0.5 + 0.25 * std::sin(column * 0.0031) + 0.25 * std::cos(row * 0.0047);
            const std::uint32_t grain = (static_cast<std::uint32_t>(row) * 2654435761u) ^
                                        (static_cast<std::uint32_t>(column) * 40503u);
            std::uint8_t* pixel =
                buffer.data() + 4 * (static_cast<std::size_t>(top) * size + column);
            // hill stays between 0 and 1, so base is at most 230 and the grain adds at most 15:
            // 245 still fits the byte without wrapping.
            const int base = static_cast<int>(hill * 230.0);
            pixel[0] = static_cast<std::uint8_t>(base + (grain & 15));
            pixel[1] = static_cast<std::uint8_t>(base + (grain >> 4 & 15));
            pixel[2] = static_cast<std::uint8_t>(base + (grain >> 8 & 15));
            pixel[3] = 0;
        }
    }
    return buffer;
}

const std::vector<std::uint8_t>& SyntheticPixels() {
    static const std::vector<std::uint8_t> pixels = SyntheticPixels(kPictureSize);
    return pixels;
}

}  // namespace bench
