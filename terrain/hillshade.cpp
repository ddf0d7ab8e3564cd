#include "terrain/hillshade.h"

#include <cmath>
#include <numbers>

#include "terrain/parallel_ranges.h"

namespace {

struct Sun {
    double sinAltitude;
    double cosAltitudeSinAzimuth;
    double cosAltitudeCosAzimuth;
};

Sun SunAt(double azimuthDegrees, double altitudeDegrees) {
    const double azimuth = azimuthDegrees * std::numbers::pi / 180.0;
    const double altitude = altitudeDegrees * std::numbers::pi / 180.0;
    return {std::sin(altitude), std::cos(altitude) * std::sin(azimuth),
            std::cos(altitude) * std::cos(azimuth)};
}

std::uint8_t ShadeOf(const Sun& sun, double dx, double dy) {
    // dx grows eastwards, dy northwards; the sun's direction in the same axes.
    const double lit =
        (sun.sinAltitude + dx * -sun.cosAltitudeSinAzimuth + dy * -sun.cosAltitudeCosAzimuth) /
        std::sqrt(1.0 + dx * dx + dy * dy);
    const double value = lit <= 0.0 ? 1.0 : 1.0 + 254.0 * lit;
    return static_cast<std::uint8_t>(std::lround(std::fmin(value, 255.0)));
}

bool Missing(const std::uint8_t* holes, std::int32_t width, std::int32_t height, std::int32_t x,
             std::int32_t y) {
    return x < 0 || y < 0 || x >= width || y >= height ||
           (holes != nullptr && holes[x + static_cast<std::size_t>(width) * y] != 0);
}

// A neighbour's height; past the edge, the slope from the opposite side
// carried on, and a missing one the centre's.
double Neighbour(const double* heights, std::int32_t width, std::int32_t height,
                 const std::uint8_t* holes, std::int32_t x, std::int32_t y, int i, int j) {
    const auto at = [&](std::int32_t u, std::int32_t v) {
        return heights[u + static_cast<std::size_t>(width) * v];
    };
    if (!Missing(holes, width, height, x + i, y + j)) return at(x + i, y + j);
    const bool outside = x + i < 0 || y + j < 0 || x + i >= width || y + j >= height;
    if (outside && !Missing(holes, width, height, x - i, y - j)) {
        return 2.0 * at(x, y) - at(x - i, y - j);
    }
    return at(x, y);
}

}  // namespace

WorkResult ComputeHillshade(const double* heights, const std::uint8_t* holes, std::int32_t width,
                            std::int32_t height, double cellX, double cellY, std::uint8_t* shade,
                            WorkProgress* progress) {
    const Sun sun = SunAt(315.0, 45.0);
    BeginPhase(progress, "Ombrage", height);
    const bool done = ForEachRange(
        height, 16,
        [&](std::int64_t begin, std::int64_t end) {
            for (auto y = static_cast<std::int32_t>(begin); y < end; ++y) {
                for (std::int32_t x = 0; x < width; ++x) {
                    const std::size_t at = x + static_cast<std::size_t>(width) * y;
                    if (Missing(holes, width, height, x, y)) {
                        shade[at] = 0;
                        continue;
                    }
                    double w[3][3];
                    for (int j = -1; j <= 1; ++j) {
                        for (int i = -1; i <= 1; ++i) {
                            w[j + 1][i + 1] = Neighbour(heights, width, height, holes, x, y, i, j);
                        }
                    }
                    const double east = w[0][2] + 2 * w[1][2] + w[2][2];
                    const double west = w[0][0] + 2 * w[1][0] + w[2][0];
                    const double north = w[0][0] + 2 * w[0][1] + w[0][2];
                    const double south = w[2][0] + 2 * w[2][1] + w[2][2];
                    shade[at] = ShadeOf(sun, (east - west) / (8.0 * cellX),
                                        (north - south) / (8.0 * cellY));
                }
            }
        },
        progress);
    return done ? WorkResult::Done : WorkResult::Stopped;
}
