/*
 * Lays a picture over the mesh's grid and blends the four pixels around each point. The places of
 * the grid's columns and rows among the pixels are worked out once per axis, then shared read-only
 * by the threads that colour the points. Each point finds its column and row from its grid index,
 * and writes only its own three bytes.
 */
#include "terrain/picture_colours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"

namespace {

// Where a texture coordinate falls between two pixels' centres along a side
// of size pixels: the first pixel and the share of the next.
struct Between {
    std::int32_t first;
    std::int32_t next;
    float share;
};

// Gives divisions + 1 places, one per grid line. size must be at least 1, or clamp's bounds would
// be reversed; the caller refuses empty pictures first.
std::vector<Between> AxisPlaces(std::int32_t divisions, std::int32_t size) {
    std::vector<Between> places(static_cast<std::size_t>(divisions) + 1);
    for (std::int32_t i = 0; i <= divisions; ++i) {
        const double at = divisions > 0 ? static_cast<double>(i) / divisions * size - 0.5 : -0.5;
        const double clamped = std::clamp(at, 0.0, static_cast<double>(size - 1));
        const auto first = static_cast<std::int32_t>(std::floor(clamped));
        // On the last pixel next is first again, so the blend never reads past the row or below
        // the picture.
        places[i] = {first, std::min(first + 1, size - 1), static_cast<float>(clamped - first)};
    }
    return places;
}

}  // namespace

WorkResult SamplePictureColours(const TerrainMesh& mesh, std::int32_t divisionsX,
                                std::int32_t divisionsZ, const PictureImage& picture,
                                HeapArray<std::uint8_t>& colours, WorkProgress* progress) {
    colours.Reset();
    if (picture.pixels.empty() || picture.pixelWidth <= 0 || picture.pixelHeight <= 0) {
        return WorkResult::Refused;
    }
    const std::vector<Between> columns = AxisPlaces(divisionsX, picture.pixelWidth);
    const std::vector<Between> rows = AxisPlaces(divisionsZ, picture.pixelHeight);
    if (!colours.Allocate(static_cast<std::size_t>(mesh.pointCount) * 3)) {
        return WorkResult::NoMemory;
    }
    const std::uint8_t* pixels = picture.pixels.data();
    const std::size_t stride = 4 * static_cast<std::size_t>(picture.pixelWidth);
    // Grid points are numbered down each column in turn: with divisionsZ 2, point 7 is in column
    // 2, row 1.
    const std::int32_t column = divisionsZ + 1;
    BeginPhase(progress, C_("phase", "Couleurs"), mesh.pointCount);
    const bool done = ForEachRange(
        mesh.pointCount, 1 << 14,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t p = begin; p < end; ++p) {
                const std::int32_t grid =
                    HasGridIndex(mesh) ? mesh.gridIndex[p] : static_cast<std::int32_t>(p);
                const Between& x = columns[grid / column];
                const Between& y = rows[grid % column];
                const std::uint8_t* top = pixels + stride * y.first;
                const std::uint8_t* bottom = pixels + stride * y.next;
                for (int k = 0; k < 3; ++k) {
                    const float upper = top[4 * x.first + k] +
                                        x.share * (top[4 * x.next + k] - top[4 * x.first + k]);
                    const float lower =
                        bottom[4 * x.first + k] +
                        x.share * (bottom[4 * x.next + k] - bottom[4 * x.first + k]);
                    // The shares lie between 0 and 1, so the blend stays within 0 to 255; lround
                    // rounds where the cast alone would cut off the fraction.
                    colours[3 * p + k] =
                        static_cast<std::uint8_t>(std::lround(upper + y.share * (lower - upper)));
                }
            }
        },
        progress);
    if (!done) {
        colours.Reset();
        return WorkResult::Stopped;
    }
    return WorkResult::Done;
}
