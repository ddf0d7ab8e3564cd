/*
 * Paints a map's levels as an image of four bytes per sample, from a colour ramp, a hillshade or
 * both multiplied together. The shade, when the mode needs one, is computed first from real
 * heights; the ramp is then resolved once against the map's range, and the samples are coloured in
 * parallel, each on its own.
 */
#include "terrain/map_colours.h"

#include "terrain/hillshade.h"
#include "terrain/parallel_ranges.h"

WorkResult ComputeMapColours(const BrightnessMap& map, ColourMode mode, const ColourRamp& ramp,
                             const MapHeights& heights, HeapArray<std::uint8_t>& image,
                             WorkProgress* progress) {
    image.Reset();
    if (mode == ColourMode::Picture || map.values.empty()) return WorkResult::Refused;
    const std::size_t count = map.values.size();
    const double range = heights.highest - heights.lowest;
    const bool holes = !map.holes.empty();
    HeapArray<std::uint8_t> shade;
    if (mode != ColourMode::Height) {
        HeapArray<double> levels;
        if (!levels.Allocate(count) || !shade.Allocate(count)) return WorkResult::NoMemory;
        // Slopes need heights in the cells' unit, not levels: from 200 to 1000, level 0.25 becomes
        // 400.
        for (std::size_t i = 0; i < count; ++i)
            levels[i] = heights.lowest + map.values[i] * range;
        const WorkResult shaded =
            ComputeHillshade(levels.data(), holes ? map.holes.data() : nullptr, map.width,
                             map.height, heights.cellX, heights.cellY, shade.data(), progress);
        if (shaded != WorkResult::Done) return shaded;
    }
    if (!image.Allocate(count * 4)) return WorkResult::NoMemory;
    const ResolvedRamp resolved = ResolveRamp(ramp, heights.lowest, heights.highest);
    BeginPhase(progress, "Couleurs", static_cast<std::int64_t>(count));
    const bool done = ForEachRange(
        static_cast<std::int64_t>(count), 1 << 16,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t at = begin; at < end; ++at) {
                const bool hole = holes && map.holes[at] != 0;
                // White stays in Shade mode, where the product below then gives the shade itself
                // as a grey.
                RampColour colour{255, 255, 255, 255};
                if (mode != ColourMode::Shade) {
                    colour = hole ? resolved.nodata
                                  : RampColourAt(resolved, heights.lowest + map.values[at] * range);
                }
                // 255 leaves the ramp's colour unchanged; shade is not allocated in Height mode.
                const int light = mode == ColourMode::Height ? 255 : shade[at];
                // Rounded as the points' colours are, so that both show the same.
                std::uint8_t* out = image.data() + 4 * at;
                // Adding 127 rounds to the nearest: 200 under light 130 is 101.96 and gives 102,
                // where plain division would give 101.
                out[0] = static_cast<std::uint8_t>((colour.red * light + 127) / 255);
                out[1] = static_cast<std::uint8_t>((colour.green * light + 127) / 255);
                out[2] = static_cast<std::uint8_t>((colour.blue * light + 127) / 255);
                out[3] = 255;
            }
        },
        progress);
    // A stop leaves some pixels unwritten, so the image is dropped.
    if (!done) {
        image.Reset();
        return WorkResult::Stopped;
    }
    return WorkResult::Done;
}
