// Building the shown picture's terrain again off the window's thread: a new
// mesh from the picture's map, which the window only reads meanwhile, and
// settings of the job's own; the window puts it in place once it is ready.
#pragma once

#include <string>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

struct RebuiltTerrain {
    // Done, Refused (reason says why the terrain is given up) or Stopped.
    WorkResult result = WorkResult::Stopped;
    std::string reason;
    // The settings built with, full resolution's divisions set.
    TerrainSettings settings;
    TerrainMesh mesh;
    HeapArray<FaceNormal> normals;  // when asked and they fit
};

// The terrain of settings over picture (whose map is made), with its face
// normals when asked, telling progress and stopping when it asks.
RebuiltTerrain RebuildTerrainOffThread(const PictureImage& picture, const TerrainSettings& settings,
                                       bool normals, WorkProgress* progress);
