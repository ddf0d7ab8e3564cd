// The platform's picture loader: what a picture file held in memory says of
// its size, decoding it, its extent, and rendering it scaled into a pixel
// buffer. Backend: GdkPixbuf (platform_pixbuf).
#pragma once

#include <cstddef>
#include <cstdint>

struct PictureObject;  // a decoded picture, defined by the backend

namespace platform {

// value x multiplier / divisor with a 64-bit intermediate, rounded to the
// nearest integer, halves away from zero; -1 when divisor is 0 or the result
// does not fit an int.
inline int MulDiv(int value, int multiplier, int divisor) {
    if (divisor == 0) {
        return -1;
    }
    std::int64_t product = std::int64_t{value} * multiplier;
    std::int64_t d = divisor;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    const std::int64_t result = product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d);
    if (result > INT32_MAX || result < INT32_MIN) {
        return -1;
    }
    return static_cast<int>(result);
}

// The extent in HIMETRIC units (2540 to the inch) of the picture in bytes,
// read from its header alone: no pixel is decoded and no pixel buffer made,
// whatever size the header claims. A raster picture's extent is its pixel
// size at the screen's resolution (ScreenDotsPerInchX/Y); a metafile's comes
// from its own header. Returns 1, or 0 when the bytes are no picture the
// loader knows or tell no usable size.
int ReadPictureExtent(const std::uint8_t* bytes, std::size_t size, std::int32_t& himetricWidth,
                      std::int32_t& himetricHeight);

// Decodes the bytes into a picture held at pixelWidth x pixelHeight, the size
// derived from the extent above: a metafile is rasterised at it; a raster
// picture must have it already (its own size comes back from its extent at
// any resolution below 2540 dpi) and is not decoded otherwise, so no pixel
// buffer larger than the size asked is ever made. The object keeps no
// reference to bytes. Null when the bytes cannot be decoded or memory runs
// out. Costs one full decode, and 3 or 4 bytes a pixel while the object lives.
PictureObject* DecodePicture(const std::uint8_t* bytes, std::size_t size, int pixelWidth,
                             int pixelHeight);

// The decoded picture's extent in HIMETRIC units, as ReadPictureExtent gave it.
void GetPictureExtent(const PictureObject& picture, std::int32_t& himetricWidth,
                      std::int32_t& himetricHeight);

// Paints the whole picture, upright and scaled to width x height, over the
// bottom-up buffer pixels: bitCount 32 (blue, green, red, a fourth byte left
// as it is, rows of width x 4 bytes) or 24 (blue, green, red, rows padded to
// a multiple of 4 bytes). Each pixel is laid over what the buffer holds with
// its opacity, colour x alpha / 255 + old x (255 - alpha) / 255, so that a
// transparent pixel leaves the buffer as it was. Costs one pass over the
// buffer, plus a scaled copy when the size differs from the decoded one.
void RenderPicture(const PictureObject& picture, std::uint8_t* pixels, int width, int height,
                   int bitCount);

// Frees the picture; null is ignored.
void ReleasePictureObject(PictureObject* picture);

}  // namespace platform
