// Writing a document's terrain: what the writers take from the document,
// the picture's texture made for the formats that carry one.
#pragma once

#include <string>

#include "export/export_formats.h"
#include "terrain/terrain_document.h"

// Writes document's mesh in format to path (completed by the naming rule),
// with its quad mode, divisions and base thickness, and for glTF its picture.
// Returns 1, or 0 when the texture could not be made or the file written.
int WriteDocumentTerrain(const TerrainDocument& document, ExportFormat format, std::string& path);
