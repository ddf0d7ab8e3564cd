#include "terrain/terrain_proportions.h"

#include <algorithm>
#include <cmath>

#include "terrain/terrain_document.h"

TerrainExtent ProportionalExtent(double width, double height) {
    if (!(width > 0.0 && height > 0.0 && std::isfinite(width) && std::isfinite(height))) return {};
    const double longer = std::max(width, height);
    return {50.0 * width / longer, 50.0 * height / longer};
}

double TrueScaleHeight(double relief, double groundWidth, double groundHeight,
                       double exaggeration) {
    const double longer = std::max(groundWidth, groundHeight);
    if (!(longer > 0.0)) return 0.0;
    return relief * 100.0 / longer * exaggeration;
}

TerrainExtent PictureExtent(const PictureImage& picture, bool keepAspect) {
    if (!keepAspect) return {};
    if (picture.georeferenced) return ProportionalExtent(picture.groundWidth, picture.groundHeight);
    return ProportionalExtent(picture.pixelWidth, picture.pixelHeight);
}
