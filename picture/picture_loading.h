// Loading a picture file into a PictureImage and giving it back.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

// The largest picture accepted, checked from its header before any pixel is
// decoded. A side must fit the 16-bit pixel sizes. The pixel count bounds
// what one picture costs: its decoded copy in each of the two records (up to
// 4 bytes a pixel each), the 32-bit render buffer (4) and the brightness map
// (8), 20 bytes a pixel, so 2^28 pixels (16384 x 16384) come to 5 GiB, about
// the most a desktop can still hold.
constexpr std::int32_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// image must be empty. Returns 1 when loaded; 0 after a failure that has
// been shown to the user in a message box, the record left empty.
int LoadPicture(PictureImage& image, const char* path);

// Gives back the picture, its brightness map and the file bytes; does
// nothing for an empty record.
void ReleasePicture(PictureImage& image);
