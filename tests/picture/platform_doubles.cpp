// The window system as the picture code sees it in these tests: a screen of
// 96 dots per inch, and a stretched copy that only records what it made.
#include <cstring>

#include "picture/pixel_stretching.h"
#include "tests/picture/picture_fixtures.h"

StretchedDraw lastStretchedDraw;

namespace platform {

int ScreenDotsPerInchX() { return 96; }
int ScreenDotsPerInchY() { return 96; }

void DrawPixelsStretched(DeviceContext dc, int xDest, int yDest, int widthDest, int heightDest,
                         const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int xSrc,
                         int ySrc, int widthSrc, int heightSrc) {
    StretchedDraw& draw = lastStretchedDraw;
    ++draw.calls;
    draw.dc = dc;
    draw.destination = {xDest, yDest, widthDest, heightDest};
    draw.source = {xSrc, ySrc, widthSrc, heightSrc};
    draw.sourceWidth = sourceWidth;
    draw.sourceHeight = sourceHeight;
    const std::size_t rowBytes = (static_cast<std::size_t>(widthDest) * 3 + 3) & ~std::size_t{3};
    draw.pixels.assign(rowBytes * static_cast<std::size_t>(heightDest), kUntouched);
    StretchPixels24(pixels, sourceWidth, sourceHeight, xSrc, ySrc, widthSrc, heightSrc,
                    draw.pixels.data(), widthDest, heightDest);
}

}  // namespace platform
