/*
 * Gathers what a format's writer needs from a mesh, its picture and its settings, then runs the
 * writer. Colouring is settled first: the caller's choice for a terrain in one piece, otherwise
 * the picture for the textured formats. The description then goes to the tile writer or to the
 * single-file writer. It holds pointers to the mesh and to a local texture, so both must outlive
 * the writing.
 */
#include "conversion/document_export.h"

#include "conversion/picture_texture.h"
#include "conversion/tile_export.h"
#include "export/wavefront_export.h"

WriteResult WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format,
                                 std::string& path, WorkProgress* progress,
                                 std::vector<std::string>* written) {
    return WriteTerrainOf(document.mesh, document.picture, document.settings, format, path,
                          progress, written);
}

namespace {

// glTF's vertex colours take 8 bytes a point.
bool TextureIsSmaller(const PictureTexture& texture, const TerrainMesh& mesh) {
    // For 1000 points the limit is 8000 bytes: a texture of 7999 is taken, one of 8000 gives way
    // to the points. The count is cast first so that the product is computed in size_t.
    return texture.gltf.size < 8 * static_cast<std::size_t>(mesh.pointCount);
}

// The texture and colours that colouring gives format.
bool TakeColouring(const TerrainMesh& mesh, const PictureImage& picture,
                   const TerrainColouring& colouring, ExportFormat format, TerrainExport& terrain,
                   PictureTexture& texture) {
    switch (format) {
        case ExportFormat::Ply:
        case ExportFormat::ThreeMf: terrain.colours = colouring.points; return true;
        case ExportFormat::Gltf:
            if (colouring.image != nullptr) {
                // The image has to be encoded before the choice, since its encoded size is what
                // gets compared. If the points win, the texture is simply left unused.
                if (!MakeImageTexture(*colouring.image, texture)) return false;
                if (colouring.points == nullptr || TextureIsSmaller(texture, mesh)) {
                    terrain.texture = &texture.gltf;
                    return true;
                }
            }
            // Reached with points that won over the image, with points alone, or with neither; in
            // the last case the document's picture serves as the texture.
            terrain.colours = colouring.points;
            if (terrain.colours == nullptr) {
                if (!MakePictureTexture(picture, texture)) return false;
                terrain.texture = &texture.gltf;
            }
            return true;
        case ExportFormat::Wavefront:
            if (!(colouring.image != nullptr ? MakeImageTexture(*colouring.image, texture)
                                             : MakePngTexture(picture, texture))) {
                return false;
            }
            // A picture without pixels leaves the file as it is without colour.
            if (texture.gltf.size == 0) return true;
            terrain.texture = &texture.gltf;
            // Each axis falls back by itself: a samplesX of 0 over a picture 640 samples wide
            // gives 640, whatever samplesZ is.
            terrain.samplesX =
                colouring.samplesX != 0 ? colouring.samplesX : picture.brightness.width;
            terrain.samplesZ =
                colouring.samplesZ != 0 ? colouring.samplesZ : picture.brightness.height;
            return true;
        // The other formats take no colour; asking for it is no failure, and the file is written
        // plain.
        default: return true;
    }
}

}  // namespace

WriteResult WriteTerrainOf(const TerrainMesh& mesh, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress, std::vector<std::string>* written,
                           const TerrainColouring* colouring) {
    TerrainExport terrain;
    terrain.mesh = &mesh;
    terrain.quads = settings.quadMode != 0;
    terrain.divisionsX = settings.divisionsX;
    terrain.divisionsZ = settings.divisionsZ;
    terrain.base = settings.baseThickness;
    terrain.upZ = settings.upZ;
    // Declared at this level because terrain.texture points into it until the writer returns;
    // inside a branch below it would be gone too early.
    PictureTexture texture;
    const bool tiled = settings.tilesX > 1 || settings.tilesZ > 1;
    // Tiles do not take the colouring: when tiled, a textured format falls to the branch below and
    // carries the document's picture.
    if (colouring != nullptr && !tiled) {
        if (!TakeColouring(mesh, picture, *colouring, format, terrain, texture)) {
            return WriteResult::Failure(0);
        }
    } else if (FormatInfo(format).textured) {
        if (!MakePictureTexture(picture, texture)) return WriteResult::Failure(0);
        terrain.texture = &texture.gltf;
    }
    // The tile writer appends its own names to written, so the code after this serves single files
    // only.
    if (tiled) return WriteTerrainTiles(mesh, terrain, settings, format, path, written, progress);
    const WriteResult result = WriteTerrain(format, terrain, path, progress);
    if (result.Ok() && written != nullptr) {
        written->push_back(path);
        // samplesX is filled in along with Wavefront's texture, so it tells whether the material
        // and the picture were asked for. A plain .obj adds its own name alone.
        if (format == ExportFormat::Wavefront && terrain.samplesX > 0) {
            written->push_back(WavefrontMaterialPath(path));
            written->push_back(WavefrontPicturePath(path));
        }
    }
    return result;
}
