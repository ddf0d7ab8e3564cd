/*
 * Builds a simplified mesh from a height source that is read by windows, and derives the recipe
 * for such a source. SourceRecipe turns the settings into divisions and proportions from the
 * sample counts, without needing the model's pixels. BuildSourceMesh then takes one of two roads:
 * tile by tile when the recipe allows it, or by gathering the whole map in bands of rows and
 * passing it to BuildRecipeMesh.
 */
#include "conversion/source_terrain.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/translation.h"
#include "terrain/level_shaping.h"
#include "terrain/parallel_ranges.h"
#include "terrain/process_room.h"
#include "terrain/terrain_proportions.h"
#include "terrain/tiled_simplify.h"
#include "terrain/tiled_triangles.h"

namespace {

// Rows a window reads at a time.
constexpr std::int64_t kRows = 256;

}  // namespace

WorkResult BuildSourceMesh(const HeightSource& source, const TerrainRecipe& recipe,
                           TerrainMesh& mesh, WorkProgress* progress) {
    const std::int64_t width = source.Width();
    const std::int64_t height = source.Height();
    constexpr std::int64_t kMostSide = std::numeric_limits<std::int32_t>::max();
    // Windows and maps hold their sides as 32-bit integers, so a larger source is refused before
    // the narrowing casts below.
    if (!Simplifies(recipe) || width < 1 || height < 1 || width > kMostSide || height > kMostSide)
        return WorkResult::Refused;
    // Tile by tile, only the tiles in flight are read; the levels are then
    // those of the source, unshaped and uncut.
    const SimplifyLimits limits{recipe.maxError, recipe.maxTriangles, CurrentProcessRoom().memory,
                                recipe.tilesX, recipe.tilesZ};
    if (!ShapesLevels(recipe) && std::isnan(recipe.cutBelow) && recipe.nodataMode != kNodataCut &&
        SimplifiesByTiles(recipe.divisionsX, recipe.divisionsZ, limits)) {
        // Built aside, so that a failure or a stop leaves the caller's mesh untouched.
        TerrainMesh built;
        const WorkResult result =
            recipe.maxTriangles > 0
                ? SimplifyTilesToTriangles(source, recipe.divisionsX, recipe.divisionsZ,
                                           recipe.maxHeight, recipe.extent, limits, built, nullptr,
                                           progress, kSimplifyTileCells)
                : SimplifyTerrainTiles(source, recipe.divisionsX, recipe.divisionsZ,
                                       recipe.maxHeight, recipe.extent, limits, built, nullptr,
                                       progress);
        if (result == WorkResult::Done) mesh = std::move(built);
        return result;
    }
    BrightnessMap map;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!map.values.Allocate(count) || !map.holes.Allocate(count)) return WorkResult::NoMemory;
    map.width = static_cast<std::int32_t>(width);
    map.height = static_cast<std::int32_t>(height);
    // The bands may be read on several threads at once, which share these two flags; each band
    // writes only its own rows of the map and needs no lock.
    std::atomic<bool> unread{false};
    std::atomic<bool> anyHole{false};
    // The division rounds up so that a short last band counts: 600 rows make (600 + 255) / 256 = 3
    // bands, starting at rows 0, 256 and 512, the last of 88 rows.
    BeginPhase(progress, _("Lecture de l'image"), (height + kRows - 1) / kRows);
    const bool whole = ForEachRange(
        (height + kRows - 1) / kRows, 1,
        [&](std::int64_t begin, std::int64_t end) {
            // Once one window has failed the map is useless, so the remaining bands are skipped.
            for (std::int64_t band = begin; band < end && !unread; ++band) {
                const std::int64_t first = band * kRows;
                const HeightWindow window{
                    0, static_cast<std::int32_t>(first), static_cast<std::int32_t>(width),
                    static_cast<std::int32_t>(std::min(kRows, height - first))};
                const std::size_t at = static_cast<std::size_t>(first) * width;
                if (source.ReadWindow(window, map.values.data() + at, map.holes.data() + at) !=
                    WorkResult::Done) {
                    unread = true;
                }
                const std::size_t samples = static_cast<std::size_t>(window.height) * width;
                if (std::any_of(map.holes.data() + at, map.holes.data() + at + samples,
                                [](std::uint8_t hole) { return hole != 0; }))
                    anyHole = true;
            }
        },
        progress);
    // A stop is looked at before a failed read, and both before the map is used, since either
    // leaves rows unfilled.
    if (!whole) return WorkResult::Stopped;
    if (unread) return WorkResult::Refused;
    FinishPhase(progress);
    // A map without holes holds none, as a whole reading leaves it.
    if (!anyHole) map.holes.Reset();
    return BuildRecipeMesh(map, recipe, mesh, progress);
}

TerrainRecipe SourceRecipe(const TerrainSettings& settings, std::int64_t width, std::int64_t height,
                           const PictureImage& model) {
    // An empty picture stands in for the model here; what depends on the model's size is set below
    // from width and height.
    TerrainRecipe recipe = SettingsRecipe(settings, PictureImage{});
    if (settings.fullResolution != 0) {
        constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
        // Cells lie between samples, so 1001 samples across give 1000 divisions.
        recipe.divisionsX = static_cast<std::int32_t>(std::min(width - 1, kMost));
        recipe.divisionsZ = static_cast<std::int32_t>(std::min(height - 1, kMost));
    }
    // Georeferenced ground may have cells that are not square, so its measured sides are preferred
    // to the sample counts.
    if (settings.keepAspect != 0) {
        recipe.extent =
            model.georeferenced
                ? ProportionalExtent(model.groundWidth, model.groundHeight, settings.printSize)
                : ProportionalExtent(static_cast<double>(width), static_cast<double>(height),
                                     settings.printSize);
    }
    return recipe;
}
