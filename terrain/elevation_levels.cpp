/*
 * Heights become levels in two parallel passes: a reduction finds the range of the valid samples,
 * then a second loop rewrites each sample in place with the scale made from that range. The second
 * pass must wait for the first, since one extreme anywhere in the map shifts every level. 16-bit
 * rows need no such range: they are divided by the fixed full scale 65535, in one loop on the
 * calling thread.
 */
#include "terrain/elevation_levels.h"

#include <tbb/parallel_reduce.h>

#include <cmath>

#include "terrain/parallel_ranges.h"

namespace {

// Samples one thread takes at the least.
constexpr std::int64_t kSampleGrain = std::int64_t{1} << 15;

// The range of the samples before joined with the one of those after: on a
// tie the earlier sample stays, as a walk in order keeps it (0.0 and -0.0).
ElevationRange Joined(const ElevationRange& before, const ElevationRange& after) {
    // An empty range holds 0.0 at both ends, which is no sample: merged with heights of 200 to 900
    // it would pull the lowest to 0.
    if (before.validCount == 0) return after;
    if (after.validCount == 0) return before;
    ElevationRange range = before;
    if (after.lowest < range.lowest) range.lowest = after.lowest;
    if (after.highest > range.highest) range.highest = after.highest;
    range.validCount += after.validCount;
    return range;
}

}  // namespace

ElevationRange HeightsToLevels(double* values, std::size_t count, bool hasNodata, double nodata) {
    const auto valid = [=](double v) { return std::isfinite(v) && !(hasNodata && v == nodata); };
    const ElevationRange range = tbb::parallel_reduce(
        tbb::blocked_range<std::size_t>(0, count, kSampleGrain), ElevationRange{},
        [&](const tbb::blocked_range<std::size_t>& part, ElevationRange before) {
            ElevationRange range;
            for (std::size_t i = part.begin(); i < part.end(); ++i) {
                const double v = values[i];
                if (!valid(v)) continue;
                // The first valid sample sets both ends; otherwise heights all below zero would
                // keep 0.0 as their highest.
                if (range.validCount == 0 || v < range.lowest) range.lowest = v;
                if (range.validCount == 0 || v > range.highest) range.highest = v;
                ++range.validCount;
            }
            // The reduction may pass in a range already gathered from earlier samples, so
            // returning this part's alone would lose them.
            return Joined(before, range);
        },
        Joined);
    const LevelScale scale = LevelScaleOf(range, hasNodata, nodata);
    ForEachRange(static_cast<std::int64_t>(count), kSampleGrain,
                 [&](std::int64_t begin, std::int64_t end) {
                     for (std::int64_t i = begin; i < end; ++i)
                         values[i] = LevelOfHeight(scale, values[i]);
                 });
    // Still in the units of the heights, though values now holds levels.
    return range;
}

LevelScale LevelScaleOf(const ElevationRange& range, bool hasNodata, double nodata) {
    LevelScale scale;
    scale.hasNodata = hasNodata;
    scale.nodata = nodata;
    // Heights of both signs near the double's limits (1e308 and -1e308)
    // span more than a double holds: their halves never do, and give the
    // same levels within a rounding.
    scale.scale = std::isfinite(range.highest - range.lowest) ? 1.0 : 0.5;
    // For -1e308 to 1e308 the scale is 0.5, lowest -5e307 and span 1e308, so height 0 gets level
    // 0.5. With no valid sample the span is 0, which LevelOfHeight turns into level 0.
    scale.lowest = range.lowest * scale.scale;
    scale.span = range.highest * scale.scale - scale.lowest;
    return scale;
}

void Picture16RowLevels(const std::uint16_t* samples, std::int32_t width, int bandCount,
                        int colourBands, int alphaBand, double* levels, std::uint8_t* pixels) {
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint16_t* pixel = samples + static_cast<std::size_t>(x) * bandCount;
        const double opacity = alphaBand >= 0 ? pixel[alphaBand] / 65535.0 : 1.0;
        double sum = 0.0;
        std::uint8_t* out = pixels + 4 * static_cast<std::size_t>(x);
        for (int c = 0; c < 3; ++c) {
            // Grey repeats its one sample in all three channels, but the sum takes it once.
            const std::uint16_t sample = pixel[colourBands == 3 ? c : 0];
            if (c < colourBands) sum += sample;
            // 257 is 65535 / 255: an opaque sample of 32896 gives 128.
            out[c] = static_cast<std::uint8_t>(std::lround(sample * opacity / 257.0));
        }
        out[3] = 255;
        levels[x] = sum / (colourBands * 65535.0) * opacity;
    }
}

void LevelsToGreyPixels(const double* levels, std::size_t count, std::uint8_t* pixels) {
    ForEachRange(
        static_cast<std::int64_t>(count), kSampleGrain, [=](std::int64_t begin, std::int64_t end) {
            for (std::int64_t i = begin; i < end; ++i) {
                // Levels must lie within 0 to 1, as 1.01 would round to 258 and wrap to 2; 0.5
                // gives 127.5, rounded up to 128.
                const auto grey = static_cast<std::uint8_t>(std::lround(levels[i] * 255.0));
                pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = grey;
                pixels[4 * i + 3] = 255;
            }
        });
}
