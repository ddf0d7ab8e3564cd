#include "shell/whole_model_export.h"

#include <cerrno>
#include <cmath>

#include "conversion/document_export.h"
#include "conversion/source_terrain.h"
#include "picture/picture_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/terrain_build.h"

namespace {

// What of the export needs the whole map or the picture, with {} for the
// model, or null.
const char* WholeMapUse(const TerrainSettings& settings, const WindowColouring& colouring,
                        bool draped, ExportFormat format) {
    const ColourLook look = colouring.look;
    // TRANSLATORS: the {} of these is a model: "« big.tif », un modèle trop grand…".
    if (look == ColourLook::Height || look == ColourLook::Shade || look == ColourLook::HeightShade)
        return _("Les couleurs ne s'appliquent pas à {}");
    if (!colouring.bands.empty()) return _("Les bandes ne s'appliquent pas à {}");
    if (draped) return _("L'image drapée ne s'applique pas à {}");
    if (settings.tilesX > 1 || settings.tilesZ > 1)
        return _("Les morceaux ne s'appliquent pas à {}");
    if (settings.nodataMode == kNodataFill || settings.nodataMode == kNodataCut)
        return _("Combler ou couper les trous ne s'applique pas à {}");
    if (!std::isnan(settings.cutBelow)) return _("« Couper sous » ne s'applique pas à {}");
    return nullptr;
}

}  // namespace

std::string WholeModelExportRefusal(const TerrainDocument& document,
                                    const TerrainSettings& settings,
                                    const WindowColouring& colouring, bool draped,
                                    ExportFormat format, const std::string& path) {
    if (!document.wholeModel) return {};
    // TRANSLATORS: {} is the model's file name.
    const std::string model =
        Filled(_("{}, un modèle trop grand pour être lu entier"), {Named(path.c_str())});
    if (!Simplifies(SettingsRecipe(settings, PictureImage{}))) {
        // TRANSLATORS: {} is a model: "« big.tif », un modèle trop grand pour être lu entier".
        return Filled(_("Seul un terrain simplifié (« Erreur max (%) ») s'exporte de {}"), {model});
    }
    if (FormatInfo(format).textured) {
        // TRANSLATORS: {0} is a format's name, as the converter's --format takes it, {1} a model.
        return Filled(_("Le format {0} ne s'applique pas à {1}"), {FormatInfo(format).name, model});
    }
    if (const char* use = WholeMapUse(settings, colouring, draped, format))
        return Filled(use, {model});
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
