// What a terrain is made from: the settings the window's panel and the
// converter's options give, with the program's fresh-start defaults, and the
// bounds on what may reach the build.
#pragma once

#include <cstdint>
#include <limits>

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

    // The print: the footprint's longer side in millimetres (model units),
    // and the relief multiplied by exaggeration.
    double printSize = 100.0;
    double exaggeration = 1.0;
    // The levels shaped before meshing: a Gaussian of smoothing pixels, 1 -
    // level when invert, levels below waterLevel lifted to it.
    double smoothing = 0.0;
    std::int32_t invert = 0;
    double waterLevel = 0.0;
    // A model's holes (nodata): at the lowest level, filled from their
    // edges, or their cells cut out.
    std::int32_t nodataMode = 0;
    // The cells below this level are cut out; NaN: none.
    double cutBelow = std::numeric_limits<double>::quiet_NaN();
    // The solids cut into tilesX x tilesZ pieces that fit side by side.
    std::int32_t tilesX = 1;
    std::int32_t tilesZ = 1;
    // PLY and Wavefront written with Z up. The converter's own: it has no row
    // in the table of settings, and the window writes Y up.
    bool upZ = false;
};

enum NodataMode : std::int32_t { kNodataLowest = 0, kNodataFill = 1, kNodataCut = 2 };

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

// The print's size runs above 0 to kMaxPrintSize millimetres.
constexpr double kMaxPrintSize = 100000.0;
bool PrintSizeAccepted(double size);
// A Gaussian's width runs from 0 (none) to kMaxSmoothing pixels.
constexpr double kMaxSmoothing = 100.0;
bool SmoothingAccepted(double pixels);
// A level, 0 to 1.
bool LevelAccepted(double level);
// Tiles: 1 to kMaxTiles on each axis.
constexpr std::int32_t kMaxTiles = 1024;
bool TilesAccepted(std::int32_t tiles);
