// The terrain model's way to a picture's pixels.
#include "picture/temporary_bitmap.h"
#include "terrain/brightness_map.h"

void RenderPicturePixels(PictureImage& image) {
    if (image.picture == nullptr) {
        return;
    }
    const std::uint8_t* buffer = CreateTemporaryBitmap(image, 32);
    if (buffer == nullptr) {
        // No pixels, so no map: the old one would describe a render that
        // did not happen, and the mesh build reports the missing map.
        FreeBrightnessMap(image);
        return;
    }
    ComputeBrightnessMap(image, buffer);
    DeleteTemporaryBitmap(image);
}
