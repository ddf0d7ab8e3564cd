#include "shell/terrain_lifecycle.h"

#include <string>

#include "picture/picture_loading.h"
#include "platform/message_box.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"

void EmptyDocument() {
    document.terrainLoaded = 0;
    FreeTerrainMesh();
    if (document.shadedMode == 1) FreeFaceNormals();
    ReleasePicture(document.previewPicture);
    ReleasePicture(document.terrainPicture);
}

void AbandonTerrainForMemory() {
    document.terrainLoaded = 0;
    FreeTerrainMesh();
    // A failed rebuild can leave the previous normals behind, whatever the mode.
    FreeFaceNormals();
    ReleasePicture(document.previewPicture);
    ReleasePicture(document.terrainPicture);
    const std::string text = "Mémoire insuffisante pour construire le terrain de " +
                             std::to_string(document.divisionsX) + " x " +
                             std::to_string(document.divisionsZ) +
                             " divisions.\nL'image a été refermée.";
    platform::MessageBox(nullptr, text.c_str(), "Erreur", platform::MB_OK | platform::MB_ICONERROR);
}

int BuildTerrain() {
    if (!BuildTerrainMesh(document.terrainPicture, document.divisionsX, document.divisionsZ,
                          document.maxHeight)) {
        AbandonTerrainForMemory();
        return 0;
    }
    if (document.shadedMode == 1) {
        FreeFaceNormals();
        if (!ComputeFaceNormals()) {
            AbandonTerrainForMemory();
            return 0;
        }
    }
    return 1;
}
