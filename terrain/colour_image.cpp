/*
 * Colours a brightness map into a picture of four bytes a pixel, and reads such a picture back as
 * three bytes a mesh point. For the first, the map is shaded where the mode asks for it, the ramp
 * resolved once, and the pixels filled in parallel from both. The second walks the grid's axes
 * over the picture's size, so that points find their pixels through the walked columns and rows.
 */
#include "terrain/colour_image.h"

#include <algorithm>
#include <vector>

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_mesh.h"

WorkResult ComputeColourImage(const BrightnessMap& map, ColourMode mode, const ColourRamp& ramp,
                              const MapHeights& heights, ColourImage& image,
                              WorkProgress* progress) {
    image = ColourImage{};
    if (mode == ColourMode::Picture || map.values.empty()) return WorkResult::Refused;
    HeapArray<std::uint8_t> shade;
    // Height mode skips the shading, and SampleColour is then handed the data of an empty array.
    if (mode != ColourMode::Height) {
        if (const WorkResult shaded = ShadeOfMap(map, heights, shade, progress);
            shaded != WorkResult::Done) {
            return shaded;
        }
    }
    const std::size_t count = map.values.size();
    if (!image.pixels.Allocate(4 * count)) return WorkResult::NoMemory;
    const ResolvedRamp resolved = ResolveRamp(ramp, heights.lowest, heights.highest);
    BeginPhase(progress, C_("phase", "Couleurs"), static_cast<std::int64_t>(count));
    const bool done = ForEachRange(
        static_cast<std::int64_t>(count), 1 << 14,
        [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t at = begin; at < end; ++at) {
                std::uint8_t* out = image.pixels.data() + 4 * at;
                SampleColour(map, static_cast<std::size_t>(at), mode, resolved, heights,
                             shade.data(), out);
                out[3] = 255;
            }
        },
        progress);
    // A stop leaves some ranges unwritten, so the pixels go; width and height are set below, once
    // the picture is whole.
    if (!done) {
        image = ColourImage{};
        return WorkResult::Stopped;
    }
    image.width = map.width;
    image.height = map.height;
    return WorkResult::Done;
}

WorkResult SampleImageColours(const TerrainMesh& mesh, std::int32_t divisionsX,
                              std::int32_t divisionsZ, const ColourImage& image,
                              HeapArray<std::uint8_t>& colours) {
    colours.Reset();
    if (image.pixels.empty() || image.width <= 0 || image.height <= 0) {
        return WorkResult::Refused;
    }
    std::vector<std::int32_t> columns(divisionsX + 1), rows(divisionsZ + 1);
    // Scratch for the two walks, whose positions are not read here; sized for the longer axis so
    // that either fits.
    std::vector<float> positions(std::max(divisionsX, divisionsZ) + 1);
    WalkGridAxis(divisionsX, image.width, 1.0, columns.data(), positions.data());
    WalkGridAxis(divisionsZ, image.height, 1.0, rows.data(), positions.data());
    if (!colours.Allocate(static_cast<std::size_t>(mesh.pointCount) * 3)) {
        return WorkResult::NoMemory;
    }
    // Grid points run down z first: index 7 with divisionsZ 2 is column 7 / 3 = 2, row 7 % 3 = 1,
    // while the picture's pixels run along its rows.
    const std::int32_t column = divisionsZ + 1;
    for (std::int32_t p = 0; p < mesh.pointCount; ++p) {
        const std::int32_t grid = HasGridIndex(mesh) ? mesh.gridIndex[p] : p;
        const std::size_t at =
            columns[grid / column] + static_cast<std::size_t>(image.width) * rows[grid % column];
        std::copy_n(image.pixels.data() + 4 * at, 3, colours.data() + 3 * p);
    }
    return WorkResult::Done;
}
