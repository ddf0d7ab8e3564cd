#pragma once
#include <string>

#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
// Writes mesh (triangles, or quads when quads) as an Anim8or .an8 file,
// completing path with the format's extension by the naming rule, telling
// progress of each chunk of points and faces written and stopping between
// two when it asks. Returns Ok, or the failure or the stop (an existing file
// of that name is then left as it was, and no new file).
WriteResult ExportAnim8or(const TerrainMesh& mesh, bool quads, std::string& path,
                          WorkProgress* progress = nullptr);
// ExportAnim8or of the mesh BuildTerrainMesh would build of grid, the same
// bytes, made from grid a chunk at a time: no mesh is stored.
WriteResult ExportDenseAnim8or(const DenseGrid& grid, bool quads, std::string& path,
                               WorkProgress* progress = nullptr);
