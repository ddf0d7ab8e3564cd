// Loading the rasters the picture decoder cannot take at full precision:
// 16-bit pictures and elevation models, whose levels are read straight into
// the brightness map.
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster_file.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// "Impossible de lire les altitudes de « path » : reason" and "Aucune
// altitude valide dans « path »", in the user's language; reason (a
// library's) is made printable.
std::string HeightsUnreadable(const char* path, const std::string& reason);
std::string NoValidHeight(const char* path);

// image must be empty; description is what OpenRaster said of file, its
// size and ground those of window (DescribeWindow), already accepted. Reads
// window alone and fills the map of levels and the pixels the preview shows
// (a model's levels in grey), in the phase "Lecture de l'image" of progress.
// A model's holes, its nodata and non-finite samples, are marked in
// map.holes; by nodataMode kNodataFill they are first filled from their
// edges, none then left. Returns Done; Refused with the refusal in message (out of
// memory among them), or Stopped when progress asked to stop, image then
// holding what it had made (ReleasePicture frees it).
WorkResult LoadRaster(PictureImage& image, const char* path, platform::RasterFile& file,
                      const platform::RasterDescription& description,
                      const platform::RasterWindow& window, std::int32_t nodataMode,
                      std::string& message, WorkProgress* progress = nullptr);
