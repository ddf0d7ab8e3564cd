#pragma once
#include <span>
#include <string>

#include "export/write_result.h"
#include "terrain/height_bands.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_solid.h"
#include "terrain/work_progress.h"
// Writes the closed solid of mesh (DescribeTerrainSolid: the terrain, quads
// as the view's two triangles when quads, walls and a flat bottom base below
// the lowest point) as a binary STL file, Z up, a terrain point (x, y, z) at
// (x, -z, y) in millimetres, each triangle with the unit normal of its
// written corners; completes path with the format's extension by the naming
// rule, telling progress of each chunk of triangles written and stopping
// between two when it asks. Returns Ok, or a failure (no solid with 0
// divisions on an axis, or a file that could not be written) or the stop (an
// existing file of that name is then left as it was, and no new file).
WriteResult ExportStl(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress = nullptr);
// ExportStl of the mesh BuildTerrainMesh would build of grid, the same
// bytes, walking grid a few columns at a time: no mesh is stored.
WriteResult ExportDenseStl(const DenseGrid& grid, bool quads, double base, std::string& path,
                           WorkProgress* progress = nullptr);
// ExportStl of a solid already described, such as a piece's over the whole
// terrain's bottom (DescribeTerrainSolidOver).
WriteResult ExportStlSolid(const TerrainSolid& solid, std::string& path,
                           WorkProgress* progress = nullptr);
// Writes triangles (outward by the right-hand rule, in the terrain's axes,
// such as a height band's) as ExportStlSolid writes a solid's: Z up, each
// with the unit normal of its written corners. Returns as ExportStlSolid
// does, and a failure past the format's 2^32 - 1 triangles.
WriteResult ExportStlTriangles(std::span<const BandTriangle> triangles, std::string& path,
                               WorkProgress* progress = nullptr);
