// What a terrain is made from: the settings the window's panel and the
// converter's options give, with the program's fresh-start defaults, and the
// bounds on what may reach the build.
#pragma once

#include <cstdint>

struct TerrainSettings {
    double maxHeight = 10.0;
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    std::int32_t quadMode = 0;
    // 1: the terrain keeps the picture's or the ground's proportions instead
    // of covering the whole square.
    std::int32_t keepAspect = 0;
    // 1: one grid cell per pixel, whatever divisionsX and divisionsZ say; the
    // build sets them to the picture's.
    std::int32_t fullResolution = 0;
    // The simplified mesh's largest vertical error, a fraction of maxHeight,
    // and its most triangles; both 0 for the dense grid.
    double maxError = 0.0;
    std::int64_t maxTriangles = 0;
    // The printable solids' thickness under the lowest point, model units.
    double baseThickness = 2.0;
};

// Bounds on what may reach the mesh build; the settings panel and the
// converter refuse anything outside them. 4096 x 4096 cells already take
// about 1 GB of points, faces and normals.
constexpr std::int32_t kMaxDivisions = 4096;
// A simplified mesh keeps only a few of its grid's points, so its grid may be
// larger, memory allowing.
constexpr std::int32_t kMaxSimplifiedDivisions = 16384;

// True when a division count may reach the dense build, or with simplified the
// simplified one.
bool DivisionsAccepted(std::int32_t divisions, bool simplified = false);

// The error bound runs from 0 (none) to kMaxError of the height.
constexpr double kMaxError = 1.0;
bool ErrorAccepted(double maxError);
// True when a height is finite and lifts no point beyond the range of a float.
bool HeightAccepted(double maxHeight);

// The solids' base thickness runs from 0 to kMaxBase.
constexpr double kMaxBase = 1000.0;
bool BaseAccepted(double base);
