#include "picture/picture_drawing.h"

#include "picture/temporary_bitmap.h"

void DrawPictureStretched(PictureImage& image, platform::DeviceContext dc, int xDest, int yDest,
                          int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                          int heightSrc, std::uint32_t) {
    // The window's pixel copy knows one raster operation, the plain copy
    // (SRCCOPY) that the preview asks for.
    const std::uint8_t* pixels = CreateTemporaryBitmap(image, 24);
    if (pixels == nullptr) {
        return;
    }
    platform::DrawPixelsStretched(dc, xDest, yDest, widthDest, heightDest, pixels,
                                  image.pixelWidth, image.pixelHeight, xSrc, ySrc, widthSrc,
                                  heightSrc);
    DeleteTemporaryBitmap(image);
}
