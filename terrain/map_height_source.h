// A map of levels held in memory, read as a HeightSource: what the tiled
// simplification reads a picture's or a loaded model's levels through.
#pragma once

#include "terrain/height_source.h"
#include "terrain/terrain_document.h"

class MapHeightSource : public HeightSource {
public:
    // map must outlive the source and stay unchanged while it is read.
    explicit MapHeightSource(const BrightnessMap& map) : map_(map) {}

    std::int64_t Width() const override { return map_.width; }
    std::int64_t Height() const override { return map_.height; }
    // Copies the window's values, and its holes (0 where the map has none).
    // Always Done.
    WorkResult ReadWindow(const HeightWindow& window, double* levels,
                          std::uint8_t* holes) const override;

private:
    const BrightnessMap& map_;
};
