#include "terrain/terrain_settings.h"

#include <cfloat>
#include <cmath>

int DivisionsAccepted(std::int32_t divisions, bool simplified) {
    return divisions >= 0 && divisions <= (simplified ? kMaxSimplifiedDivisions : kMaxDivisions);
}

int ErrorAccepted(double maxError) { return maxError >= 0.0 && maxError <= kMaxError; }

int HeightAccepted(double maxHeight) {
    return std::isfinite(maxHeight) && std::fabs(maxHeight) <= FLT_MAX;
}

int BaseAccepted(double base) { return base >= 0.0 && base <= kMaxBase; }
