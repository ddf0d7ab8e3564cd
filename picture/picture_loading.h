// Loading a picture file into a PictureImage and giving it back.
#pragma once

#include "terrain/terrain_document.h"

// image must be empty. Returns 1 when loaded; 0 after a failure that has
// been shown to the user in a message box, the record left empty.
int LoadPicture(PictureImage& image, const char* path);

// Gives back the picture, its brightness map and the file bytes; does
// nothing for an empty record.
void ReleasePicture(PictureImage& image);
