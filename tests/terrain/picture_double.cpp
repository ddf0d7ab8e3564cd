/*
 * Paints a picture out of the table fakePixels and passes the bytes to ComputeBrightnessMap.
 * UseFakePicture sets the size and the table, which RenderPicturePixels reads later; the table and
 * the call count are globals shared by all images, so the last table set is the one painted. The
 * pixel buffer lives only for the length of one call.
 */
#include "tests/terrain/picture_double.h"

#include <algorithm>
#include <cstdlib>

#include "terrain/brightness_map.h"

std::vector<std::uint32_t> fakePixels;
int fakeRenderCalls = 0;

void UseFakePicture(PictureImage& image, int width, int height, std::vector<std::uint32_t> pixels) {
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    fakePixels = std::move(pixels);
}

std::uint32_t GreyOfSum(int sum) {
    const std::uint32_t blue = static_cast<std::uint32_t>(std::min(sum, 255));
    const std::uint32_t green = static_cast<std::uint32_t>(std::clamp(sum - 255, 0, 255));
    const std::uint32_t red = static_cast<std::uint32_t>(std::clamp(sum - 510, 0, 255));
    return red << 16 | green << 8 | blue;
}

// Rows bottom-up, bytes blue, green, red, fourth; zero where nothing is painted.
void RenderPicturePixels(PictureImage& image) {
    ++fakeRenderCalls;
    const int width = image.pixelWidth, height = image.pixelHeight;
    if (width <= 0 || height <= 0) {
        ComputeBrightnessMap(image, nullptr);
        return;
    }
    auto* buffer = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(width) * height, 4));
    if (buffer == nullptr) {
        FreeBrightnessMap(image);
        return;
    }
    const std::size_t painted = std::min(fakePixels.size(), static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < painted; ++i) {
        const std::size_t row = i / width, column = i % width;
        // The table starts at the top row, the buffer at the bottom one: in a picture of 3 x 2,
        // entry 0 goes to pixel 3 and entry 5 to pixel 2.
        std::uint8_t* pixel = buffer + 4 * ((height - 1 - row) * width + column);
        const std::uint32_t value = fakePixels[i];
        pixel[0] = value & 0xff;
        pixel[1] = value >> 8 & 0xff;
        pixel[2] = value >> 16 & 0xff;
        pixel[3] = value >> 24 & 0xff;
    }
    ComputeBrightnessMap(image, buffer);
    std::free(buffer);
}
