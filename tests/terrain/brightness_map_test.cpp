/*
 * Checks the brightness map from pixel bytes to sampled values: the formula, the order of the
 * rows, reuse after freeing, and pictures without pixels. The tests share one map through the
 * fixture, which they fill by ComputeBrightnessMap or from a colour table and read directly or
 * through SampleBrightness.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terrain/brightness_map.h"
#include "tests/terrain/pixel_tables.h"

namespace {

class BrightnessMapTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early. It may meet a map that is already freed or was
    // never filled, so FreeBrightnessMap has to bear both.
    void TearDown() override { FreeBrightnessMap(map); }
    BrightnessMap map;
};

TEST_F(BrightnessMapTest, ValueIsTheMeanOfTheThreeColourBytes) {
    // The mean is the sum of the three bytes over 3 x 255 = 765: 30 + 20 + 10 gives 60 / 765. That
    // colour comes with fourth bytes 0, 255 and 77 to show that the fourth does not count.
    const struct {
        std::uint8_t red, green, blue, fourth;
        double expected;
    } cases[] = {
        {255, 255, 255, 0, 1.0},         {0, 0, 0, 0, 0.0},
        {255, 0, 0, 0, 1.0 / 3.0},       {0, 255, 0, 0, 1.0 / 3.0},
        {0, 0, 255, 0, 1.0 / 3.0},       {30, 20, 10, 0, 60.0 / 765.0},
        {30, 20, 10, 255, 60.0 / 765.0}, {30, 20, 10, 77, 0.0784313725490196},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "red " << int{c.red} << " green " << int{c.green}
                                        << " blue " << int{c.blue} << " fourth " << int{c.fourth});
        const std::uint8_t pixel[4] = {c.red, c.green, c.blue, c.fourth};
        ASSERT_EQ(ComputeBrightnessMap(pixel, 1, 1, map), WorkResult::Done);
        ASSERT_EQ(map.width, 1);
        ASSERT_EQ(map.height, 1);
        EXPECT_EQ(map.values[0], c.expected);
        EXPECT_EQ(SampleBrightness(map, 0, 0), c.expected);
        FreeBrightnessMap(map);
    }
}

TEST_F(BrightnessMapTest, MapKeepsThePixelOrderWithRowZeroAtTheTop) {
    // 3 x 2, top row first: the sums 0..5 tell the values apart.
    std::vector<std::uint8_t> pixels;
    // Pixel i has red i and nothing else, so its value is i / 765. The second row starts at pixel
    // 3.
    for (int i = 0; i < 6; ++i) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i), 0, 0, 255});
    }
    ASSERT_EQ(ComputeBrightnessMap(pixels.data(), 3, 2, map), WorkResult::Done);
    ASSERT_EQ(map.width, 3);
    ASSERT_EQ(map.height, 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(map.values[i], i / 765.0);
    }
    EXPECT_EQ(SampleBrightness(map, 0, 0), 0.0);        // top left
    EXPECT_EQ(SampleBrightness(map, 2, 0), 2 / 765.0);  // top right
    EXPECT_EQ(SampleBrightness(map, 0, 1), 3 / 765.0);  // bottom left
    EXPECT_EQ(SampleBrightness(map, 2, 1), 5 / 765.0);  // bottom right
}

TEST_F(BrightnessMapTest, TableTopRowIsRowZero) {
    // The last colour is pure blue, whose sum is 255, so each of the four corners has a value of
    // its own.
    map = MapOfColours(2, 2, {0xffffff, 0x000000, GreyOfSum(300), 0x0000ff});
    EXPECT_EQ(SampleBrightness(map, 0, 0), 1.0);
    EXPECT_EQ(SampleBrightness(map, 1, 0), 0.0);
    EXPECT_EQ(SampleBrightness(map, 0, 1), 300 / 765.0);
    EXPECT_EQ(SampleBrightness(map, 1, 1), 255 / 765.0);
}

TEST_F(BrightnessMapTest, ComputingAfterFreeingReplacesTheMap) {
    const std::uint8_t black[4] = {0, 0, 0, 255};
    const std::uint8_t white[4] = {255, 255, 255, 255};
    ASSERT_EQ(ComputeBrightnessMap(black, 1, 1, map), WorkResult::Done);
    FreeBrightnessMap(map);
    // Freeing must reset the sizes along with the array, or the map would claim samples it no
    // longer has.
    EXPECT_EQ(map.values.data(), nullptr);
    EXPECT_EQ(map.width, 0);
    EXPECT_EQ(map.height, 0);
    ASSERT_EQ(ComputeBrightnessMap(white, 1, 1, map), WorkResult::Done);
    EXPECT_EQ(SampleBrightness(map, 0, 0), 1.0);
}

TEST_F(BrightnessMapTest, PictureWithoutPixelsGetsAnEmptyMap) {
    // A zero or negative side counts as done, not as an error. The null pointer shows that no
    // pixel is read.
    const int sizes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 4}, {4, -3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        ASSERT_EQ(ComputeBrightnessMap(nullptr, size[0], size[1], map), WorkResult::Done);
        EXPECT_EQ(map.values.data(), nullptr);
        EXPECT_EQ(map.width, 0);
        EXPECT_EQ(map.height, 0);
    }
}

}  // namespace
