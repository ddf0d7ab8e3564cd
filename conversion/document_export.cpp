#include "conversion/document_export.h"

#include "conversion/picture_texture.h"

WriteResult WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format,
                                 std::string& path, WorkProgress* progress) {
    return WriteTerrainOf(document.mesh, document.picture, document.settings, format, path,
                          progress);
}

WriteResult WriteTerrainOf(const TerrainMesh& mesh, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress) {
    TerrainExport terrain;
    terrain.mesh = &mesh;
    terrain.quads = settings.quadMode != 0;
    terrain.divisionsX = settings.divisionsX;
    terrain.divisionsZ = settings.divisionsZ;
    terrain.base = settings.baseThickness;
    terrain.upZ = settings.upZ;
    PictureTexture texture;
    if (FormatInfo(format).textured) {
        if (!MakePictureTexture(picture, texture)) return WriteResult::Failure(0);
        terrain.texture = &texture.gltf;
    }
    return WriteTerrain(format, terrain, path, progress);
}
