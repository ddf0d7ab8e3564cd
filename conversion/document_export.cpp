#include "conversion/document_export.h"

#include "conversion/picture_texture.h"
#include "conversion/tile_export.h"

WriteResult WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format,
                                 std::string& path, WorkProgress* progress,
                                 std::vector<std::string>* written) {
    return WriteTerrainOf(document.mesh, document.picture, document.settings, format, path,
                          progress, written);
}

WriteResult WriteTerrainOf(const TerrainMesh& mesh, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress, std::vector<std::string>* written,
                           const std::uint8_t* colours) {
    TerrainExport terrain;
    terrain.mesh = &mesh;
    terrain.quads = settings.quadMode != 0;
    terrain.divisionsX = settings.divisionsX;
    terrain.divisionsZ = settings.divisionsZ;
    terrain.base = settings.baseThickness;
    terrain.upZ = settings.upZ;
    PictureTexture texture;
    terrain.colours = colours;
    if (FormatInfo(format).textured && colours == nullptr) {
        if (!MakePictureTexture(picture, texture)) return WriteResult::Failure(0);
        terrain.texture = &texture.gltf;
    }
    if (settings.tilesX > 1 || settings.tilesZ > 1) {
        return WriteTerrainTiles(mesh, terrain, settings, format, path, written, progress);
    }
    const WriteResult result = WriteTerrain(format, terrain, path, progress);
    if (result.Ok() && written != nullptr) written->push_back(path);
    return result;
}
