#pragma once
#include <string>

#include "terrain/terrain_document.h"
// Writes the closed solid of mesh (DescribeTerrainSolid: the terrain, quads
// as the view's two triangles when quads, walls and a flat bottom base below
// the lowest point) as a binary STL file, Z up, a terrain point (x, y, z) at
// (x, -z, y) in millimetres, each triangle with the unit normal of its
// written corners; completes path with ".stl" by the naming rule. Returns 1,
// or 0 when there is no solid (0 divisions on an axis) or the file could not
// be written (an existing file of that name is then left as it was).
int ExportStl(const TerrainMesh& mesh, bool quads, double base, std::string& path);
