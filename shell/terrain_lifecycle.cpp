#include "shell/terrain_lifecycle.h"

#include <memory>
#include <string>
#include <utility>

#include "picture/picture_loading.h"
#include "platform/memory_pages.h"
#include "platform/message_box.h"
#include "platform/translation.h"
#include "shell/light_mesh_maker.h"
#include "terrain/brightness_map.h"
#include "terrain/message_pattern.h"
#include "terrain/setting_table.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_cut.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"

void EmptyDocument(TerrainDocument& document) {
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    ReleasePicture(document.picture);
    document.wholeModel.reset();
}

void ShowTerrainAbandoned(const std::string& reason) {
    // TRANSLATORS: {} is why the terrain could not be built.
    const std::string text = Filled(_("{}.\nL'image a été refermée."), {reason});
    platform::ShowMessage(text.c_str(), _("Erreur"), platform::BoxIcon::Error);
}

std::string MeshMemoryReason(const TerrainSettings& settings) {
    // TRANSLATORS: {0} and {1} are the divisions in X and in Z.
    return Filled(_("Mémoire insuffisante pour construire le terrain de {0} x {1} divisions"),
                  {std::to_string(settings.divisionsX), std::to_string(settings.divisionsZ)});
}

void AbandonTerrainForMemory(TerrainDocument& document) {
    EmptyDocument(document);
    ShowTerrainAbandoned(MeshMemoryReason(document.settings));
}

std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture) {
    const TerrainRecipe recipe = SettingsRecipe(settings, picture);
    if (std::string refusal = RecipeRefusal(recipe); !refusal.empty()) return refusal;
    return CutRefusal(picture.brightness, recipe,
                      FieldText(SettingRowOf(Setting::CutBelow), settings));
}

WorkResult MakeBrightnessMap(PictureImage& picture, std::string& reason, WorkProgress* progress) {
    // Made once a picture: every rebuild samples the same map. A 16-bit
    // picture or a model comes with its levels.
    if (!picture.brightness.values.empty()) return WorkResult::Done;
    const WorkResult made = ComputeBrightnessMap(picture.pixels.data(), picture.pixelWidth,
                                                 picture.pixelHeight, picture.brightness, progress);
    if (made == WorkResult::Stopped) return made;
    if (made != WorkResult::Done) {
        reason = MapMemoryRefusal(picture);
        return WorkResult::Refused;
    }
    return WorkResult::Done;
}

WorkResult MakeTerrainMesh(const PictureImage& picture, TerrainSettings& settings,
                           TerrainMesh& mesh, std::string& reason, WorkProgress* progress) {
    const TerrainRecipe recipe = SettingsRecipe(settings, picture);
    settings.divisionsX = recipe.divisionsX;
    settings.divisionsZ = recipe.divisionsZ;
    reason = RecipeRefusal(recipe);
    if (reason.empty()) {
        reason = CutRefusal(picture.brightness, recipe,
                            FieldText(SettingRowOf(Setting::CutBelow), settings));
    }
    if (!reason.empty()) return WorkResult::Refused;
    const WorkResult built = BuildRecipeMesh(picture.brightness, recipe, mesh, progress);
    if (built == WorkResult::Stopped) return built;
    if (built != WorkResult::Done) {
        reason = MeshMemoryReason(settings);
        return WorkResult::Refused;
    }
    return WorkResult::Done;
}

namespace {

template <typename T>
void ReturnPagesOf(HeapArray<T>& array) {
    platform::ReturnPages(array.data(), array.size() * sizeof(T));
}

// A document on its way out, freed on a thread of its own: its big arrays'
// pages go back a slice at a time first, so that the window's thread, which
// touches memory meanwhile, is never held by one long unmapping.
struct GoingDocument {
    GoingDocument(TerrainDocument going, PictureImage goingWhole)
        : document(std::move(going)), whole(std::move(goingWhole)) {}
    GoingDocument(const GoingDocument&) = delete;
    GoingDocument& operator=(const GoingDocument&) = delete;
    ~GoingDocument() {
        ReturnPagesOf(document.picture.pixels);
        ReturnPagesOf(document.picture.sourceBytes);
        ReturnPagesOf(document.picture.brightness.values);
        ReturnPagesOf(document.mesh.points);
        ReturnPagesOf(document.mesh.faces);
        ReturnPagesOf(whole.pixels);
        ReturnPagesOf(whole.sourceBytes);
        ReturnPagesOf(whole.brightness.values);
    }
    TerrainDocument document;
    PictureImage whole;
};

}  // namespace

void ReplaceDocument(Shell& shell, TerrainDocument next, PictureCropping cropping) {
    // It reads the shown picture's map, which may go with the document.
    StopLightMesh();
    auto previous =
        std::make_shared<GoingDocument>(std::move(shell.document), std::move(shell.cropping.whole));
    shell.document = std::move(next);
    shell.cropping = std::move(cropping);
    ReleaseTerrainArrays();
    shell.work.Discard(std::move(previous));
    if (shell.document.terrainLoaded == 1) StartLightMesh(shell.document);
}
