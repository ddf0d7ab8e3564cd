/*
 * Cuts a rectangle out of a loaded picture and makes it a picture of its own. CropPicture checks
 * the rectangle, copies the rows of pixels, levels and holes, and narrows the ground size and
 * footprint in proportion. For an elevation model, Renormalise then stretches the levels over the
 * crop's own range, and the grey pixels are made again from them.
 */
#include "picture/picture_crop.h"

#include <algorithm>
#include <cstring>

#include "terrain/elevation_levels.h"

namespace {

// Copies the window's rows of an array of `size` elements a pixel.
template <typename T>
bool CropRows(const HeapArray<T>& from, std::int32_t fromWidth, const PictureCrop& crop,
              std::size_t size, HeapArray<T>& to) {
    // In elements, not bytes: 4 a pixel for the colours, 1 for levels and holes. Only the copy
    // multiplies by sizeof(T).
    const auto rowLength = static_cast<std::size_t>(crop.width) * size;
    if (!to.Allocate(rowLength * static_cast<std::size_t>(crop.height))) return false;
    for (std::int32_t y = 0; y < crop.height; ++y) {
        const std::size_t offset =
            (static_cast<std::size_t>(crop.y + y) * fromWidth + crop.x) * size;
        std::memcpy(to.data() + rowLength * y, from.data() + offset, rowLength * sizeof(T));
    }
    return true;
}

// The window's levels from its own lowest to highest valid one, and its
// heights; false when none is valid.
bool Renormalise(const PictureImage& whole, PictureImage& cropped) {
    // Levels run from 0 to 1 over the whole model's range, so the crop's heights follow from them.
    // In a model from 100 to 300, a crop with levels 0.25 to 0.75 gets the range 150 to 250, and
    // its level 0.5 stays 0.5.
    BrightnessMap& map = cropped.brightness;
    const std::size_t count = map.values.size();
    const auto valid = [&](std::size_t i) { return map.holes.empty() || map.holes[i] == 0; };
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    // Holes are passed over, as the value they hold is no height and would widen the range.
    for (std::size_t i = 0; i < count; ++i) {
        if (!valid(i)) continue;
        low = any ? std::min(low, map.values[i]) : map.values[i];
        high = any ? std::max(high, map.values[i]) : map.values[i];
        any = true;
    }
    if (!any) return false;
    const double span = high - low;
    for (std::size_t i = 0; i < count; ++i) {
        // A flat crop has no span to divide by, so its levels are all 0, as are those of holes.
        map.values[i] = valid(i) && span > 0.0 ? (map.values[i] - low) / span : 0.0;
    }
    const double heights = whole.highest - whole.lowest;
    cropped.lowest = whole.lowest + low * heights;
    cropped.highest = whole.lowest + high * heights;
    return true;
}

// The crop's share of footprint, which covers width x height pixels.
PictureFootprint NarrowedFootprint(const PictureFootprint& footprint, const PictureCrop& crop,
                                   int width, int height) {
    // Starts as a copy, so that what is not reassigned, such as the pixel size and rotation terms
    // of the transform, carries over.
    PictureFootprint narrowed = footprint;
    const double across = footprint.right - footprint.left;
    const double down = footprint.bottom - footprint.top;
    // With edges 0 and 1 over 100 pixels, a crop of 50 from column 20 covers 0.2 to 0.7.
    narrowed.left = footprint.left + across * crop.x / width;
    narrowed.right = footprint.left + across * (crop.x + crop.width) / width;
    narrowed.top = footprint.top + down * crop.y / height;
    narrowed.bottom = footprint.top + down * (crop.y + crop.height) / height;
    const double* t = footprint.transform;
    // Only the origin moves, to the crop's corner; t[2] and t[4] make it right for a rotated grid
    // too.
    narrowed.transform[0] = t[0] + crop.x * t[1] + crop.y * t[2];
    narrowed.transform[3] = t[3] + crop.x * t[4] + crop.y * t[5];
    return narrowed;
}

bool AnyHole(const HeapArray<std::uint8_t>& holes) {
    return std::any_of(holes.begin(), holes.end(), [](std::uint8_t hole) { return hole != 0; });
}

}  // namespace

// The crop's size is subtracted from the side, not added to the offset, so that a huge offset
// cannot overflow.
bool CropInside(const PictureCrop& crop, int width, int height) {
    return crop.width > 0 && crop.height > 0 && crop.x >= 0 && crop.y >= 0 &&
           crop.x <= width - crop.width && crop.y <= height - crop.height;
}

// whole and cropped must be two objects, since cropped is emptied first. The result is built aside
// and moved at the end, which leaves cropped empty on refusal or lack of memory.
WorkResult CropPicture(const PictureImage& whole, const PictureCrop& crop, PictureImage& cropped) {
    cropped = PictureImage{};
    if (!CropInside(crop, whole.pixelWidth, whole.pixelHeight)) return WorkResult::Refused;
    PictureImage made;
    made.pixelWidth = static_cast<std::int16_t>(crop.width);
    made.pixelHeight = static_cast<std::int16_t>(crop.height);
    made.elevation = whole.elevation;
    made.georeferenced = whole.georeferenced;
    made.lowest = whole.lowest;
    made.highest = whole.highest;
    // CropInside has passed, so the sides divided by are above zero.
    made.groundWidth = whole.groundWidth * crop.width / whole.pixelWidth;
    made.groundHeight = whole.groundHeight * crop.height / whole.pixelHeight;
    made.footprint = NarrowedFootprint(whole.footprint, crop, whole.pixelWidth, whole.pixelHeight);
    if (!whole.pixels.empty() && !CropRows(whole.pixels, whole.pixelWidth, crop, 4, made.pixels)) {
        return WorkResult::NoMemory;
    }
    const BrightnessMap& map = whole.brightness;
    if (!map.values.empty()) {
        made.brightness.width = crop.width;
        made.brightness.height = crop.height;
        // The crop is applied to the map in pixel coordinates, so the map must have the picture's
        // size.
        if (!CropRows(map.values, map.width, crop, 1, made.brightness.values)) {
            return WorkResult::NoMemory;
        }
        if (!map.holes.empty()) {
            if (!CropRows(map.holes, map.width, crop, 1, made.brightness.holes)) {
                return WorkResult::NoMemory;
            }
            // Holes elsewhere in the whole map do not concern a crop that has none.
            if (!AnyHole(made.brightness.holes)) made.brightness.holes.Reset();
        }
        if (whole.elevation) {
            // A crop of holes alone is refused. The holes must be cropped before this, as they
            // tell which levels count.
            if (!Renormalise(whole, made)) return WorkResult::Refused;
            // A model's pixels are its levels in grey.
            if (!made.pixels.empty()) {
                LevelsToGreyPixels(made.brightness.values.data(), made.brightness.values.size(),
                                   made.pixels.data());
            }
        }
    }
    cropped = std::move(made);
    return WorkResult::Done;
}
