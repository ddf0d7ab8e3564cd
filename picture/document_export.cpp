/*
 * Fills one export record from a document's mesh and settings. The glTF texture is made first, in
 * a local that outlives the write; if that fails, 0 is returned before WriteTerrain is called.
 */
#include "picture/document_export.h"

#include "picture/picture_texture.h"

int WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format, std::string& path) {
    TerrainExport terrain;
    terrain.mesh = &document.mesh;
    terrain.quads = document.settings.quadMode != 0;
    terrain.divisionsX = document.settings.divisionsX;
    terrain.divisionsZ = document.settings.divisionsZ;
    terrain.base = document.settings.baseThickness;
    PictureTexture texture;
    if (format == ExportFormat::Gltf) {
        if (!MakePictureTexture(document.picture, texture)) return 0;
        terrain.texture = &texture.gltf;
    }
    return WriteTerrain(format, terrain, path);
}
