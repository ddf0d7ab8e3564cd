#pragma once
#include <string>

#include "terrain/terrain_document.h"
// Writes mesh as a Videoscape .obj file ("3DG1"), completing path with
// ".obj". Returns 1, or 0 when the file could not be written.
int ExportVideoscape(const TerrainMesh& mesh, bool quads, std::string& path);
