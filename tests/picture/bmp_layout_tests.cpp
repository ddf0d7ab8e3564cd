// Where an indexed BMP's palette and rows are laid out again for the decoder,
// and the hostile headers that are left to it as they are.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture/bmp_layout.h"
#include "tests/support/bmp_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::Rgba;

// 5 x 2, 8 bits, two colours: rows of 8 bytes.
Bytes Indexed(bool os2, std::size_t gap) {
    // Every row holds the indices 0 1 0 1 0. BMP rows fill whole groups of 4 bytes, so 5 pixels
    // take 8 bytes and the two rows 16.
    return test_support::MakeIndexedBmp(
        {5, 2, {Rgba{0, 0, 0}, Rgba{255, 255, 255}}, [](int x, int) { return x % 2; }, os2, gap});
}

// Low byte first, as BMP stores its numbers: 257 becomes 01 01 00 00. The four bytes from at must
// already exist in bytes, since nothing is checked here.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Takes its bytes by value, so the cases below can each patch the same file without changing it
// for the next one.
Bytes With32(Bytes bytes, std::size_t at, std::uint32_t value) {
    Put32(bytes, at, value);
    return bytes;
}

TEST(BmpLayout, ARelayoutOnlyWhereThePaletteIsNotWhereTheDecoderReadsIt) {
    const Bytes gap = Indexed(false, 30);
    const Bytes os2 = Indexed(true, 0);
    // The patched offsets are 10 for where the rows start, 14 for the size of the info header, 18
    // for the width, 22 for the height and 46 for the number of colours. A height of 0x80000000 is
    // the lowest signed 32-bit value, which has no positive counterpart.
    const struct {
        const char* name;
        Bytes bytes;
        bool relaid;
    } cases[] = {
        {"palette before the rows", Indexed(false, 0), false},
        {"a gap past the palette", gap, true},
        {"an OS/2 palette of 2 of 256", os2, true},
        {"the last row cut short", Bytes(gap.begin(), gap.end() - 1), false},
        {"an OS/2 row cut short", Bytes(os2.begin(), os2.end() - 1), false},
        {"rows said to start past the end", With32(gap, 10, 0xFFFFFFF0u), false},
        {"rows said to start inside the headers", With32(gap, 10, 20), false},
        {"more colours than 8 bits have", With32(gap, 46, 257), false},
        {"a width no file holds", With32(gap, 18, 0x7FFFFFFF), false},
        {"a height no file holds", With32(gap, 22, 0x80000000u), false},
        {"a header of no known size", With32(gap, 14, 41), false},
        {"only the file header", Bytes(gap.begin(), gap.begin() + 14), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BmpRelayoutOf(c.bytes.data(), c.bytes.size()).has_value(), c.relaid) << c.name;
    }
}

// Laid out again, a file is the one written without the gap, or with its
// OS/2 palette filled with black to 256 colours.
TEST(BmpLayout, TheFileLaidOutAgainIsTheOneWithoutTheGap) {
    const Bytes gap = Indexed(false, 30);
    const std::optional<BmpRelayout> layout = BmpRelayoutOf(gap.data(), gap.size());
    ASSERT_TRUE(layout);
    HeapArray<std::uint8_t> laid;
    ASSERT_TRUE(LayOutBmp(gap.data(), gap.size(), *layout, laid));
    const Bytes plain = Indexed(false, 0);
    EXPECT_EQ(Bytes(laid.begin(), laid.end()), plain);

    const Bytes os2 = Indexed(true, 0);
    const std::optional<BmpRelayout> os2Layout = BmpRelayoutOf(os2.data(), os2.size());
    ASSERT_TRUE(os2Layout);
    // laid still holds the first file here, so the call has to replace both its bytes and its
    // size.
    ASSERT_TRUE(LayOutBmp(os2.data(), os2.size(), *os2Layout, laid));
    // 14 bytes of file header and 12 of OS/2 header come before a palette of 3 bytes a colour. The
    // 254 colours added take 762 bytes, so the file grows from 48 bytes to 810.
    const std::size_t palette = 14 + 12;
    ASSERT_EQ(laid.size(), os2.size() + 254 * 3);
    EXPECT_EQ(std::memcmp(laid.data() + 14, os2.data() + 14, 12 + 6), 0);
    // The rows now start at 26 + 768 = 794, or 0x031A, stored low byte first as 1A 03.
    EXPECT_EQ(laid[10], (palette + 256 * 3) & 0xFF);
    EXPECT_EQ(laid[11], (palette + 256 * 3) >> 8);
    for (std::size_t i = palette + 6; i < palette + 256 * 3; ++i)
        ASSERT_EQ(laid[i], 0) << i;
    // The two rows of 8 bytes move from offset 32 to 794 unchanged.
    EXPECT_EQ(std::memcmp(laid.data() + palette + 256 * 3, os2.data() + palette + 6, 16), 0);
}

}  // namespace
