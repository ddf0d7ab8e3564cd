// Writing a document's terrain: what the writers take from the document,
// the picture's texture made for the formats that carry one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/write_result.h"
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
// WriteDocumentTerrain over a document's parts: its mesh, its picture and
// its settings, which may be a copy of the document's. colours (3 bytes a
// point, may be null) go to the formats that take them in the picture's
// place (TerrainExport::colours); not with tiles.
WriteResult WriteTerrainOf(const TerrainMesh& mesh, const PictureImage& picture,
                           const TerrainSettings& settings, ExportFormat format, std::string& path,
                           WorkProgress* progress = nullptr,
                           std::vector<std::string>* written = nullptr,
                           const std::uint8_t* colours = nullptr);
