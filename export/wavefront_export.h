#pragma once
#include <string>

#include "terrain/terrain_document.h"
// Writes mesh as a Wavefront .obj file with one normal per face (worked out
// here), completing path with ".obj". Returns 1, or 0
// when the file could not be written.
int ExportWavefront(const TerrainMesh& mesh, bool quads, std::string& path);
