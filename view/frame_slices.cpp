/*
 * Sizes the next slice by target time over measured time.
 */
#include "view/frame_slices.h"

#include <algorithm>
#include <climits>

std::int32_t NextSliceParts(const FrameSlicing& how, std::int32_t parts, double took) {
    if (how.sliceMilliseconds <= 0.0 || took <= 0.0) return parts;
    const double scale = std::min(2.0, how.sliceMilliseconds / took);
    // Clamped while still a double, so the cast cannot overflow.
    return static_cast<std::int32_t>(
        std::clamp(parts * scale, 1024.0, static_cast<double>(INT32_MAX / 2)));
}
