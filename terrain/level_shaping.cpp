/*
 * Applies a recipe's inversion, Gaussian smoothing and water level to a copy of a map's levels.
 * ShapeLevels runs a Shaper, whose Run allocates the copy and its mask, then takes one of two
 * paths: sample by sample, or a blur along the rows followed by one along the columns. Both paths
 * end each level that is no hole's in Finished. Worker threads report a failed allocation through
 * a shared flag, which Run reads afterwards to tell NoMemory from a stop.
 */
#include "terrain/level_shaping.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/translation.h"
#include "terrain/heap_array.h"
#include "terrain/parallel_ranges.h"

namespace {

// The Gaussian stops at three standard deviations, where its weight is a
// ninetieth of a percent of the centre's: no 8-bit step survives that.
constexpr double kReach = 3.0;
// Rows a thread takes at the least, and columns gathered together so that
// the vertical pass reads whole cache lines.
constexpr std::int64_t kRowGrain = 4;
constexpr std::int32_t kColumnBlock = 16;

// weights[d] is the Gaussian's at distance d, from 0 to radius.
struct Kernel {
    HeapArray<double> weights;
    std::int32_t radius = 0;
};

bool MakeKernel(double sigma, std::int32_t longest, Kernel& kernel) {
    kernel.radius = static_cast<std::int32_t>(
        std::min<double>(std::ceil(kReach * sigma), std::max(longest - 1, 0)));
    if (!kernel.weights.Allocate(static_cast<std::size_t>(kernel.radius) + 1)) return false;
    for (std::int32_t d = 0; d <= kernel.radius; ++d)
        kernel.weights[d] = std::exp(-0.5 * (d / sigma) * (d / sigma));
    return true;
}

// The kernel's sum over line[i + d * stride] for the d that stay within
// [0, count), in one fixed order.
double Convolved(const Kernel& kernel, const double* line, std::int64_t stride, std::int32_t i,
                 std::int32_t count) {
    // Near an end the window is cut short, not mirrored: i = 1 with radius 5 reads from 0 to 6.
    // The caller makes up for the missing weight by its division.
    const std::int32_t low = std::max(i - kernel.radius, 0);
    const std::int32_t high = std::min(i + kernel.radius, count - 1);
    double sum = 0.0;
    for (std::int32_t j = low; j <= high; ++j)
        sum += kernel.weights[std::abs(j - i)] * line[j * stride];
    return sum;
}

// The weights a map without holes gives each place of a line of count: the
// kernel's sum over the part within the line.
bool EdgeWeights(const Kernel& kernel, std::int32_t count, HeapArray<double>& weights) {
    // With sigma 1 (radius 3) a place far from both ends gets about 2.506, and the first of a long
    // line about 1.753.
    if (!weights.Allocate(static_cast<std::size_t>(count))) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t low = std::max(i - kernel.radius, 0);
        const std::int32_t high = std::min(i + kernel.radius, count - 1);
        double sum = 0.0;
        for (std::int32_t j = low; j <= high; ++j)
            sum += kernel.weights[std::abs(j - i)];
        weights[i] = sum;
    }
    return true;
}

class Shaper {
public:
    Shaper(const BrightnessMap& map, const TerrainRecipe& recipe, BrightnessMap& shaped,
           WorkProgress* progress)
        : map_(map), recipe_(recipe), shaped_(shaped), progress_(progress) {}

    WorkResult Run();

private:
    // An empty mask means that the map has no holes.
    bool Hole(std::size_t i) const { return !map_.holes.empty() && map_.holes[i] != 0; }
    double Inverted(std::size_t i) const {
        return recipe_.invert ? 1.0 - map_.values[i] : map_.values[i];
    }
    // The last step of every level that is no hole's.
    double Finished(double level) const {
        // The clamp comes first, as rounding in the blur's division can leave a level a hair
        // outside 0 to 1. With a water level of 0.3, 0.1 becomes 0.3 and 0.6 stays.
        return std::max(std::clamp(level, 0.0, 1.0), recipe_.waterLevel);
    }
    bool PointWise();
    bool Smoothed();

