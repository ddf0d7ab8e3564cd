// Opening a picture in the window: the loader's refusal told in a message
// box.
#pragma once

#include "picture/picture_loading.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// Reads the file into image (ReadPictureFile, asking sizeCheck), replacing
// what it held. Returns true when loaded; false with the record left empty,
// after showing the refusal in a message box (nothing is shown when progress
// asked to stop, nor for sizeCheck's refusal, which its caller tells).
bool LoadPicture(PictureImage& image, const char* path, WorkProgress* progress = nullptr,
                 const PictureSizeCheck& sizeCheck = {});
