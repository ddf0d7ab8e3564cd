/*
 * Copies a window of the map row by row into arrays packed at the window's own width; nothing here
 * clips a window that leaves the map.
 */
#include "terrain/map_height_source.h"

#include <algorithm>

WorkResult MapHeightSource::ReadWindow(const HeightWindow& window, double* levels,
                                       std::uint8_t* holes) const {
    const auto width = static_cast<std::size_t>(window.width);
    for (std::int32_t row = 0; row < window.height; ++row) {
        // In a map 10 wide, row 1 of a 3-wide window at x 2, y 4 reads from 52 and writes from 3.
        const std::size_t from = static_cast<std::size_t>(window.y + row) * map_.width + window.x;
        const std::size_t to = static_cast<std::size_t>(row) * width;
        std::copy_n(map_.values.data() + from, width, levels + to);
        if (holes == nullptr) continue;
        if (map_.holes.empty()) {
            std::fill_n(holes + to, width, std::uint8_t{0});
        } else {
            std::copy_n(map_.holes.data() + from, width, holes + to);
        }
    }
    return WorkResult::Done;
}
