#pragma once
#include <string>

#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
// Writes mesh as a Wavefront .obj file with one normal per face (worked out
// here), completing path with the format's extension,
// telling progress and stopping as ExportAnim8or does. Returns Ok, or the
// failure or the stop (the target then as it was).
WriteResult ExportWavefront(const TerrainMesh& mesh, bool quads, std::string& path,
                            WorkProgress* progress = nullptr);
// ExportWavefront with Z up: every point and normal turned as ZUp
// (export/z_up.h) does, the faces as they are.
WriteResult ExportWavefrontZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                               WorkProgress* progress = nullptr);
