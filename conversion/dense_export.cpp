#include "conversion/dense_export.h"

#include "export/ply_export.h"
#include "export/stl_export.h"
#include "terrain/level_shaping.h"
#include "terrain/terrain_cut.h"

namespace {

bool WalksGrid(ExportFormat format) {
    return format == ExportFormat::Stl || format == ExportFormat::Ply;
}

}  // namespace

bool WritesDenseGrid(const BrightnessMap& map, const TerrainRecipe& recipe, ExportFormat format) {
    return WalksGrid(format) && !Simplifies(recipe) && !ShapesLevels(recipe) &&
           !CutsCells(map, recipe) && recipe.tilesX <= 1 && recipe.tilesZ <= 1;
}

WriteResult WriteDenseTerrain(const DenseGrid& grid, const TerrainSettings& settings,
                              ExportFormat format, std::string& path, WorkProgress* progress,
                              std::vector<std::string>* written) {
    if (!WalksGrid(format)) return WriteResult::Failure(0);
    const bool quads = settings.quadMode != 0;
    const WriteResult result =
        format == ExportFormat::Stl
            ? ExportDenseStl(grid, quads, settings.baseThickness, path, progress)
            : ExportDensePly(grid, quads, settings.upZ, path, progress);
    if (result.Ok() && written != nullptr) written->push_back(path);
    return result;
}
