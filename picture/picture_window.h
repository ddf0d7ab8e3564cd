// The part of a picture or model that a PictureReading asks for, and the
// refusals of what a file cannot give of it.
#pragma once

#include <string>

#include "picture/picture_crop.h"
#include "picture/picture_loading.h"
#include "platform/raster_file.h"
#include "terrain/terrain_document.h"

// The refusal of a crop that CropInside does not take of the picture at
// path, with the picture's size.
std::string CropOutside(const char* path, const PictureCrop& crop, int width, int height);

// The refusals of a box on a file without georeferencing, and of a
// reprojection of one that is not in degrees.
std::string NotGeoreferenced(const char* path);
std::string NotGeographic(const char* path);

// The window of raster, which description describes, that reading's crop
// or box asks for; the whole raster without either. Returns true; or false
// with the refusal in message and what was refused in refusal, which is
// None on success.
bool WindowToRead(const char* path, platform::RasterFile& raster,
                  const platform::RasterDescription& description, const PictureReading& reading,
                  platform::RasterWindow& window, std::string& message, ReadingRefusal& refusal);