    const BrightnessMap& map_;
    const TerrainRecipe& recipe_;
    BrightnessMap& shaped_;
    WorkProgress* progress_;
    // Atomic because several workers may set it at once. Their ranges return nothing, so this flag
    // is the only trace of a failed allocation inside one.
    std::atomic<bool> outOfMemory_{false};
};

// Each sample depends on itself alone, so rows can be shared out freely. A hole's value is copied
// as it is, neither inverted nor lifted.
bool Shaper::PointWise() {
    const std::int32_t width = map_.width;
    BeginPhase(progress_, C_("phase", "Carte des hauteurs"), map_.height);
    return ForEachRange(
        map_.height, kRowGrain,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::size_t i = static_cast<std::size_t>(begin) * width;
                 i < static_cast<std::size_t>(end) * width; ++i)
                shaped_.values[i] = Hole(i) ? map_.values[i] : Finished(Inverted(i));
        },
        progress_);
}

// Along the rows into shaped's values (the weighted sums) and weights (the
// sums of the weights, kept only when there are holes); then along the
// columns, a block of them gathered at a time, into the levels.
bool Shaper::Smoothed() {
    const std::int32_t width = map_.width;
    const std::int32_t height = map_.height;
    const bool holes = !map_.holes.empty();
    Kernel kernel;
    HeapArray<double> rowWeights, columnWeights, weights;
    // One kernel serves both directions, hence the longer side as its cap.
    if (!MakeKernel(recipe_.smoothing, std::max(width, height), kernel) ||
        !EdgeWeights(kernel, width, rowWeights) || !EdgeWeights(kernel, height, columnWeights) ||
        (holes && !weights.Allocate(shaped_.values.size()))) {
        outOfMemory_ = true;
        return false;
    }
    // Rounded up so that a narrower last block counts: a width of 100 gives 115 / 16 = 7 blocks,
    // the last of 4 columns. The phase's total is the rows of the first pass plus the blocks of
    // the second.
    const std::int64_t blocks = (width + kColumnBlock - 1) / kColumnBlock;
    BeginPhase(progress_, C_("phase", "Carte des hauteurs"), std::int64_t{height} + blocks);
    const bool rows = ForEachRange(
        height, kRowGrain,
        [&](std::int64_t begin, std::int64_t end) {
            // Allocated per range, so that no two threads write the same line buffers.
            HeapArray<double> levels, present;
            if (!levels.Allocate(static_cast<std::size_t>(width)) ||
                (holes && !present.Allocate(static_cast<std::size_t>(width)))) {
                outOfMemory_ = true;
                return;
            }
            for (std::int64_t y = begin; y < end; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * width;
                for (std::int32_t x = 0; x < width; ++x) {
                    const bool hole = Hole(row + x);
                    // A hole is 0 in both levels and present, so it adds neither to the weighted
                    // sum nor to the weight that later divides it.
                    levels[x] = hole ? 0.0 : Inverted(row + x);
                    if (holes) present[x] = hole ? 0.0 : 1.0;
                }
                for (std::int32_t x = 0; x < width; ++x) {
                    shaped_.values[row + x] = Convolved(kernel, levels.data(), 1, x, width);
                    if (holes) weights[row + x] = Convolved(kernel, present.data(), 1, x, width);
                }
            }
        },
        progress_);
    // The column pass reads the sums of every row, so it can't start after a stop, nor when a
    // range gave up for lack of memory and left its rows unwritten.
    if (!rows || outOfMemory_) return false;
    return ForEachRange(
        blocks, 1,
        [&](std::int64_t begin, std::int64_t end) {
            HeapArray<double> sums, sumWeights;
            const std::size_t gathered = static_cast<std::size_t>(height) * kColumnBlock;
            if (!sums.Allocate(gathered) || (holes && !sumWeights.Allocate(gathered))) {
                outOfMemory_ = true;
                return;
            }
            for (std::int64_t block = begin; block < end; ++block) {
                const std::int32_t x0 = static_cast<std::int32_t>(block) * kColumnBlock;
                const std::int32_t columns = std::min(kColumnBlock, width - x0);
                // The block is copied out before anything is written back, because the results
                // replace the row sums in place and each one needs the sums of rows above and
                // below. Blocks cover separate columns, so threads don't disturb each other.
                for (std::int32_t y = 0; y < height; ++y) {
                    const std::size_t row = static_cast<std::size_t>(y) * width + x0;
                    for (std::int32_t c = 0; c < columns; ++c) {
                        sums[static_cast<std::size_t>(y) * kColumnBlock + c] =
                            shaped_.values[row + c];
                        if (holes)
                            sumWeights[static_cast<std::size_t>(y) * kColumnBlock + c] =
                                weights[row + c];
                    }
                }
                for (std::int32_t y = 0; y < height; ++y) {
                    const std::size_t row = static_cast<std::size_t>(y) * width + x0;
                    for (std::int32_t c = 0; c < columns; ++c) {
                        // The row pass has overwritten this place with a sum, so the hole's value
                        // is taken again from the source map.
                        if (Hole(row + c)) {
                            shaped_.values[row + c] = map_.values[row + c];
                            continue;
                        }
                        const double sum =
                            Convolved(kernel, sums.data() + c, kColumnBlock, y, height);
                        // A sample that is no hole weighs at least its own 1.
                        const double weight = holes ? Convolved(kernel, sumWeights.data() + c,
                                                                kColumnBlock, y, height)
                                                    : rowWeights[x0 + c] * columnWeights[y];
                        // Dividing by the weight actually gathered keeps a flat area flat up to
                        // the edges and around holes: levels all at 0.4 give a sum of 0.4 x
                        // weight, hence 0.4 again. Without holes that weight is simply the row's
                        // times the column's, the kernel being separable.
                        shaped_.values[row + c] = Finished(sum / weight);
                    }
                }
            }
        },
        progress_);
}

