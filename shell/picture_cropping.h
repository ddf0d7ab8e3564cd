// Cropping the picture opened: its terrain built again from a window of it,
// the whole picture kept for the preview.
#pragma once

#include "shell/shell.h"
#include "terrain/terrain_document.h"

// The picture opened, whole: what the preview shows and a crop is cut from.
const PictureImage& WholePicture(const Shell& shell);

// Builds the terrain of the document's settings over crop's window of the
// picture opened (in its pixels; none: the whole picture again) off the
// window's thread, and makes crop the shell's once the terrain is in place.
// Does nothing without a terrain, while other work runs, or for the crop in
// effect. A crop that the settings cannot be built over is refused in a box,
// everything staying as it was.
void CropShownPicture(Shell& shell, const PictureCrop& crop);
