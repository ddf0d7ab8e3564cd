// What every simplified mesh promises, checked against the dense grid: the
// simplification tests' shared fixtures and checks.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "terrain/terrain_document.h"

namespace simplify_test {

// A map owned by the test, from a function of the pixel.
struct OwnedMap {
    BrightnessMap map;
    template <typename Level>
    OwnedMap(std::int32_t width, std::int32_t height, Level level) {
        if (!map.values.Allocate(static_cast<std::size_t>(width) * height)) std::abort();
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                map.values[static_cast<std::size_t>(y) * width + x] = level(x, y);
        map.width = width;
        map.height = height;
    }
};

// Rough ground: a few waves and a hash of the pixel, so that every part of
// the square needs points.
double Rough(std::int32_t x, std::int32_t y);

struct GridCoordinate {
    std::int64_t x, z;
};

GridCoordinate CoordinateOf(const TerrainMesh& mesh, std::int32_t divisionsZ, std::int32_t point);

// Everything a simplified mesh promises beside its error: points that are
// the dense grid's own, triangles that turn as the grid's and tile the
// square (every inner edge shared once each way, the square's edges once),
// and the outline running along those edges clockwise from the first corner.
void ExpectTilesTheSquare(const TerrainMesh& simple, const TerrainMesh& dense,
                          std::int32_t divisionsX, std::int32_t divisionsZ);

// The largest distance between the simplified surface and a dense grid
// point, by the triangle that holds it; a failure for a point in none.
double LargestError(const TerrainMesh& simple, const TerrainMesh& dense, std::int32_t divisionsZ);

}  // namespace simplify_test
