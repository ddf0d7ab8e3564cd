#include "conversion/document_export.h"

#include "conversion/picture_texture.h"

WriteResult WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format,
                                 std::string& path, WorkProgress* progress) {
    TerrainExport terrain;
    terrain.mesh = &document.mesh;
    terrain.quads = document.settings.quadMode != 0;
    terrain.divisionsX = document.settings.divisionsX;
    terrain.divisionsZ = document.settings.divisionsZ;
    terrain.base = document.settings.baseThickness;
    PictureTexture texture;
    if (FormatInfo(format).textured) {
        if (!MakePictureTexture(document.picture, texture)) return WriteResult::Failure(0);
        terrain.texture = &texture.gltf;
    }
    return WriteTerrain(format, terrain, path, progress);
}
