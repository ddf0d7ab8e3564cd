// A map of levels read a window at a time, so that work on a map larger than
// memory holds only the windows in flight.
#pragma once

#include <cstdint>

#include "terrain/work_result.h"

// A window of a map, in its samples from the top-left corner.
struct HeightWindow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class HeightSource {
public:
    virtual ~HeightSource() = default;

    // The map's size in samples; each side may pass what one BrightnessMap
    // holds.
    virtual std::int64_t Width() const = 0;
    virtual std::int64_t Height() const = 0;

    // Fills levels (window.width x window.height, rows from the top) with the
    // window's levels, 0 the map's lowest valid sample and 1 its highest, as
    // BrightnessMap::values holds them, and holes, when not null, with 1 where
    // a sample is a hole (its level then 0) and 0 elsewhere. window lies inside
    // the map. May be called from several threads at once. Returns Done;
    // NoMemory; Refused when the samples could not be read (a damaged file).
    virtual WorkResult ReadWindow(const HeightWindow& window, double* levels,
                                  std::uint8_t* holes) const = 0;
};
