#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terrain/brightness_map.h"
#include "tests/terrain/picture_double.h"

namespace {

struct PixelCase {
    std::uint8_t blue, green, red, fourth;
    double expected;
};

class BrightnessMapTest : public ::testing::Test {
protected:
    void TearDown() override { FreeBrightnessMap(image); }
    PictureImage image;
};

TEST_F(BrightnessMapTest, ValueIsTheMeanOfTheThreeColourBytes) {
    const PixelCase cases[] = {
        {255, 255, 255, 0, 1.0},
        {0, 0, 0, 0, 0.0},
        {255, 0, 0, 0, 1.0 / 3.0},
        {0, 255, 0, 0, 1.0 / 3.0},
        {0, 0, 255, 0, 1.0 / 3.0},
        {10, 20, 30, 0, 60.0 / 765.0},
        {10, 20, 30, 255, 60.0 / 765.0},
        {10, 20, 30, 77, 0.0784313725490196},
    };
    image.pixelWidth = 1;
    image.pixelHeight = 1;
    for (const PixelCase& c : cases) {
        const std::uint8_t pixel[4] = {c.blue, c.green, c.red, c.fourth};
        ASSERT_EQ(ComputeBrightnessMap(image, pixel), 1);
        ASSERT_EQ(image.brightness->count, 1);
        EXPECT_EQ(image.brightness->values[0], c.expected)
            << "blue " << int{c.blue} << " green " << int{c.green} << " red " << int{c.red};
        EXPECT_EQ(SampleBrightness(image, 0, 0), c.expected);
    }
}

TEST_F(BrightnessMapTest, MapKeepsTheBufferOrderAndSamplingFlipsTheRows) {
    // 3 x 2, bottom row first: the sums 0..5 tell the values apart.
    std::vector<std::uint8_t> buffer;
    for (int i = 0; i < 6; ++i) {
        buffer.insert(buffer.end(), {static_cast<std::uint8_t>(i), 0, 0, 0});
    }
    image.pixelWidth = 3;
    image.pixelHeight = 2;
    ASSERT_EQ(ComputeBrightnessMap(image, buffer.data()), 1);
    ASSERT_EQ(image.brightness->count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.brightness->values[i], i / 765.0);
    }
    EXPECT_EQ(SampleBrightness(image, 0, 0), 3 / 765.0);  // top left
    EXPECT_EQ(SampleBrightness(image, 2, 1), 2 / 765.0);  // bottom right
    EXPECT_EQ(SampleBrightness(image, 2, 0), 5 / 765.0);
    EXPECT_EQ(SampleBrightness(image, 0, 1), 0.0);
}

TEST_F(BrightnessMapTest, RenderedPictureGivesItsTopRowAtRowZero) {
    UseFakePicture(image, 2, 2, {0xffffff, 0x000000, GreyOfSum(300), 0x0000ff});
    RenderPicturePixels(image);
    ASSERT_NE(image.brightness, nullptr);
    EXPECT_EQ(SampleBrightness(image, 0, 0), 1.0);
    EXPECT_EQ(SampleBrightness(image, 1, 0), 0.0);
    EXPECT_EQ(SampleBrightness(image, 0, 1), 300 / 765.0);
    EXPECT_EQ(SampleBrightness(image, 1, 1), 255 / 765.0);
}

TEST_F(BrightnessMapTest, ComputingAgainReplacesTheMap) {
    const std::uint8_t black[4] = {0, 0, 0, 0};
    const std::uint8_t white[4] = {255, 255, 255, 0};
    image.pixelWidth = 1;
    image.pixelHeight = 1;
    ASSERT_EQ(ComputeBrightnessMap(image, black), 1);
    ASSERT_EQ(ComputeBrightnessMap(image, white), 1);
    EXPECT_EQ(SampleBrightness(image, 0, 0), 1.0);
}

TEST_F(BrightnessMapTest, PictureWithoutPixelsGetsAnEmptyMap) {
    const std::uint8_t white[4] = {255, 255, 255, 0};
    const int sizes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 4}, {4, -3}};
    for (const auto& size : sizes) {
        image.pixelWidth = 1;
        image.pixelHeight = 1;
        ASSERT_EQ(ComputeBrightnessMap(image, white), 1);
        image.pixelWidth = static_cast<std::int16_t>(size[0]);
        image.pixelHeight = static_cast<std::int16_t>(size[1]);
        ASSERT_EQ(ComputeBrightnessMap(image, nullptr), 1);
        ASSERT_NE(image.brightness, nullptr);
        EXPECT_EQ(image.brightness->count, 0) << size[0] << " x " << size[1];
        EXPECT_EQ(image.brightness->values, nullptr);
    }
}

}  // namespace
