// Writing a document's terrain: what the writers take from the document,
// the picture's texture made for the formats that carry one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/write_result.h"
#include "terrain/colour_image.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// Writes document's mesh in format to path (completed by the naming rule),
// with its quad mode, divisions and base thickness, and its picture for the
// formats that carry one, telling progress and stopping when it asks as the
// writers do. Cut into tiles by its settings, writes the pieces as
// WriteTerrainTiles does, path then the first piece's name. Appends every
// name written to written, when given. Returns Ok, or a failure (the texture
// could not be made, or the file written) or the stop; the target is then as
// it was.
WriteResult WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format,
                                 std::string& path, WorkProgress* progress = nullptr,
                                 std::vector<std::string>* written = nullptr);
// What a file is asked to carry in the picture's place (--colour, --drape).
struct TerrainColouring {
    // The texture: a picture over the terrain's whole footprint (a colour
    // image at the map's size, a drape); null: the document's picture.
    const ColourImage* image = nullptr;
    // 3 bytes a point (red, green, blue); null: none.
    const std::uint8_t* points = nullptr;
    // The samples of the map the mesh was built on, when the picture is not
    // that map's (a drape); 0: the picture's own.
    std::int32_t samplesX = 0;
    std::int32_t samplesZ = 0;
};

// WriteDocumentTerrain over a document's parts: its mesh, its picture and
// its settings, which may be a copy of the document's. With colouring (may
// be null; not with tiles): PLY takes its points; glTF its image as the
// texture, or its points as COLOR_0 where they are fewer bytes than the
// image's PNG or there is no image; Wavefront its image, else the picture,
// as a PNG beside it with a .mtl (ExportTexturedWavefront), both then
// appended to written after the .obj. Without
// colouring, Wavefront and PLY carry no colour and glTF the picture.
WriteResult WriteTerrainOf(const TerrainMesh& mesh, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress = nullptr,
                           std::vector<std::string>* written = nullptr,
                           const TerrainColouring* colouring = nullptr);
