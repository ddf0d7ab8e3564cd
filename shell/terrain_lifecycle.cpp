#include "shell/terrain_lifecycle.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "shell/light_mesh_maker.h"
#include "terrain/brightness_map.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

void EmptyDocument(TerrainDocument& document) {
    StopLightMesh();
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    ReleasePicture(document.picture);
}

namespace {

void AbandonTerrain(TerrainDocument& document, const std::string& reason) {
    EmptyDocument(document);
    const std::string text = reason + ".\nL'image a été refermée.";
    platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
}

}  // namespace

void AbandonTerrainForMemory(TerrainDocument& document) {
    AbandonTerrain(document, "Mémoire insuffisante pour construire le terrain de " +
                                 std::to_string(document.settings.divisionsX) + " x " +
                                 std::to_string(document.settings.divisionsZ) + " divisions");
}

std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture) {
    return RecipeRefusal(SettingsRecipe(settings, picture));
}

bool BuildTerrain(TerrainDocument& document) {
    PictureImage& picture = document.picture;
    // Made once a picture: every rebuild samples the same map. A 16-bit
    // picture or a model comes with its levels.
    if (picture.brightness.values.empty() &&
        ComputeBrightnessMap(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                             picture.brightness) != WorkResult::Done) {
        AbandonTerrain(document, MapMemoryRefusal(picture));
        return false;
    }
    const TerrainRecipe recipe = DocumentRecipe(document);
    const std::string refusal = RecipeRefusal(recipe);
    if (!refusal.empty()) {
        AbandonTerrain(document, refusal);
        return false;
    }
    if (BuildRecipeMesh(picture.brightness, recipe, document.mesh) != WorkResult::Done) {
        AbandonTerrainForMemory(document);
        return false;
    }
    StartLightMesh(document);
    return true;
}
