// The PNG encoder: what it writes decodes back to the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/picture_loader.h"

TEST(PngEncoding, DecodesBackToThePixelsWithoutTheirFourthByte) {
    // 3 x 2, odd width so that rows are padded in the encoder's buffer; the
    // fourth bytes vary and must not show.
    const std::vector<std::uint8_t> rgba = {
        255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 17, 10, 20, 30, 255, 200, 100, 50, 9, 1, 2, 3, 255,
    };
    std::vector<std::uint8_t> png{42};
    ASSERT_TRUE(platform::EncodePng(rgba.data(), 3, 2, png));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    int width = 0, height = 0;
    ASSERT_TRUE(platform::ReadPictureSize(png.data(), png.size(), 96, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    platform::DecodeFailure failure = platform::DecodeFailure::None;
    std::uint8_t* decoded = platform::DecodePicturePixels(png.data(), png.size(), 3, 2, failure);
    ASSERT_NE(decoded, nullptr);
    std::vector<std::uint8_t> expected = rgba;
    for (std::size_t i = 3; i < expected.size(); i += 4)
        expected[i] = 255;
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + rgba.size()), expected);
    std::free(decoded);
}

TEST(PngEncoding, RefusesNoPixels) {
    std::vector<std::uint8_t> png{1, 2, 3};
    EXPECT_FALSE(platform::EncodePng(nullptr, 3, 2, png));
    EXPECT_TRUE(png.empty());
    const std::uint8_t pixel[4] = {};
    EXPECT_FALSE(platform::EncodePng(pixel, 0, 1, png));
}
