#pragma once
#include <string>

#include "terrain/terrain_document.h"
// Writes the closed solid of mesh, as ExportStl makes it, as a 3MF package
// through lib3mf: one mesh object, unit millimetre, Z up, a terrain point
// (x, y, z) at (x, -z, y); completes path with ".3mf" by the naming rule.
// Returns 1, or 0 when there is no solid (0 divisions on an axis) or the
// file could not be written (an existing file of that name is then left as
// it was).
int Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path);
