/*
 * Resamples a rectangle of one 24-bit buffer over the whole of another. StretchPixels24 works out
 * the source column of each destination column once, then walks the destination rows, finds each
 * source row with the same SourceAt, and copies three bytes a pixel.
 */
#include "picture/pixel_stretching.h"

#include <cstddef>
#include <vector>

#include "picture/temporary_bitmap.h"

namespace {

// The source coordinate under the centre of destination pixel i.
int SourceAt(int i, int origin, int sourceExtent, int destinationExtent) {
    // This is the centre i + 0.5 scaled in whole numbers: from 4 pixels to 2, i = 0 gives 4 / 4 =
    // 1 and i = 1 gives 12 / 4 = 3. 64 bits keep the product from overflowing int.
    const std::int64_t numerator = (2 * std::int64_t{i} + 1) * sourceExtent;
    return origin + static_cast<int>(numerator / (2 * std::int64_t{destinationExtent}));
}

}  // namespace

void StretchPixels24(const std::uint8_t* source, int sourceWidth, int sourceHeight, int xSrc,
                     int ySrc, int widthSrc, int heightSrc, std::uint8_t* destination,
                     int widthDest, int heightDest) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || widthSrc <= 0 || heightSrc <= 0 ||
        widthDest <= 0 || heightDest <= 0) {
        return;
    }
    const std::size_t sourceRow = TemporaryBitmapRowBytes(sourceWidth, 24);
    const std::size_t destinationRow = TemporaryBitmapRowBytes(widthDest, 24);
    std::vector<int> columns(static_cast<std::size_t>(widthDest));
    for (int x = 0; x < widthDest; ++x) {
        columns[static_cast<std::size_t>(x)] = SourceAt(x, xSrc, widthSrc, widthDest);
    }
    for (int y = 0; y < heightDest; ++y) {
        const int sourceY = SourceAt(y, ySrc, heightSrc, heightDest);
        // The rectangle may overhang the source, so the row is tested before a pointer into it is
        // formed.
        if (sourceY < 0 || sourceY >= sourceHeight) {
            continue;
        }
        // Both buffers run bottom-up; y counts from the top.
        const std::uint8_t* from =
            source + sourceRow * static_cast<std::size_t>(sourceHeight - 1 - sourceY);
        std::uint8_t* to = destination + destinationRow * static_cast<std::size_t>(heightDest - 1 - y);
        for (int x = 0; x < widthDest; ++x, to += 3) {
            const int sourceX = columns[static_cast<std::size_t>(x)];
            if (sourceX < 0 || sourceX >= sourceWidth) {
                continue;
            }
            const std::uint8_t* pixel = from + 3 * static_cast<std::size_t>(sourceX);
            to[0] = pixel[0];
            to[1] = pixel[1];
            to[2] = pixel[2];
        }
    }
}
