#include "terrain/elevation_levels.h"

#include <cmath>

ElevationRange HeightsToLevels(double* values, std::size_t count, bool hasNodata, double nodata) {
    ElevationRange range;
    const auto valid = [&](double v) { return std::isfinite(v) && !(hasNodata && v == nodata); };
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        if (!valid(v)) continue;
        if (range.validCount == 0 || v < range.lowest) range.lowest = v;
        if (range.validCount == 0 || v > range.highest) range.highest = v;
        ++range.validCount;
    }
    const double span = range.highest - range.lowest;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        values[i] = valid(v) && span > 0.0 ? (v - range.lowest) / span : 0.0;
    }
    return range;
}

void Picture16RowLevels(const std::uint16_t* samples, std::int32_t width, int bandCount,
                        int colourBands, int alphaBand, double* levels, std::uint8_t* pixels) {
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint16_t* pixel = samples + static_cast<std::size_t>(x) * bandCount;
        const double opacity = alphaBand >= 0 ? pixel[alphaBand] / 65535.0 : 1.0;
        double sum = 0.0;
        std::uint8_t* out = pixels + 4 * static_cast<std::size_t>(x);
        for (int c = 0; c < 3; ++c) {
            const std::uint16_t sample = pixel[colourBands == 3 ? c : 0];
            if (c < colourBands) sum += sample;
            out[c] = static_cast<std::uint8_t>(std::lround(sample * opacity / 257.0));
        }
        out[3] = 255;
        levels[x] = sum / (colourBands * 65535.0) * opacity;
    }
}

void LevelsToGreyPixels(const double* levels, std::size_t count, std::uint8_t* pixels) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto grey = static_cast<std::uint8_t>(std::lround(levels[i] * 255.0));
        pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = grey;
        pixels[4 * i + 3] = 255;
    }
}
