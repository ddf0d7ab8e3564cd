#include "terrain/hillshade.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/translation.h"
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
    const double value = lit <= 0.0 ? 1.0 : std::fmin(1.0 + 254.0 * lit, 255.0);
    // value is at least 1: adding a half and truncating rounds it.
    return static_cast<std::uint8_t>(value + 0.5);
}

bool Missing(const std::uint8_t* holes, std::int32_t width, std::int32_t height, std::int32_t x,
             std::int32_t y) {
    return x < 0 || y < 0 || x >= width || y >= height ||
           (holes != nullptr && holes[x + static_cast<std::size_t>(width) * y] != 0);
}

struct Grid {
    const double* heights;
    const std::uint8_t* holes;
    std::int32_t width;
    std::int32_t height;

    double At(std::int32_t x, std::int32_t y) const {
        return heights[x + static_cast<std::size_t>(width) * y];
    }
    std::optional<double> Known(std::int32_t x, std::int32_t y) const {
        if (Missing(holes, width, height, x, y)) return std::nullopt;
        return At(x, y);
    }
};

// The slope from b to a carried one cell past a.
std::optional<double> Carried(std::optional<double> a, std::optional<double> b) {
    if (!a || !b) return std::nullopt;
    return 2.0 * *a - *b;
}

// The neighbour (x + i, y + j) of a centre on the border or near a hole, as
// gdaldem's -compute_edges takes it: past the first or last row, the
// column's slope carried on; past the first or last column, the row's, but
// on the first and last rows the centre's column again; a missing one, or
// one carried from a missing one, the centre's height.
double BorderNeighbour(const Grid& grid, std::int32_t x, std::int32_t y, int i, int j) {
    const std::int32_t u = x + i, v = y + j;
    std::optional<double> value;
    if (v < 0 || v >= grid.height) {
        const std::int32_t column = std::clamp(u, 0, grid.width - 1);
        value = Carried(grid.Known(column, y), grid.Known(column, y - j));
    } else if (u >= 0 && u < grid.width) {
        value = grid.Known(u, v);
    } else if (y == 0 || y == grid.height - 1) {
        value = grid.Known(x, v);
    } else {
        value = Carried(grid.Known(x, v), grid.Known(x - i, v));
    }
    return value.value_or(grid.At(x, y));
}

// Whether the centre's eight neighbours are all inside and known.
bool Surrounded(const Grid& grid, std::int32_t x, std::int32_t y) {
    if (x == 0 || y == 0 || x + 1 >= grid.width || y + 1 >= grid.height) return false;
    if (grid.holes == nullptr) return true;
    for (int j = -1; j <= 1; ++j) {
        const std::uint8_t* row =
            grid.holes + (x - 1) + static_cast<std::size_t>(grid.width) * (y + j);
        if ((row[0] | row[1] | row[2]) != 0) return false;
    }
    return true;
}

// The shade of (x, y) from its window w, rows from the north.
std::uint8_t ShadeOfWindow(const Sun& sun, const double (&w)[3][3], double toEast, double toNorth) {
    const double east = w[0][2] + 2 * w[1][2] + w[2][2];
    const double west = w[0][0] + 2 * w[1][0] + w[2][0];
    const double north = w[0][0] + 2 * w[0][1] + w[0][2];
    const double south = w[2][0] + 2 * w[2][1] + w[2][2];
    return ShadeOf(sun, (east - west) * toEast, (north - south) * toNorth);
}

// One row's shades, x from first to last, each centre known and surrounded
// by known neighbours: the rows above, at and below it read straight.
void ShadeInside(const Sun& sun, const double* above, const double* row, const double* below,
                 std::int32_t first, std::int32_t last, double toEast, double toNorth,
                 std::uint8_t* shade) {
    for (std::int32_t x = first; x < last; ++x) {
        const double east = above[x + 1] + 2 * row[x + 1] + below[x + 1];
        const double west = above[x - 1] + 2 * row[x - 1] + below[x - 1];
        const double north = above[x - 1] + 2 * above[x] + above[x + 1];
        const double south = below[x - 1] + 2 * below[x] + below[x + 1];
        shade[x] = ShadeOf(sun, (east - west) * toEast, (north - south) * toNorth);
    }
}

}  // namespace

WorkResult ComputeHillshade(const double* heights, const std::uint8_t* holes, std::int32_t width,
                            std::int32_t height, double cellX, double cellY, std::uint8_t* shade,
                            WorkProgress* progress) {
    const Sun sun = SunAt(315.0, 45.0);
    const Grid grid{heights, holes, width, height};
    // Horn's differences over eight cells.
    const double toEast = 1.0 / (8.0 * cellX), toNorth = 1.0 / (8.0 * cellY);
    BeginPhase(progress, C_("phase", "Ombrage"), height);
    const bool done = ForEachRange(
        height, 16,
        [&](std::int64_t begin, std::int64_t end) {
            const auto shadeOne = [&](std::int32_t x, std::int32_t y) {
                const std::size_t at = x + static_cast<std::size_t>(width) * y;
                if (Missing(holes, width, height, x, y)) {
                    shade[at] = 0;
                    return;
                }
                double w[3][3];
                const bool surrounded = Surrounded(grid, x, y);
                for (int j = -1; j <= 1; ++j) {
                    for (int i = -1; i <= 1; ++i) {
                        w[j + 1][i + 1] =
                            surrounded ? grid.At(x + i, y + j) : BorderNeighbour(grid, x, y, i, j);
                    }
                }
                shade[at] = ShadeOfWindow(sun, w, toEast, toNorth);
            };
            for (auto y = static_cast<std::int32_t>(begin); y < end; ++y) {
                // Without holes, all but a row's two ends read straight.
                if (holes == nullptr && y > 0 && y + 1 < height && width > 2) {
                    const double* row = heights + static_cast<std::size_t>(width) * y;
                    ShadeInside(sun, row - width, row, row + width, 1, width - 1, toEast, toNorth,
                                shade + static_cast<std::size_t>(width) * y);
                    shadeOne(0, y);
                    shadeOne(width - 1, y);
                    continue;
                }
                for (std::int32_t x = 0; x < width; ++x)
                    shadeOne(x, y);
            }
        },
        progress);
    return done ? WorkResult::Done : WorkResult::Stopped;
}
