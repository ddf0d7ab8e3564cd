#include "terrain/terrain_settings.h"

#include <cfloat>
#include <cmath>

bool DivisionsAccepted(std::int32_t divisions, bool simplified) {
    return divisions >= 0 && divisions <= (simplified ? kMaxSimplifiedDivisions : kMaxDivisions);
}

bool ErrorAccepted(double maxError) { return maxError >= 0.0 && maxError <= kMaxError; }

bool HeightAccepted(double maxHeight) {
    return std::isfinite(maxHeight) && std::fabs(maxHeight) <= FLT_MAX;
}

bool BaseAccepted(double base) { return base >= 0.0 && base <= kMaxBase; }
