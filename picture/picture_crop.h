// A window of a loaded picture, cut out in memory.
#pragma once

#include "terrain/terrain_document.h"
#include "terrain/work_result.h"

// True when crop is a window of at least a pixel inside width x height.
bool CropInside(const PictureCrop& crop, int width, int height);

// Replaces cropped with the crop.width x crop.height window of whole whose
// top-left pixel is (crop.x, crop.y): its pixels, its brightness map and
// holes when it has them (the holes left empty when the window has none).
// An elevation model's levels are made again from the lowest to the highest
// valid level of the window, lowest and highest become the window's heights
// and its ground and footprint are the window's share of whole's.
// sourceBytes is left empty: the file's picture is no longer the one shown.
// Returns Done; Refused, cropped left empty, when the window is empty,
// leaves the picture, or of a model holds no valid level; NoMemory, cropped
// left empty, when memory runs out. whole is not changed.
WorkResult CropPicture(const PictureImage& whole, const PictureCrop& crop, PictureImage& cropped);
