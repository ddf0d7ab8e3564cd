// Reading the shown picture's file again off the window's thread, its holes
// as new settings say, and building its terrain over the crop in effect;
// nothing the window shows is touched, the window puts the result in place.
#pragma once

#include <string>

#include "shell/rebuild_job.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

struct RereadRequest {
    std::string path;
    // The crop in effect, in the whole picture's pixels; none: the whole.
    PictureCrop crop;
    TerrainSettings settings;
    bool normals = false;
};

struct RereadPicture {
    enum Outcome {
        Built,
        Stopped,
        // The loader refused the file: message is its words, shown as they are.
        Unreadable,
        // The crop or the settings cannot be built over what was read:
        // message is why, in French without its final period.
        Refused,
    } outcome = Stopped;
    std::string message;
    // Built: the picture read, whole, and the crop's window of it (empty
    // without a crop); the terrain's result says whether it was made.
    PictureImage whole;
    PictureImage cropped;
    RebuiltTerrain terrain;
};

// Reads request's file with its settings' holes mode and builds the terrain
// of those settings, as they are, over the crop's window of it, telling
// progress and stopping when it asks. Only Built with a terrain made holds
// pictures; every other outcome releases them.
RereadPicture RereadPictureOffThread(const RereadRequest& request, WorkProgress* progress);
