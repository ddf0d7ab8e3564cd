// The 32-bit buffer the brightness map is computed from: row order, byte
// order, transparency, metafiles; and the map that rendering leaves.
#include <gtest/gtest.h>

#include "picture/picture_loading.h"
#include "picture/temporary_bitmap.h"
#include "terrain/brightness_map.h"
#include "tests/picture/picture_fixtures.h"

namespace {

const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};
const Colour kRed{255, 0, 0};

struct Bgrx {
    int blue, green, red, fourth;
    bool operator==(const Bgrx&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bgrx& p) {
    return out << "(b " << p.blue << ", g " << p.green << ", r " << p.red << ", x " << p.fourth << ")";
}

// Pixel x of row `row` of the buffer as stored (row 0 first in memory).
Bgrx StoredPixel(const std::uint8_t* buffer, int width, int row, int x) {
    const std::uint8_t* p = buffer + 4 * (static_cast<std::size_t>(row) * width + x);
    return {p[0], p[1], p[2], p[3]};
}

class Rendering : public testing::Test {
protected:
    void Load(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = directory.Write(name, bytes);
        ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    }
    void TearDown() override { ReleasePicture(image); }

    TestDirectory directory;
    PictureImage image;
};

TEST_F(Rendering, StoresTheBottomRowFirst) {
    Load("halves.bmp", MakeBmp(6, 4, [](int, int y) { return y < 2 ? kWhite : kBlack; }));
    const std::uint8_t* buffer = CreateTemporaryBitmap(image, 32);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(image.pixels, buffer);
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(StoredPixel(buffer, 6, 0, x), (Bgrx{0, 0, 0, 0})) << x;
        EXPECT_EQ(StoredPixel(buffer, 6, 3, x), (Bgrx{255, 255, 255, 0})) << x;
    }
    DeleteTemporaryBitmap(image);
    EXPECT_EQ(image.pixels, nullptr);

    // The 24-bit bitmap of drawing: the same order, rows padded to 20 bytes.
    const std::uint8_t* drawn = CreateTemporaryBitmap(image, 24);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(TemporaryBitmapRowBytes(6, 24), 20u);
    EXPECT_EQ(std::vector<std::uint8_t>(drawn, drawn + 20), std::vector<std::uint8_t>(20, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(drawn + 60, drawn + 78), std::vector<std::uint8_t>(18, 255));
    EXPECT_EQ(drawn[78], 0);
    DeleteTemporaryBitmap(image);
}

TEST_F(Rendering, TransparentGifPixelsReadBlack) {
    // Columns: transparent, transparent, white, red.
    const Colour palette[4] = {kWhite, kRed, kBlack, {0, 255, 0}};
    Load("clear.gif", MakeGif(4, 3, palette, [](int x, int) { return x < 2 ? 3 : x - 2; }));
    const std::uint8_t* buffer = CreateTemporaryBitmap(image, 32);
    ASSERT_NE(buffer, nullptr);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(StoredPixel(buffer, 4, row, 0), (Bgrx{0, 0, 0, 0}));
        EXPECT_EQ(StoredPixel(buffer, 4, row, 1), (Bgrx{0, 0, 0, 0}));
        EXPECT_EQ(StoredPixel(buffer, 4, row, 2), (Bgrx{255, 255, 255, 0}));
        EXPECT_EQ(StoredPixel(buffer, 4, row, 3), (Bgrx{0, 0, 255, 0}));
    }
    DeleteTemporaryBitmap(image);
}

// A partly transparent pixel is laid over the black of the empty buffer:
// colour x alpha / 255, rounded.
TEST_F(Rendering, PartialAlphaDarkensTowardBlack) {
    Load("alpha.png", MakeSaved("png", 3, 1, [](int x, int) {
             return x == 0 ? Colour{200, 100, 50, 128} : x == 1 ? Colour{255, 255, 255, 0} : kWhite;
         }));
    const std::uint8_t* buffer = CreateTemporaryBitmap(image, 32);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(StoredPixel(buffer, 3, 0, 0), (Bgrx{25, 50, 100, 0}));
    EXPECT_EQ(StoredPixel(buffer, 3, 0, 1), (Bgrx{0, 0, 0, 0}));
    EXPECT_EQ(StoredPixel(buffer, 3, 0, 2), (Bgrx{255, 255, 255, 0}));
    DeleteTemporaryBitmap(image);
}

TEST_F(Rendering, MetafileIsRasterisedAtTheSizeOfItsHeader) {
    // 3 x 1.5 inches: 288 x 144 pixels.
    Load("box.wmf", MakeWmf(3000, 1500, 1000));
    ASSERT_EQ(image.pixelWidth, 288);
    ASSERT_EQ(image.pixelHeight, 144);
    const std::uint8_t* buffer = CreateTemporaryBitmap(image, 32);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(StoredPixel(buffer, 288, 72, 144), (Bgrx{0, 0, 255, 0})) << "the red middle";
    DeleteTemporaryBitmap(image);
}

TEST_F(Rendering, RenderPicturePixelsLeavesOneMapOfTheBuffer) {
    Load("halves.bmp", MakeBmp(3, 2, [](int x, int y) {
             return y == 0 ? kWhite : x == 0 ? kRed : Colour{30, 20, 10};
         }));
    RenderPicturePixels(image);
    ASSERT_NE(image.brightness, nullptr);
    EXPECT_EQ(image.pixels, nullptr) << "the buffer lives only during the call";
    ASSERT_EQ(image.brightness->count, 6);
    // Bottom row first: red, then (30, 20, 10) twice; the top row white.
    EXPECT_DOUBLE_EQ(image.brightness->values[0], 255 / 765.0);
    EXPECT_DOUBLE_EQ(image.brightness->values[1], 60 / 765.0);
    EXPECT_DOUBLE_EQ(image.brightness->values[5], 1.0);
    EXPECT_DOUBLE_EQ(SampleBrightness(image, 0, 0), 1.0);

    // Rendering again replaces the map (the old one is freed: see LSan).
    RenderPicturePixels(image);
    ASSERT_NE(image.brightness, nullptr);
    EXPECT_EQ(image.brightness->count, 6);
}

TEST(RenderPicturePixels, AnEmptyRecordGetsNoMap) {
    PictureImage image;
    RenderPicturePixels(image);
    EXPECT_EQ(image.brightness, nullptr);
    EXPECT_EQ(CreateTemporaryBitmap(image, 32), nullptr);
}

}  // namespace
