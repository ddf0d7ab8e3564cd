// Building the shown picture's terrain again off the window's thread: a new
// mesh from the picture's map, or from a crop of it, which the window only
// reads meanwhile, and settings of the job's own; the window puts it in
// place once it is ready.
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

// A crop of the picture opened and its terrain.
struct CroppedTerrain {
    // The terrain cannot be made over the crop: refusal says why, in French
    // without its final period, and nothing else is made.
    std::string refusal;
    // The crop, its map made; empty when the whole picture was asked for.
    PictureImage picture;
    RebuiltTerrain terrain;
};

// The terrain of settings over crop's window of whole (whose map is made),
// or over whole itself when crop is none; a georeferenced one at the real
// relief of what it covers. Telling progress and stopping when it asks.
CroppedTerrain CropTerrainOffThread(const PictureImage& whole, const PictureCrop& crop,
                                    const TerrainSettings& settings, bool normals,
                                    WorkProgress* progress);
