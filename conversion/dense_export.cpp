/*
 * Decides whether a terrain can be written straight from its grid, and writes it so. The caller
 * first asks WritesDenseGrid, which looks at the format and at the recipe, then hands the grid to
 * WriteDenseTerrain, which checks the format again and passes it on to that format's own writer.
 * The recipe is not seen by the second step, so its conditions hold only if the first was asked.
 */
#include "conversion/dense_export.h"

#include "conversion/picture_texture.h"
#include "export/anim8or_export.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/level_shaping.h"
#include "terrain/terrain_cut.h"

namespace {

// The formats with a writer that walks a grid; Wavefront's and 3MF's in
// colour still take the mesh.
bool WalksGrid(ExportFormat format) {
    return format == ExportFormat::Stl || format == ExportFormat::Ply ||
           format == ExportFormat::Gltf || format == ExportFormat::Videoscape ||
           format == ExportFormat::Anim8or || format == ExportFormat::Wavefront ||
           format == ExportFormat::ThreeMf;
}

}  // namespace

bool WritesDenseGrid(const BrightnessMap& map, const TerrainRecipe& recipe, ExportFormat format) {
    // A tile count of 0 or 1 on an axis means no tiling on it; 2 on either axis is enough to need
    // the mesh.
    return WalksGrid(format) && !Simplifies(recipe) && !ShapesLevels(recipe) &&
           !CutsCells(map, recipe) && recipe.tilesX <= 1 && recipe.tilesZ <= 1;
}

namespace {

WriteResult WriteDenseFile(const DenseGrid& grid, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress) {
    const bool quads = settings.quadMode != 0;
    switch (format) {
        case ExportFormat::Stl:
            return ExportDenseStl(grid, quads, settings.baseThickness, path, progress);
        case ExportFormat::Ply: return ExportDensePly(grid, quads, settings.upZ, path, progress);
        case ExportFormat::Gltf: {
            PictureTexture texture;
            // The texture is made before the writer is called, so when it cannot be made no writer
            // has run.
            if (!MakePictureTexture(picture, texture)) return WriteResult::Failure(0);
            return ExportDenseGltf(grid, quads, texture.gltf, path, progress);
        }
        case ExportFormat::Videoscape: return ExportDenseVideoscape(grid, quads, path, progress);
        case ExportFormat::Anim8or: return ExportDenseAnim8or(grid, quads, path, progress);
        case ExportFormat::ThreeMf:
            return ExportDense3mf(grid, quads, settings.baseThickness, path, progress);
        case ExportFormat::Wavefront:
            return ExportDenseWavefront(grid, quads, settings.upZ, path, progress);
        // WalksGrid has already turned away the formats that would land here. The two lists must
        // stay in step: a format added there without a case here fails on each export.
        default: return WriteResult::Failure(0);
    }
}

}  // namespace

WriteResult WriteDenseTerrain(const DenseGrid& grid, const PictureImage& picture,
                              const TerrainSettings& settings, ExportFormat format,
                              std::string& path, WorkProgress* progress,
                              std::vector<std::string>* written) {
    if (!WalksGrid(format)) return WriteResult::Failure(0);
    const WriteResult result = WriteDenseFile(grid, picture, settings, format, path, progress);
    // A failed or stopped export adds no name, so written lists finished files only.
    if (result.Ok() && written != nullptr) written->push_back(path);
    return result;
}
