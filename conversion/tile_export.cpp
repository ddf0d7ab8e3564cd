/*
 * Cuts a terrain into pieces and writes them as separate files, or as separate objects of one 3MF
 * package. The cut and the common bottom are worked out once from the whole mesh, then each piece
 * is described or written in turn. Separate files form one unit: the names already written are
 * kept so that a failure can remove them, and the caller's list is extended only once every piece
 * is on disk.
 */
#include "conversion/tile_export.h"

#include <unistd.h>

#include "export/export_naming.h"
#include "export/gltf_export.h"
#include "export/output_file.h"
#include "export/threemf_export.h"
#include "terrain/terrain_solid.h"
#include "terrain/terrain_tiles.h"

// With extension ".stl", row 0 and column 1, both "land.stl" and "land" give "land-1-2.stl". An
// ending other than the format's own is kept as part of the name.
std::string TileFileName(const std::string& path, const char* extension, std::int32_t row,
                         std::int32_t column) {
    std::string name = path;
    if (HasExtension(extension, name.c_str())) {
        name.resize(name.size() - std::char_traits<char>::length(extension));
    }
    return name + "-" + std::to_string(row + 1) + "-" + std::to_string(column + 1) + extension;
}

WriteResult WriteTerrainTiles(const TerrainMesh& mesh, const TerrainExport& terrain,
                              const TerrainSettings& settings, ExportFormat format,
                              std::string& path, std::vector<std::string>* written,
                              WorkProgress* progress) {
    const ExportFormatInfo& info = FormatInfo(format);
    // Several files cannot share the one stream.
    if (format != ExportFormat::ThreeMf && IsStandardOutput(path)) return WriteResult::Failure(0);
    std::vector<TerrainTile> tiles;
    if (CutTerrainTiles(mesh, settings.divisionsX, settings.divisionsZ, settings.tilesX,
                        settings.tilesZ, tiles) != WorkResult::Done) {
        return WriteResult::Failure(0);
    }
    // Measured on the whole mesh: a bottom taken from each piece's own lowest point would leave
    // neighbours with floors at different heights.
    float bottom = 0.0f;
    if (info.solid && !SolidBottom(mesh, terrain.base, bottom)) return WriteResult::Failure(0);
    // The package road does not pass through WriteTerrain, so the rule that a simplified mesh has
    // no quads is applied here too.
    const bool quads = terrain.quads && !IsSimplified(mesh);
    if (format == ExportFormat::ThreeMf) {
        std::vector<ThreeMfPiece> pieces(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            ThreeMfPiece& piece = pieces[i];
            if (!DescribeTerrainSolidOver(tiles[i].mesh, quads, bottom, piece.solid)) {
                return WriteResult::Failure(0);
            }
            piece.name = "terrain-" + std::to_string(tiles[i].row + 1) + "-" +
                         std::to_string(tiles[i].column + 1);
            piece.moved = true;
            // Rows run down the picture, towards the package's -y.
            piece.moveX = kTileGap * static_cast<float>(tiles[i].column);
            // The pieces keep their place in the whole terrain, so only the gaps are added: row 1,
            // column 2 moves by x 10 and y -5.
            piece.moveY = -kTileGap * static_cast<float>(tiles[i].row);
        }
        const WriteResult result = Export3mfPieces(pieces, path, progress);
        if (result.Ok() && written != nullptr) written->push_back(path);
        return result;
    }
    std::vector<std::string> names;
    WriteResult result;
    for (const TerrainTile& tile : tiles) {
        std::string name = TileFileName(path, info.extension, tile.row, tile.column);
        TerrainExport piece = terrain;
        piece.mesh = &tile.mesh;
        // The difference between a tile's two bounding lines is its own count of cells, which need
        // not be the same for every tile.
        piece.divisionsX = TileLine(tile.column + 1, settings.divisionsX, settings.tilesX) -
                           TileLine(tile.column, settings.divisionsX, settings.tilesX);
        piece.divisionsZ = TileLine(tile.row + 1, settings.divisionsZ, settings.tilesZ) -
                           TileLine(tile.row, settings.divisionsZ, settings.tilesZ);
        piece.bottom = info.solid ? &bottom : nullptr;
        // The piece's share of the picture.
        GltfTexture texture;
        if (info.textured) {
            if (terrain.texture != nullptr) texture = *terrain.texture;
            // The piece keeps the whole picture and says where its cells begin in the full grid,
            // so that its texture coordinates continue those of its neighbours.
            texture.firstColumn = TileLine(tile.column, settings.divisionsX, settings.tilesX);
            texture.firstRow = TileLine(tile.row, settings.divisionsZ, settings.tilesZ);
            texture.gridX = settings.divisionsX;
            texture.gridZ = settings.divisionsZ;
            piece.texture = &texture;
        }
        result = WriteTerrain(format, piece, name, progress);
        // The piece that failed leaves no new file of its own, so only the names gathered before
        // it need removing.
        if (!result.Ok()) break;
        names.push_back(name);
    }
    if (!result.Ok()) {
        for (const std::string& name : names)
            unlink(name.c_str());
        return result;
    }
    path = names.front();
    if (written != nullptr) written->insert(written->end(), names.begin(), names.end());
    return result;
}
