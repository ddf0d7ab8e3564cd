/*
 * Range checks on settings before a build; NaN fails each of the floating-point ones, as its
 * comparisons are false.
 */
#include "terrain/terrain_settings.h"

#include <cfloat>
#include <cmath>

bool DivisionsAccepted(std::int32_t divisions, bool simplified) {
    return divisions >= 0 && divisions <= (simplified ? kMaxSimplifiedDivisions : kMaxDivisions);
}

bool ErrorAccepted(double maxError) { return maxError >= 0.0 && maxError <= kMaxError; }

// The sign is free: a negative height passes and turns the relief downwards. The FLT_MAX bound
// matters because points are stored as floats.
bool HeightAccepted(double maxHeight) {
    return std::isfinite(maxHeight) && std::fabs(maxHeight) <= FLT_MAX;
}

bool BaseAccepted(double base) { return base >= 0.0 && base <= kMaxBase; }

bool PrintSizeAccepted(double size) { return size > 0.0 && size <= kMaxPrintSize; }

bool SmoothingAccepted(double pixels) { return pixels >= 0.0 && pixels <= kMaxSmoothing; }

bool LevelAccepted(double level) { return level >= 0.0 && level <= 1.0; }

bool TilesAccepted(std::int32_t tiles) { return tiles >= 1 && tiles <= kMaxTiles; }
