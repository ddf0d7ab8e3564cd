/*
 * Colours each mesh point from one sample of the map, without blending neighbours.
 * ComputePointColours first has ShadeOfMap light the whole map when the mode needs it, then finds
 * the sample of each grid line on both axes, and last runs SampleColour over the points in
 * parallel. MapHeights carries the scale that both the light and the ramp depend on, so the same
 * one must serve both steps.
 */
#include "terrain/point_colours.h"

#include <vector>

#include "platform/translation.h"
#include "terrain/hillshade.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_mesh.h"

namespace {

// An empty mask means that the map has no holes, so it must be tested before it is indexed.
bool IsHole(const BrightnessMap& map, std::size_t at) {
    return !map.holes.empty() && map.holes[at] != 0;
}

}  // namespace

// A slope is a difference over a cell: the values' differences over cells
// shrunk by the heights' range give those of the heights.
WorkResult ShadeOfMap(const BrightnessMap& map, const MapHeights& heights,
                      HeapArray<std::uint8_t>& shade, WorkProgress* progress) {
    if (!shade.Allocate(map.values.size())) return WorkResult::NoMemory;
    // With heights from 100 to 300 and cells of 10, a cell becomes 0.05: a difference of 0.1 in
    // value over it is a slope of 2, as 20 over 10 is.
    const double range = heights.highest - heights.lowest;
    return ComputeHillshade(map.values.data(), map.holes.empty() ? nullptr : map.holes.data(),
                            map.width, map.height, heights.cellX / range, heights.cellY / range,
                            shade.data(), progress);
}

void SampleColour(const BrightnessMap& map, std::size_t at, ColourMode mode,
                  const ResolvedRamp& ramp, const MapHeights& heights, const std::uint8_t* shade,
                  std::uint8_t* out) {
    const bool hole = IsHole(map, at);
    // White makes the products below give the light itself in Shade mode.
    RampColour colour{255, 255, 255, 255};
    if (mode != ColourMode::Shade) {
        // The values run from 0 to 1: 0.25 between heights 100 and 300 is looked up in the ramp as
        // 150.
        colour = hole ? ramp.nodata
                      : RampColourAt(ramp, heights.lowest +
                                               map.values[at] * (heights.highest - heights.lowest));
    }
    // Height must not index shade, for which ComputePointColours then passes the data of an array
    // it never filled.
    const int light = mode == ColourMode::Height ? 255 : shade[at];
    // Rounded products, so that a full light leaves the ramp's colour.
    out[0] = static_cast<std::uint8_t>((colour.red * light + 127) / 255);
    // The 127 rounds to nearest: 200 under light 127 gives 25527 / 255 = 100, where plain division
    // would give 99.
    out[1] = static_cast<std::uint8_t>((colour.green * light + 127) / 255);
    out[2] = static_cast<std::uint8_t>((colour.blue * light + 127) / 255);
}

MapHeights HeightsOfPicture(const PictureImage& picture) {
    MapHeights heights;
    // gdaldem lays a raster of no georeferencing with its rows running
    // northwards down the picture, and so lights it from the bottom left.
    heights.cellY = -1.0;
    // Grey levels keep the default range of 0 to 255 and square cells of 1, with cellY at -1.
    if (!picture.elevation) return heights;
    heights.lowest = picture.lowest;
    heights.highest = picture.highest;
    const BrightnessMap& map = picture.brightness;
    // An elevation picture without georeferencing keeps its real heights but also the cells of 1
    // and -1. The size tests keep the divisions below from dividing by zero.
    if (picture.georeferenced && map.width > 0 && map.height > 0) {
        heights.cellX = picture.groundWidth / map.width;
        heights.cellY = picture.groundHeight / map.height;
    }
    return heights;
}

WorkResult ComputePointColours(const TerrainMesh& mesh, const BrightnessMap& map,
                               std::int32_t divisionsX, std::int32_t divisionsZ, ColourMode mode,
                               const ColourRamp& ramp, const MapHeights& heights,
                               HeapArray<std::uint8_t>& colours, WorkProgress* progress) {
    colours.Reset();
    if (mode == ColourMode::Picture || map.values.empty()) return WorkResult::Refused;
    HeapArray<std::uint8_t> shade;
    if (mode != ColourMode::Height) {
        // Shading comes before colours is allocated, so a failure or stop here returns with
        // colours still empty.
        if (const WorkResult shaded = ShadeOfMap(map, heights, shade, progress);
            shaded != WorkResult::Done) {
            return shaded;
        }
    }
    std::vector<std::int32_t> columns(divisionsX + 1), rows(divisionsZ + 1);
    // WalkGridAxis needs somewhere to write positions, but they are not read here; both calls
    // share one buffer, sized for the longer axis.
    std::vector<float> positions(std::max(divisionsX, divisionsZ) + 1);
    WalkGridAxis(divisionsX, map.width, 1.0, columns.data(), positions.data());
    WalkGridAxis(divisionsZ, map.height, 1.0, rows.data(), positions.data());
    if (!colours.Allocate(static_cast<std::size_t>(mesh.pointCount) * 3)) {
        return WorkResult::NoMemory;
    }
    const ResolvedRamp resolved = ResolveRamp(ramp, heights.lowest, heights.highest);
    const std::int32_t column = divisionsZ + 1;
    BeginPhase(progress, C_("phase", "Couleurs"), mesh.pointCount);
    const bool done = ForEachRange(
        mesh.pointCount, 1 << 14,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t p = begin; p < end; ++p) {
                const std::int32_t grid =
                    HasGridIndex(mesh) ? mesh.gridIndex[p] : static_cast<std::int32_t>(p);
                // Grid points run down the columns while the map's samples run along the rows, so
                // the index is split and rebuilt. The cast makes the product 64-bit on a 64-bit
                // system.
                const std::size_t at = columns[grid / column] +
                                       static_cast<std::size_t>(map.width) * rows[grid % column];
                SampleColour(map, at, mode, resolved, heights, shade.data(),
                             colours.data() + 3 * p);
            }
        },
        progress);
    if (!done) {
        // Ranges that were skipped left their bytes unwritten, so the partial result is dropped.
        colours.Reset();
        return WorkResult::Stopped;
    }
    return WorkResult::Done;
}
