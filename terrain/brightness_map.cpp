#include "terrain/brightness_map.h"

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"

namespace {

// Pixels one thread takes at the least: a few pages of the map.
constexpr std::int64_t kPixelGrain = std::int64_t{1} << 15;

}  // namespace

WorkResult ComputeBrightnessMap(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                BrightnessMap& map, WorkProgress* progress) {
    map = BrightnessMap{};
    // A picture without pixels gets a map without values; the mesh build
    // refuses it, having nothing to sample.
    if (width <= 0 || height <= 0) {
        return WorkResult::Done;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    BrightnessMap made;
    if (!made.values.Allocate(count)) {
        return WorkResult::NoMemory;
    }
    // Every sum of three bytes is one of 766 values: looking its quotient up
    // gives the very same doubles as dividing, at the speed of the memory.
    double quotient[766];
    for (int sum = 0; sum < 766; ++sum) {
        quotient[sum] = sum / 765.0;
    }
    double* const values = made.values.data();
    BeginPhase(progress, C_("phase", "Carte des hauteurs"), static_cast<std::int64_t>(count));
    const bool whole = ForEachRange(
        static_cast<std::int64_t>(count), kPixelGrain,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t i = begin; i < end; ++i) {
                const std::uint8_t* pixel = pixels + 4 * i;
                values[i] = quotient[pixel[0] + pixel[1] + pixel[2]];
            }
        },
        progress);
    if (!whole) return WorkResult::Stopped;
    FinishPhase(progress);
    made.width = width;
    made.height = height;
    map = std::move(made);
    return WorkResult::Done;
}

void FreeBrightnessMap(BrightnessMap& map) { map = BrightnessMap{}; }
