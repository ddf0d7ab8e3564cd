// Drawing a picture stretched: the pixels that reach the window.
#include <gtest/gtest.h>

#include <array>

#include "picture/picture_drawing.h"
#include "picture/picture_loading.h"
#include "picture/pixel_stretching.h"
#include "tests/picture/picture_fixtures.h"

namespace {

const Colour kRed{255, 0, 0};
const Colour kBlue{0, 0, 255};

// Pixel (x, y) from the top left of a bottom-up 24-bit buffer, as r, g, b.
std::array<int, 3> PixelAt(const std::vector<std::uint8_t>& pixels, int width, int height, int x,
                           int y) {
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::uint8_t* p = pixels.data() + row * static_cast<std::size_t>(height - 1 - y) + 3 * x;
    return {p[2], p[1], p[0]};
}

auto* const kDc = reinterpret_cast<platform::DeviceContext>(0x1234);

TEST(DrawPictureStretched, A400By100PictureFillsThePreviewSquare) {
    TestDirectory directory;
    const auto path = directory.Write(
        "wide.bmp", MakeBmp(400, 100, [](int x, int) { return x < 200 ? kRed : kBlue; }));
    PictureImage image;
    ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    lastStretchedDraw = {};

    DrawPictureStretched(image, kDc, 0, 0, 192, 192, 0, 0, image.pixelWidth, image.pixelHeight,
                         SRCCOPY);

    const StretchedDraw& draw = lastStretchedDraw;
    ASSERT_EQ(draw.calls, 1);
    EXPECT_EQ(draw.dc, kDc);
    EXPECT_EQ(draw.sourceWidth, 400);
    EXPECT_EQ(draw.sourceHeight, 100);
    EXPECT_EQ(draw.source.width, 400);
    EXPECT_EQ(draw.source.height, 100);
    EXPECT_EQ(draw.destination.width, 192);
    EXPECT_EQ(draw.destination.height, 192);
    EXPECT_EQ(image.pixels, nullptr);
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 192; ++x) {
            const auto expected = x < 96 ? std::array<int, 3>{255, 0, 0} : std::array<int, 3>{0, 0, 255};
            ASSERT_EQ(PixelAt(draw.pixels, 192, 192, x, y), expected) << x << ", " << y;
        }
    }
    ReleasePicture(image);
}

TEST(DrawPictureStretched, AnEmptyRecordDrawsNothing) {
    PictureImage image;
    lastStretchedDraw = {};
    DrawPictureStretched(image, kDc, 0, 0, 192, 192, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(lastStretchedDraw.calls, 0);
}

// Source rectangles are counted from the top left; a part outside the
// source leaves the destination as it was.
TEST(StretchPixels24, TakesTheSourceRectangleFromTheTop) {
    // 2 x 2 source: top row red, blue; bottom row white, black (bottom-up).
    const std::vector<std::uint8_t> source = {255, 255, 255, 0, 0, 0, 0, 0,
                                              0,   0,   255, 255, 0, 0, 0, 0};
    std::vector<std::uint8_t> destination(8 * 4, kUntouched);  // 2 x 4, rows of 8 bytes
    StretchPixels24(source.data(), 2, 2, 1, 0, 2, 1, destination.data(), 2, 4);
    // Source columns 1 and 2 of the top row: blue, then outside.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(PixelAt(destination, 2, 4, 0, y), (std::array<int, 3>{0, 0, 255}));
        EXPECT_EQ(PixelAt(destination, 2, 4, 1, y),
                  (std::array<int, 3>{kUntouched, kUntouched, kUntouched}));
    }
}

}  // namespace
