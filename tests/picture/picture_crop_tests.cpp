// CropPicture: a window of a loaded picture or model, cut out in memory.
#include <gtest/gtest.h>

#include <vector>

#include "picture/picture_crop.h"

namespace {

// A model of width x height heights lowest + level * (highest - lowest),
// holes where hole is 1, grey pixels standing for their level.
PictureImage Model(int width, int height, const std::vector<double>& levels,
                   const std::vector<std::uint8_t>& holes) {
    PictureImage image;
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    image.elevation = true;
    image.georeferenced = true;
    // A span of 200 puts level 0.25 at height 150 and level 0.75 at 250.
    image.lowest = 100.0;
    image.highest = 300.0;
    image.groundWidth = 400.0;
    image.groundHeight = 300.0;
    image.brightness.width = width;
    image.brightness.height = height;
    image.brightness.values.Assign(levels.data(), levels.size());
    // Without holes the map's array stays empty, rather than filled with zeros.
    if (!holes.empty()) image.brightness.holes.Assign(holes.data(), holes.size());
    image.pixels.Allocate(4 * levels.size());
    // Each byte holds its own offset, whatever the level: pixel 3 is 12, 13, 14, 15. A copied
    // pixel can thus be told from one drawn anew from its level.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (int c = 0; c < 4; ++c)
            image.pixels[4 * i + c] = static_cast<std::uint8_t>(i * 4 + c);
    }
    return image;
}

// The window's own heights, 150, 200 and 250, become its whole range, so its levels spread again
// from 0 to 1. The 1.0 levels lie outside the window and the hole's 0.0 does not count; either
// would widen the range to 300 or down to 100.
TEST(PictureCrop, AModelsWindowSpansItsOwnLevelsAndKeepsItsHoles) {
    // 4 x 3; the window (1, 1, 2, 2) holds 0.25, hole, 0.5, 0.75.
    const PictureImage whole = Model(4, 3,
                                     {0.0, 1.0, 0.0, 0.0,   //
                                      0.0, 0.25, 0.0, 1.0,  //
                                      0.0, 0.5, 0.75, 0.0},
                                     {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    PictureImage cropped;
    ASSERT_EQ(CropPicture(whole, PictureCrop{1, 1, 2, 2}, cropped), WorkResult::Done);
    EXPECT_EQ(cropped.pixelWidth, 2);
    EXPECT_EQ(cropped.pixelHeight, 2);
    ASSERT_EQ(cropped.brightness.values.size(), 4u);
    const std::vector<double> levels(cropped.brightness.values.begin(),
                                     cropped.brightness.values.end());
    // Exact comparison holds because quarters and halves have exact binary forms. The second 0.0
    // is the hole's level, the first the lowest height's.
    EXPECT_EQ(levels, (std::vector<double>{0.0, 0.0, 0.5, 1.0}));
    const std::vector<std::uint8_t> holes(cropped.brightness.holes.begin(),
                                          cropped.brightness.holes.end());
    EXPECT_EQ(holes, (std::vector<std::uint8_t>{0, 1, 0, 0}));
    EXPECT_DOUBLE_EQ(cropped.lowest, 150.0);
    EXPECT_DOUBLE_EQ(cropped.highest, 250.0);
    // The ground shrinks with the pixels: 400 x 2 / 4 and 300 x 2 / 3 both give 200.
    EXPECT_DOUBLE_EQ(cropped.groundWidth, 200.0);
    EXPECT_DOUBLE_EQ(cropped.groundHeight, 200.0);
    EXPECT_TRUE(cropped.elevation && cropped.georeferenced);
    // The grey of the highest level, white.
    EXPECT_EQ(cropped.pixels[4 * 3], 255);
    EXPECT_TRUE(cropped.sourceBytes.empty());
}

// Without elevation the levels are not spread again: 0.4 and 0.5 come through unchanged, and the
// pixels are copied as they are.
TEST(PictureCrop, APicturesWindowIsItsPixelsAndAWindowWithoutHolesHasNone) {
    // The only hole, at column 2 of the top row, lies outside the window taken below, so the
    // result must carry no hole array at all.
    PictureImage whole = Model(3, 2, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, {0, 0, 1, 0, 0, 0});
    whole.elevation = false;
    whole.georeferenced = false;
    // These bytes stand for the whole picture, so a cropped one must not keep them or their type.
    whole.sourceBytes.Allocate(8);
    whole.sourceMime = "image/png";
    PictureImage cropped;
    ASSERT_EQ(CropPicture(whole, PictureCrop{0, 1, 2, 1}, cropped), WorkResult::Done);
    const std::vector<std::uint8_t> pixels(cropped.pixels.begin(), cropped.pixels.end());
    // The window starts at pixel 3, the first of the second row, hence bytes 12 to 19.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(cropped.brightness.values[0], 0.4);
    EXPECT_EQ(cropped.brightness.values[1], 0.5);
    EXPECT_TRUE(cropped.brightness.holes.empty());
    EXPECT_TRUE(cropped.sourceBytes.empty());
    EXPECT_EQ(cropped.sourceMime, nullptr);
}

TEST(PictureCrop, RefusesAWindowThatIsEmptyOrLeavesThePicture) {
    const PictureImage whole = Model(4, 3, std::vector<double>(12, 0.5), {});
    // A model with holes alone has no height to take a range from, so even a window that fits is
    // refused.
    PictureImage holesOnly = Model(2, 1, {0.0, 0.0}, {1, 1});
    // Empty sides come first, then negative corners, then windows past the right or bottom edge.
    // In the last case x + width exceeds the largest int, so a bounds check adding them as ints
    // would overflow.
    for (const PictureCrop crop :
         {PictureCrop{0, 0, 0, 3}, PictureCrop{0, 0, 4, 0}, PictureCrop{-1, 0, 2, 2},
          PictureCrop{0, -1, 2, 2}, PictureCrop{3, 0, 2, 1}, PictureCrop{0, 2, 1, 2},
          PictureCrop{0, 0, 5, 3}, PictureCrop{1, 1, 2147483647, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << crop.x << "," << crop.y << "," << crop.width << "," << crop.height);
        // A fresh result for each window, so that pixels found after a refusal could only come
        // from that call.
        PictureImage cropped;
        EXPECT_EQ(CropPicture(whole, crop, cropped), WorkResult::Refused);
        EXPECT_TRUE(cropped.pixels.empty());
    }
    PictureImage cropped;
    EXPECT_EQ(CropPicture(holesOnly, PictureCrop{0, 0, 2, 1}, cropped), WorkResult::Refused);
}

}  // namespace
