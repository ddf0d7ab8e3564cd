// The writers' numbers against the C library's printf in the "C" locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "export/number_format.h"

namespace {

// The text is taken from the returned end, not from a terminator, and its length is held to the
// limit callers size their buffers by.
std::string Fixed(float value) {
    char text[kMaxFixedLength + 1];
    char* end = FormatFixed(text, value);
    EXPECT_LE(static_cast<std::size_t>(end - text), kMaxFixedLength);
    return std::string(text, end);
}

std::string Printed(float value) {
    // The longest text is that of -FLT_MAX: a sign, 39 digits, the point and 6 decimals, 47
    // characters and the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Copying the bytes is the defined way to see a float's bits; reading it through a pointer to an
// integer type is not.
std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class NumberFormatTest : public ::testing::Test {
protected:
    // The decimal point of printf follows the locale. If "C" cannot be set the test stops here,
    // since a comma would make the comparisons meaningless.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr); }
};

TEST_F(NumberFormatTest, FixedOfEdgeValues) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000000"},
        {-0.0f, "-0.000000"},
        {-50.0f, "-50.000000"},
        {16.666666f, "16.666666"},
        {0.0078125f, "0.007812"},  // exactly half a millionth above: to even
        {0.0234375f, "0.023438"},  // likewise, rounded up to even
        {-1e-9f, "-0.000000"},
        {1e-7f, "0.000000"},
        {9.9999999e-7f, "0.000001"},
        {0.5f, "0.500000"},
        {1234567.0f, "1234567.000000"},
        {17592186044416.0f, "17592186044416.000000"},  // 2^44
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed(c.value), c.text);
        // The C library is held to the same table, so a wrong expectation cannot be mistaken for a
        // fault of the formatter.
        EXPECT_EQ(Printed(c.value), c.text);
    }
}

TEST_F(NumberFormatTest, FixedEqualsPrintfForEveryKindOfFloat) {
    // The largest and smallest normal floats, the smallest subnormal and the negative subnormal
    // furthest from zero, then neighbours around powers of two: 2^24 - 1 and 2^24, 2^44 and the
    // float after it, the float before 2^-20 and 2^-20 itself.
    std::vector<float> values = {FLT_MAX,
                                 -FLT_MAX,
                                 FLT_MIN,
                                 -FLT_MIN,
                                 FromBits(1),
                                 FromBits(0x807fffff),
                                 FromBits(0x4b7fffff),
                                 FromBits(0x4b800000),
                                 FromBits(0x55800000),
                                 FromBits(0x55800001),
                                 FromBits(0x357fffff),
                                 FromBits(0x35800000)};
    // Ties at every scale: k + 1/2 millionths that a float holds exactly.
    for (int e = -20; e <= 20; ++e) {
        // At e = -7 the power is 7812.5 millionths and three times it 23437.5, both exact ties;
        // the neighbour towards zero falls just short of its tie.
        values.push_back(std::ldexp(1.0f, e));
        values.push_back(std::nextafter(std::ldexp(1.0f, e), 0.0f));
        values.push_back(-std::ldexp(3.0f, e));
    }
    // A fixed seed, so a mismatch comes back on the next run.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    for (int i = 0; i < 100000; ++i) {
        // Random bits spread over all exponents, which a uniform range would not: there, tiny
        // values hardly ever turn up.
        const float any = FromBits(bits(random));
        // The C library may print NaN in more than one way, so it is no reference for it.
        // Infinities stay in.
        if (!std::isnan(any)) {
            values.push_back(any);
        }
        values.push_back(coordinate(random));
        // Near the point where six decimals stop being exact.
        values.push_back(FromBits(0x35000000 + bits(random) % 0x02000000));
    }
    int mismatches = 0;
    for (float value : values) {
        const std::string ours = Fixed(value), theirs = Printed(value);
        // Each mismatch is counted but only the first ten are printed; the check after the loop
        // reports the total.
        if (ours != theirs && ++mismatches <= 10) {
            ADD_FAILURE() << "value with bits " << std::hex << BitsOf(value) << ": " << ours
                          << " instead of " << theirs;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Every 2^-20 step from 0 to 1, every other one negative: the decimals take
// nearly every one of their million values.
TEST_F(NumberFormatTest, FixedEqualsPrintfOverAFineSweep) {
    int mismatches = 0;
    for (int i = 0; i < (1 << 20); ++i) {
        // Exact, because i has at most 20 bits and a float holds 24. One step is about 0.95
        // millionths, so neighbouring values differ by at most one in the last decimal.
        const float value = std::ldexp(static_cast<float>(i), -20) * (i % 2 == 0 ? 1.0f : -1.0f);
        if (Fixed(value) != Printed(value) && ++mismatches <= 10) {
            ADD_FAILURE() << Fixed(value) << " instead of " << Printed(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(NumberFormatTest, IntegerEqualsPrintf) {
    // The last value is the smallest 32-bit integer, written as a difference because 2147483648
    // alone does not fit an int. Its negation does not fit either, which a formatter that drops
    // the sign first must allow for.
    std::vector<std::int32_t> values = {0,  1,   -1,   9,          10,
                                        99, 100, -100, 2147483647, -2147483647 - 1};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min());
    for (int i = 0; i < 10000; ++i) {
        values.push_back(any(random));
        // Draws over the full range nearly all have nine or ten digits; the remainder brings in
        // numbers of five digits or fewer, of both signs.
        values.push_back(any(random) % 100000);
    }
    for (std::int32_t value : values) {
        char ours[kMaxIntegerLength + 1], theirs[16];
        char* end = FormatInteger(ours, value);
        std::snprintf(theirs, sizeof theirs, "%d", value);
        ASSERT_EQ(std::string(ours, end), theirs);
    }
}

}  // namespace
