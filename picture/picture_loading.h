// Loading a picture file into a PictureImage and giving it back.
#pragma once

#include <cstdint>
#include <string>

#include "terrain/terrain_document.h"

// The largest picture accepted, checked from its header before any pixel is
// decoded. A side must fit the 16-bit pixel sizes. The pixel count bounds
// what one picture costs: its decoded pixels (4 bytes a pixel) and its
// brightness map (8), so 2^28 pixels (16384 x 16384) come to 3 GiB.
constexpr std::int32_t kMaxPictureSide = 32767;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

// image must be empty. Reads the file, checks its format and size from its
// header and decodes its pixels once, as LoadPicture does. Returns 1 when
// loaded; 0 with the refusal, naming the file, in message, the record left
// empty. Shows nothing.
int ReadPictureFile(PictureImage& image, const char* path, std::string& message);

// image must be empty. Reads the file, checks its size and decodes its pixels
// once, for the preview and the brightness map alike (the map is left to the
// caller). Returns 1 when loaded; 0 after a failure that has been shown to
// the user in a message box, the record left empty.
int LoadPicture(PictureImage& image, const char* path);

// Frees the pixels and the brightness map; does nothing for an empty record.
void ReleasePicture(PictureImage& image);
