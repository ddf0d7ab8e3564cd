// The GdkPixbuf decoder on its own: the size a metafile header gives at a
// resolution, and the decodes it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/picture_loader.h"
#include "tests/picture/picture_fixtures.h"

namespace {

// right and bottom are counted in units of which unitsPerInch make an inch: 2000 at 1000 is two
// inches, or 192 pixels at 96 dots per inch. width and height are not compared when read is false.
struct MetafileSize {
    const char* name;
    int right, bottom, unitsPerInch, dotsPerInch;
    bool read;  // ReadPictureSize's answer
    int width, height;
};

// GoogleTest finds this by argument lookup and shows the case's name instead of a dump of its
// bytes.
void PrintTo(const MetafileSize& c, std::ostream* out) { *out << c.name; }

class MetafileHeaderSize : public testing::TestWithParam<MetafileSize> {};

// Two roundings take place, first to hundredths of a millimetre, 2540 to the inch, then to pixels.
// 47 units of 1000 to the inch are 119.38, so 119, and 119 x 96 / 2540 = 4.498 gives 4.
TEST_P(MetafileHeaderSize, GoesThroughHundredthsOfAMillimetre) {
    const MetafileSize& c = GetParam();
    const std::vector<std::uint8_t> wmf = MakeWmf(c.right, c.bottom, c.unitsPerInch);
    // No case expects -7, so a size left unwritten fails even where 0 is expected.
    int width = -7;
    int height = -7;
    ASSERT_EQ(platform::ReadPictureSize(wmf.data(), wmf.size(), c.dotsPerInch, width, height),
              c.read);
    if (c.read) {
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// A size that rounds down to 0 pixels is still read, as BelowHalfAPixel shows, while a zero height
// or zero units per inch in the header itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileHeaderSize,
    testing::Values(MetafileSize{"TwoInchesAt96", 2000, 1000, 1000, 96, true, 192, 96},
                    MetafileSize{"TwoInchesAt120", 2000, 1000, 1000, 120, true, 240, 120},
                    // 47 units: 119 hundredths of a millimetre, 4 pixels; straight
                    // from the units it would be 5 (and 10 for 99).
                    MetafileSize{"RoundedAtEachStep", 47, 99, 1000, 96, true, 4, 9},
                    // 1/254 inch is 10 hundredths of a millimetre, half a pixel at 127 dpi.
                    MetafileSize{"HalfAPixelRoundsUp", 1, 1, 254, 127, true, 1, 1},
                    MetafileSize{"BelowHalfAPixel", 1, 1, 1000, 96, true, 0, 0},
                    MetafileSize{"NoHeight", 2000, 0, 1000, 96, false, 0, 0},
                    MetafileSize{"NoUnitsPerInch", 2000, 1000, 0, 96, false, 0, 0}),
    [](const testing::TestParamInfo<MetafileSize>& info) { return std::string(info.param.name); });

// What ReadPictureSize does not vouch for is not decoded.
TEST(DecodePicturePixels, RefusesARasterAtAnotherSizeAndABareMetafile) {
    const std::vector<std::uint8_t> bmp = test_support::MakeBmp(6, 4, [](int, int) {
        return Rgba{1, 2, 3};
    });
    // ReadPictureSize refuses these bytes, as checked below, so the decoder must too, even at 192
    // x 96, the size the same figures give in TwoInchesAt96.
    const std::vector<std::uint8_t> bare = MakeWmf(2000, 1000, 1000, false);
    const int warningsBefore = GlibWarningCount();
    struct Case {
        const std::vector<std::uint8_t>& bytes;
        int width, height;
    };
    // A raster is decoded at its own 6 x 4 only: one row more, one column less, an exact half and
    // a zero width all count as corrupt.
    for (const Case& c : {Case{bmp, 6, 5}, Case{bmp, 5, 4}, Case{bmp, 3, 2}, Case{bmp, 0, 4},
                          Case{bare, 192, 96}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Starting from None shows that the call itself set Corrupt.
        platform::DecodeFailure failure = platform::DecodeFailure::None;
        std::uint8_t* pixels = platform::DecodePicturePixels(c.bytes.data(), c.bytes.size(),
                                                             c.width, c.height, failure);
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(failure, platform::DecodeFailure::Corrupt);
        // Does nothing on the expected null, and releases the buffer if a decode succeeded after
        // all.
        std::free(pixels);
    }
    int width = 0;
    int height = 0;
    EXPECT_FALSE(platform::ReadPictureSize(bare.data(), bare.size(), 96, width, height));
    // The refusals must also leave GLib's warning count as it was.
    EXPECT_EQ(GlibWarningCount(), warningsBefore);
}

}  // namespace
