// PLY, binary little-endian: the points and the faces, for modellers.
#pragma once

#include <string>

#include "terrain/terrain_document.h"

// Writes mesh as a binary little-endian .ply file, completing path with
// ".ply" by the naming rule: the points as the mesh has them (float x, y,
// z), then the faces (a uchar count and int point indices), triangles or,
// when quads, one quad per cell, every face turning counter-clockwise seen
// from above as the Wavefront file's do. Returns 1, or 0 when the file could
// not be written (an existing file of that name is then left as it was).
int ExportPly(const TerrainMesh& mesh, bool quads, std::string& path);
