// Loading the rasters the picture decoder cannot take at full precision:
// 16-bit pictures and elevation models, whose levels are read straight into
// the brightness map.
#pragma once

#include <string>

#include "platform/raster_file.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// image must be empty; description is what OpenRaster said of file, its
// size already accepted. Fills the map of levels and the pixels the preview
// shows (a model's levels in grey), in the phase "Lecture de l'image" of
// progress. Returns Done; Refused with the refusal in message (out of
// memory among them), or Stopped when progress asked to stop, image then
// holding what it had made (ReleasePicture frees it).
WorkResult LoadRaster(PictureImage& image, const char* path, platform::RasterFile& file,
                      const platform::RasterDescription& description, std::string& message,
                      WorkProgress* progress = nullptr);
