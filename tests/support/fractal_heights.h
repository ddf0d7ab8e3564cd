// Rough heights for the tests and the benches, from 0 to 1, computed a
// sample at a time.
#pragma once

#include <cstdint>

namespace test_support {

// Value noise over a lattice, octave after octave from cells of coarsestCell samples, each finer
// one at 0.65 of the amplitude (rough ground), down to cells of finestCell samples: any sample
// computed alone, so that any window can be read.
inline double Fractal(std::int64_t x, std::int64_t y, std::int64_t finestCell = 2,
                      std::int64_t coarsestCell = 2048) {
    const auto hash = [](std::int64_t i, std::int64_t j, int octave) {
        std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
                          static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^
                          static_cast<std::uint64_t>(octave) * 0x165667B19E3779F9ull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
    };
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    std::int64_t cell = coarsestCell;
    for (int octave = 0; cell >= finestCell; ++octave, cell /= 2, amplitude *= 0.65) {
        const std::int64_t i = x / cell, j = y / cell;
        const double u = static_cast<double>(x % cell) / cell,
                     v = static_cast<double>(y % cell) / cell;
        const double su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
        const double top = hash(i, j, octave) * (1 - su) + hash(i + 1, j, octave) * su;
        const double bottom = hash(i, j + 1, octave) * (1 - su) + hash(i + 1, j + 1, octave) * su;
        sum += amplitude * (top * (1 - sv) + bottom * sv);
        total += amplitude;
    }
    return sum / total;
}

}  // namespace test_support
