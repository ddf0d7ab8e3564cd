#include "shell/whole_model_export.h"

#include <cerrno>
#include <cmath>

#include "conversion/document_export.h"
#include "conversion/source_terrain.h"
#include "picture/picture_file.h"
#include "terrain/terrain_build.h"

namespace {

// What of the export needs the whole map or the picture, or null.
const char* WholeMapUse(const TerrainSettings& settings, const WindowColouring& colouring,
                        bool draped, ExportFormat format) {
    const ColourLook look = colouring.look;
    if (look == ColourLook::Height || look == ColourLook::Shade || look == ColourLook::HeightShade)
        return "Les couleurs ne s'appliquent pas";
    if (!colouring.bands.empty()) return "Les bandes ne s'appliquent pas";
    if (draped) return "L'image drapée ne s'applique pas";
    if (settings.tilesX > 1 || settings.tilesZ > 1) return "Les morceaux ne s'appliquent pas";
    if (settings.nodataMode == kNodataFill || settings.nodataMode == kNodataCut)
        return "Combler ou couper les trous ne s'applique pas";
    if (!std::isnan(settings.cutBelow)) return "« Couper sous » ne s'applique pas";
    return nullptr;
}

}  // namespace

std::string WholeModelExportRefusal(const TerrainDocument& document,
                                    const TerrainSettings& settings,
                                    const WindowColouring& colouring, bool draped,
                                    ExportFormat format, const std::string& path) {
    if (!document.wholeModel) return {};
    const std::string model = Named(path.c_str()) + ", un modèle trop grand pour être lu entier";
    if (!Simplifies(SettingsRecipe(settings, PictureImage{})))
        return "Seul un terrain simplifié (« Erreur max (%) ») s'exporte de " + model;
    if (FormatInfo(format).textured)
        return std::string("Le format ") + FormatInfo(format).name + " ne s'applique pas à " +
               model;
    if (const char* use = WholeMapUse(settings, colouring, draped, format))
        return std::string(use) + " à " + model;
    return {};
}

WriteResult WriteWholeModel(const TerrainDocument& document, const TerrainSettings& settings,
                            ExportFormat format, std::string& path, TerrainMesh& built,
                            WorkProgress* progress) {
    const HeightSource& source = *document.wholeModel;
    const TerrainRecipe recipe =
        SourceRecipe(settings, source.Width(), source.Height(), document.picture);
    switch (BuildSourceMesh(source, recipe, built, progress)) {
        case WorkResult::Done: break;
        case WorkResult::Stopped: return WriteResult::Stop();
        case WorkResult::Refused: return WriteResult::Failure(EIO);
        case WorkResult::NoMemory: return WriteResult::Failure(ENOMEM);
    }
    TerrainSettings written = settings;
    written.divisionsX = recipe.divisionsX;
    written.divisionsZ = recipe.divisionsZ;
    return WriteTerrainOf(built, PictureImage{}, written, format, path, progress, nullptr);
}
