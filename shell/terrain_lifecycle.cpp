#include "shell/terrain_lifecycle.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "shell/main_window.h"
#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_proportions.h"

void EmptyDocument() {
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    if (document.shadedMode == 1) FreeFaceNormals(document.mesh);
    ReleasePicture(document.picture);
}

void AbandonTerrainForMemory() {
    document.terrainLoaded = 0;
    FreeTerrainMesh(document.mesh);
    // A failed rebuild can leave the previous normals behind, whatever the mode.
    FreeFaceNormals(document.mesh);
    ReleasePicture(document.picture);
    const std::string text = "Mémoire insuffisante pour construire le terrain de " +
                             std::to_string(document.divisionsX) + " x " +
                             std::to_string(document.divisionsZ) +
                             " divisions.\nL'image a été refermée.";
    platform::ShowMessage(text.c_str(), "Erreur", platform::BoxIcon::Error);
}

int BuildTerrain() {
    PictureImage& picture = document.picture;
    // Made once a picture: every rebuild samples the same map. A 16-bit
    // picture or a model comes with its levels.
    if (picture.brightness.values == nullptr &&
        !ComputeBrightnessMap(picture.pixels, picture.pixelWidth, picture.pixelHeight,
                              picture.brightness)) {
        AbandonTerrainForMemory();
        return 0;
    }
    if (!BuildTerrainMesh(picture.brightness, document.divisionsX, document.divisionsZ,
                          document.maxHeight, PictureExtent(picture, document.keepAspect != 0),
                          document.mesh)) {
        AbandonTerrainForMemory();
        return 0;
    }
    if (document.shadedMode == 1) {
        FreeFaceNormals(document.mesh);
        if (!ComputeFaceNormals(document.mesh)) {
            AbandonTerrainForMemory();
            return 0;
        }
    }
    return 1;
}
