#include "shell/terrain_lifecycle.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

void EmptyDocument() {
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    if (document.shadedMode == 1) FreeFaceNormals(document.mesh);
    ReleasePicture(document.picture);
}

namespace {

void AbandonTerrain(const std::string& reason) {
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    // A failed rebuild can leave the previous normals behind, whatever the mode.
    FreeFaceNormals(document.mesh);
    ReleasePicture(document.picture);
    const std::string text = reason + ".\nL'image a été refermée.";
    platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
}

}  // namespace

void AbandonTerrainForMemory() {
    AbandonTerrain("Mémoire insuffisante pour construire le terrain de " +
                   std::to_string(document.settings.divisionsX) + " x " +
                   std::to_string(document.settings.divisionsZ) + " divisions");
}

std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture) {
    return RecipeRefusal(SettingsRecipe(settings, picture));
}

bool BuildTerrain() {
    PictureImage& picture = document.picture;
    // Made once a picture: every rebuild samples the same map. A 16-bit
    // picture or a model comes with its levels.
    if (picture.brightness.values.empty() &&
        ComputeBrightnessMap(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                             picture.brightness) != WorkResult::Done) {
        AbandonTerrainForMemory();
        return false;
    }
    const TerrainRecipe recipe = DocumentRecipe(document);
    if (document.settings.fullResolution != 0) ShowDivisionsInEffect();
    const std::string refusal = RecipeRefusal(recipe);
    if (!refusal.empty()) {
        AbandonTerrain(refusal);
        return false;
    }
    if (BuildRecipeMesh(picture.brightness, recipe, document.mesh) != WorkResult::Done) {
        AbandonTerrainForMemory();
        return false;
    }
    if (document.shadedMode == 1) {
        FreeFaceNormals(document.mesh);
        if (ComputeFaceNormals(document.mesh) != WorkResult::Done) {
            AbandonTerrainForMemory();
            return false;
        }
    }
    return true;
}
