/*
 * Allocates a buffer with calloc, has RenderPicture paint into it, and leaves it in image.pixels
 * until DeleteTemporaryBitmap frees it.
 */
#include "picture/temporary_bitmap.h"

#include <cstdlib>

#include "platform/picture_loader.h"

std::size_t TemporaryBitmapRowBytes(int width, int bitCount) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount / 8);
    // Rounds up to a multiple of 4: 5 pixels of 24 bits take 15 bytes, and (15 + 3) & ~3 = 16.
    return (bytes + 3) & ~std::size_t{3};
}

const std::uint8_t* CreateTemporaryBitmap(PictureImage& image, int bitCount) {
    if (image.picture == nullptr || image.pixelWidth <= 0 || image.pixelHeight <= 0) {
        return nullptr;
    }
    const std::size_t size = TemporaryBitmapRowBytes(image.pixelWidth, bitCount) *
                             static_cast<std::size_t>(image.pixelHeight);
    // Zeroed, so that whatever the picture leaves unpainted reads black.
    image.pixels = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (image.pixels == nullptr) {
        return nullptr;
    }
    platform::RenderPicture(*image.picture, image.pixels, image.pixelWidth, image.pixelHeight,
                            bitCount);
    return image.pixels;
}

void DeleteTemporaryBitmap(PictureImage& image) {
    std::free(image.pixels);
    // Nulled so that a second call frees nothing.
    image.pixels = nullptr;
}
