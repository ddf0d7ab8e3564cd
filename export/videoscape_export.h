#pragma once
#include <string>

#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
// Writes mesh as a Videoscape .obj file ("3DG1"), completing path with the
// format's extension, telling progress and stopping as ExportAnim8or does.
// Returns Ok, or the failure or the stop (the target then as it was).
WriteResult ExportVideoscape(const TerrainMesh& mesh, bool quads, std::string& path,
                             WorkProgress* progress = nullptr);
// ExportVideoscape of the mesh BuildTerrainMesh would build of grid, the
// same bytes, made from grid a chunk at a time: no mesh is stored.
WriteResult ExportDenseVideoscape(const DenseGrid& grid, bool quads, std::string& path,
                                  WorkProgress* progress = nullptr);
