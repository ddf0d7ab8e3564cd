/*
 * Converts between ground metres, pixels and print millimetres, all through the longer side; a
 * ground or size that cannot be used gives a square or 0 instead of a division by zero.
 */
#include "terrain/terrain_proportions.h"

#include <algorithm>
#include <cmath>

#include "terrain/terrain_document.h"

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

double GroundLonger(const PictureImage& picture) {
    return picture.georeferenced ? std::max(picture.groundWidth, picture.groundHeight) : 0.0;
}

}  // namespace

TerrainExtent ProportionalExtent(double width, double height, double longer) {
    const double half = longer / 2.0;
    // Negated as a whole so that NaN, which fails every comparison, also gives the square.
    if (!(width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height)))
        return {half, half};
    const double side = std::max(width, height);
    return {half * width / side, half * height / side};
}

// 500 metres of relief over ground 10,000 metres long, on a footprint of 100, stand 500 * 100 /
// 10,000 = 5 millimetres high.
double TrueScaleHeight(double relief, double groundWidth, double groundHeight, double footprint) {
    const double longer = std::max(groundWidth, groundHeight);
    if (!(longer > 0.0)) return 0.0;
    return relief * footprint / longer;
}

TerrainExtent PictureExtent(const PictureImage& picture, bool keepAspect, double printSize) {
    // Zero sides make ProportionalExtent fall back to the square.
    if (!keepAspect) return ProportionalExtent(0.0, 0.0, printSize);
    if (picture.georeferenced)
        return ProportionalExtent(picture.groundWidth, picture.groundHeight, printSize);
    return ProportionalExtent(picture.pixelWidth, picture.pixelHeight, printSize);
}

double MapScale(const PictureImage& picture, double printSize) {
    const double ground = GroundLonger(picture);
    if (!(ground > 0.0 && printSize > 0.0)) return 0.0;
    return ground * kMillimetresPerMetre / printSize;
}

// MapScale's inverse: 10,000 metres at 1:100,000 print 100 millimetres long.
double PrintSizeAtScale(const PictureImage& picture, double scale) {
    const double ground = GroundLonger(picture);
    if (!(ground > 0.0 && scale > 0.0)) return 0.0;
    return ground * kMillimetresPerMetre / scale;
}
