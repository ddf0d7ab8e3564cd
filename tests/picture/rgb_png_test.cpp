// Our own PNG encoder: its files, made of bands deflated apart, decode back
// to the pixels through the platform's decoder, whatever their shape, and
// are the same bytes on one thread as on every core.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "export/png_encoding.h"
#include "platform/picture_loader.h"

namespace {

// Smooth rows with noise in them, as a terrain's colours are, and a fourth
// byte that must not show.
std::vector<std::uint8_t> Pixels(int width, int height) {
    std::vector<std::uint8_t> rgba(4 * static_cast<std::size_t>(width) * height);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        noise = noise * 1664525 + 1013904223;
        rgba[i] = static_cast<std::uint8_t>(i / 4 % width + (noise >> 29));
    }
    return rgba;
}

TEST(RgbPng, DecodesBackToThePixelsInAnyShape) {
    const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {64, 5000}, {90000, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::vector<std::uint8_t> rgba = Pixels(size.width, size.height);
        std::vector<std::uint8_t> png{42};
        ASSERT_TRUE(EncodeRgbPng(rgba.data(), size.width, size.height, png));
        int width = 0, height = 0;
        ASSERT_TRUE(platform::ReadPictureSize(png.data(), png.size(), 96, width, height));
        ASSERT_EQ(width, size.width);
        ASSERT_EQ(height, size.height);
        platform::DecodeFailure failure = platform::DecodeFailure::None;
        std::uint8_t* decoded =
            platform::DecodePicturePixels(png.data(), png.size(), width, height, failure);
        ASSERT_NE(decoded, nullptr);
        std::vector<std::uint8_t> expected = rgba;
        for (std::size_t i = 3; i < expected.size(); i += 4)
            expected[i] = 255;
        EXPECT_TRUE(std::vector<std::uint8_t>(decoded, decoded + rgba.size()) == expected);
        std::free(decoded);
        std::vector<std::uint8_t> alone;
        {
            const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            ASSERT_TRUE(EncodeRgbPng(rgba.data(), size.width, size.height, alone));
        }
        EXPECT_TRUE(alone == png);
    }
}

TEST(RgbPng, RefusesNoPixels) {
    std::vector<std::uint8_t> png{1, 2, 3};
    EXPECT_FALSE(EncodeRgbPng(nullptr, 3, 2, png));
    EXPECT_TRUE(png.empty());
    const std::uint8_t pixel[4] = {};
    EXPECT_FALSE(EncodeRgbPng(pixel, 1, 0, png));
}

}  // namespace
