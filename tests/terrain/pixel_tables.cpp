/*
 * Turns tables of colours into pixel bytes and brightness maps. MapOfColours runs the bytes of
 * PixelBuffer through ComputeBrightnessMap and ends the process on any result but Done, so its
 * caller has no failure to check.
 */
#include "tests/terrain/pixel_tables.h"

#include <algorithm>
#include <cstdlib>

#include "terrain/brightness_map.h"

std::vector<std::uint8_t> PixelBuffer(int width, int height,
                                      const std::vector<std::uint32_t>& colours) {
    // A negative side counts as 0 and gives an empty buffer, not a huge count.
    const std::size_t count = static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::uint8_t> pixels(4 * count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t colour = i < colours.size() ? colours[i] : 0;
        pixels[4 * i] = colour >> 16 & 0xff;
        pixels[4 * i + 1] = colour >> 8 & 0xff;
        pixels[4 * i + 2] = colour & 0xff;
        pixels[4 * i + 3] = 255;
    }
    return pixels;
}

BrightnessMap MapOfColours(int width, int height, const std::vector<std::uint32_t>& colours) {
    const std::vector<std::uint8_t> pixels = PixelBuffer(width, height, colours);
    BrightnessMap map;
    if (ComputeBrightnessMap(pixels.data(), width, height, map) != WorkResult::Done) {
        std::abort();
    }
    return map;
}

std::uint32_t GreyOfSum(int sum) {
    // Red fills first, then green, then blue, so the three add up to sum: 600 gives 255, 255 and
    // 90.
    const std::uint32_t red = static_cast<std::uint32_t>(std::min(sum, 255));
    const std::uint32_t green = static_cast<std::uint32_t>(std::clamp(sum - 255, 0, 255));
    const std::uint32_t blue = static_cast<std::uint32_t>(std::clamp(sum - 510, 0, 255));
    return red << 16 | green << 8 | blue;
}
