#include "terrain/brightness_map.h"

#include <cstdlib>
#include <new>

int ComputeBrightnessMap(PictureImage& image, const std::uint8_t* buffer) {
    // A picture without pixels gets a map without values; the mesh build
    // refuses it, having nothing to sample.
    const std::int32_t count = image.pixelWidth <= 0 || image.pixelHeight <= 0
                                   ? 0
                                   : std::int32_t{image.pixelWidth} * std::int32_t{image.pixelHeight};
    // Every rebuild from the same picture makes a map of the same size: its
    // memory is reused, already mapped in.
    if (image.brightness != nullptr && image.brightness->count != count) {
        FreeBrightnessMap(image);
    }
    if (image.brightness == nullptr) {
        auto* map = new (std::nothrow) BrightnessMap;
        if (map == nullptr) {
            return 0;
        }
        if (count > 0) {
            map->values = static_cast<double*>(std::malloc(sizeof(double) * static_cast<std::size_t>(count)));
            if (map->values == nullptr) {
                delete map;
                return 0;
            }
        }
        map->count = count;
        image.brightness = map;
    }
    double* const values = image.brightness->values;
    // Every sum of three bytes is one of 766 values: looking its quotient up
    // gives the very same doubles as dividing, at the speed of the memory.
    double quotient[766];
    for (int sum = 0; sum < 766; ++sum) {
        quotient[sum] = sum / 765.0;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = buffer + 4 * static_cast<std::size_t>(i);
        values[i] = quotient[pixel[0] + pixel[1] + pixel[2]];
    }
    return 1;
}

double SampleBrightness(const PictureImage& image, std::int32_t column, std::int32_t row) {
    return image.brightness->values[column + image.pixelWidth * (image.pixelHeight - row - 1)];
}

void FreeBrightnessMap(PictureImage& image) {
    if (image.brightness != nullptr) {
        std::free(image.brightness->values);
        delete image.brightness;
        image.brightness = nullptr;
    }
}