WorkResult Shaper::Run() {
    if (map_.values.empty() || map_.width <= 0 || map_.height <= 0) return WorkResult::Refused;
    // Emptied before map_ is read, which is why the two must be different maps.
    shaped_ = BrightnessMap{};
    const std::size_t count = static_cast<std::size_t>(map_.width) * map_.height;
    if (!shaped_.values.Allocate(count) ||
        (!map_.holes.empty() && !shaped_.holes.Assign(map_.holes.data(), count))) {
        shaped_ = BrightnessMap{};
        return WorkResult::NoMemory;
    }
    shaped_.width = map_.width;
    shaped_.height = map_.height;
    const bool whole = recipe_.smoothing > 0.0 ? Smoothed() : PointWise();
    // Partly shaped levels are never handed back. The flag is tested on its own, since whole
    // doesn't tell of a failed allocation in the column pass.
    if (outOfMemory_ || !whole) {
        shaped_ = BrightnessMap{};
        return outOfMemory_ ? WorkResult::NoMemory : WorkResult::Stopped;
    }
    FinishPhase(progress_);
    return WorkResult::Done;
}

}  // namespace

bool ShapesLevels(const TerrainRecipe& recipe) {
    return recipe.invert || recipe.smoothing > 0.0 || recipe.waterLevel > 0.0;
}

// Widened to 64 bits before multiplying. A 1000 x 500 map with holes counts 4,000,000 bytes of
// values and 500,000 of mask.
std::uint64_t ShapingBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                           std::int32_t mapHeight, bool holes) {
    if (!ShapesLevels(recipe) || mapWidth <= 0 || mapHeight <= 0) return 0;
    const std::uint64_t count = static_cast<std::uint64_t>(mapWidth) * mapHeight;
    std::uint64_t bytes = count * sizeof(double);
    if (holes) bytes += count * sizeof(std::uint8_t);
    return bytes;
}

WorkResult ShapeLevels(const BrightnessMap& map, const TerrainRecipe& recipe, BrightnessMap& shaped,
                       WorkProgress* progress) {
    return Shaper(map, recipe, shaped, progress).Run();
}
