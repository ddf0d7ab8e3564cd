// Heights of an elevation model and 16-bit samples as the levels, 0.0 to
// 1.0, that the mesh build samples in place of a picture's brightness.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

struct ElevationRange {
    double lowest = 0.0;  // of the valid samples
    double highest = 0.0;
    std::size_t validCount = 0;
};

// Turns count heights into levels in place: (value - lowest) / (highest -
// lowest) over the valid samples (finite, and not nodata when hasNodata);
// the others, and every sample of a model with one value, lie at 0. Returns
// the range of the valid samples; validCount 0 leaves every level at 0. On
// every core the process may use, with the levels a walk in order gives.
ElevationRange HeightsToLevels(double* values, std::size_t count, bool hasNodata, double nodata);

// How HeightsToLevels turns one height into a level, for heights read a
// window at a time: the same doubles as a whole map's.
struct LevelScale {
    bool hasNodata = false;
    double nodata = 0.0;
    double scale = 1.0;
    double lowest = 0.0;
    double span = 0.0;
};

// The scale of the heights whose valid samples span range.
LevelScale LevelScaleOf(const ElevationRange& range, bool hasNodata, double nodata);

// Finite, and not nodata when the scale has one.
inline bool IsValidHeight(const LevelScale& scale, double height) {
    return std::isfinite(height) && !(scale.hasNodata && height == scale.nodata);
}

// height's level: 0 for a hole and for every height of a flat model.
inline double LevelOfHeight(const LevelScale& scale, double height) {
    return IsValidHeight(scale, height) && scale.span > 0.0
               ? (height * scale.scale - scale.lowest) / scale.span
               : 0.0;
}

// One row of a 16-bit picture: width pixels of bandCount samples side by
// side, colourBands of them (1 grey, 3 red green blue) then alpha at
// alphaBand (-1: opaque). Writes each pixel's level, the mean of its colour
// samples / 65535 times its opacity, to levels, and its 8-bit grey or colour
// laid over black to pixels (4 bytes: red, green, blue, 255).
void Picture16RowLevels(const std::uint16_t* samples, std::int32_t width, int bandCount,
                        int colourBands, int alphaBand, double* levels, std::uint8_t* pixels);

// A level drawn as a grey pixel (red, green, blue, 255), on every core.
void LevelsToGreyPixels(const double* levels, std::size_t count, std::uint8_t* pixels);
