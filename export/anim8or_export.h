#pragma once
#include <string>

#include "terrain/terrain_document.h"
// Writes mesh (triangles, or quads when quads) as an Anim8or .an8 file,
// completing path with ".an8" by the naming rule. Returns 1, or 0 when the
// file could not be written (an existing file of that name is then left as it was).
int ExportAnim8or(const TerrainMesh& mesh, bool quads, std::string& path);
