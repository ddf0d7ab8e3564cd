// The settings fields are read as the C locale's atof and atoi read them,
// from at most their first nine bytes.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "shell/number_parsing.h"
#include "shell/settings_panel.h"

namespace {

struct DoubleCase {
    const char* text;
    double expected;
};

const DoubleCase kDoubleCases[] = {
    {"10", 10.0},       {"2.5abc", 2.5}, {" \t-2.5e1x", -25.0}, {"+.5", 0.5}, {"5.", 5.0},
    {"1e", 1.0},        {"1e+", 1.0},    {"2,5", 2.0},          {"", 0.0},    {"abc", 0.0},
    {".", 0.0},         {"-", 0.0},      {"--1", 0.0},          {"+-1", 0.0}, {"0x1p3", 8.0},
    {"0X.8", 0.5},      {"0x", 0.0},     {"0x-1", 0.0},         {"0xg", 0.0}, {"1e-999", 0.0},
    {"1e-310", 1e-310},
};

TEST(LocaleFreeAtof, ReadsTheLongestNumberThatStartsTheText) {
    for (const DoubleCase& c : kDoubleCases) {
        EXPECT_EQ(LocaleFreeAtof(c.text), c.expected) << '"' << c.text << '"';
        // The process runs in the C locale here, so the C library agrees.
        EXPECT_EQ(LocaleFreeAtof(c.text), std::atof(c.text)) << '"' << c.text << '"';
    }
}

TEST(LocaleFreeAtof, GivesNonFiniteValuesAsTheCLibraryDoes) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(LocaleFreeAtof("1e999"), infinity);
    EXPECT_EQ(LocaleFreeAtof("-1e999"), -infinity);
    EXPECT_EQ(LocaleFreeAtof("inf"), infinity);
    EXPECT_EQ(LocaleFreeAtof("-Infinity"), -infinity);
    EXPECT_TRUE(std::isnan(LocaleFreeAtof("nan")));
    EXPECT_TRUE(std::signbit(LocaleFreeAtof("-0")));
    EXPECT_TRUE(std::signbit(LocaleFreeAtof("-1e-999")));
    EXPECT_FALSE(std::signbit(LocaleFreeAtof("-x")));
}

struct IntCase {
    const char* text;
    int expected;
};

const IntCase kIntCases[] = {
    {"10", 10},
    {"  42x", 42},
    {"-3", -3},
    {"+7", 7},
    {"", 0},
    {"x1", 0},
    {"--1", 0},
    {"0x10", 0},
    {"999999999", 999999999},
    // Beyond int the C library wraps; the count is held at the bound instead,
    // so that it is refused rather than read as some small number.
    {"4294967297", 2147483647},
    {"-4294967297", -2147483647 - 1},
};

TEST(LocaleFreeAtoi, ReadsTheDigitsThatStartTheText) {
    for (const IntCase& c : kIntCases)
        EXPECT_EQ(LocaleFreeAtoi(c.text), c.expected) << c.text;
}

struct PrefixCase {
    const char* text;
    const char* kept;
};

// "é" is 2 bytes, "€" 3, "😀" 4.
const PrefixCase kPrefixCases[] = {
    {"", ""},
    {"12.5", "12.5"},
    {"123456789", "123456789"},
    {"1234567890", "123456789"},
    {"1234567é", "1234567é"},   // ends exactly on the ninth byte
    {"12345678é", "12345678"},  // would cut the é in two
    {"1234567éx", "1234567é"},
    {"€€€€", "€€€"},
    {"1€€€", "1€€"},
    {"12€€€", "12€€"},
    {"123456😀", "123456"},
    {"12345😀", "12345😀"},
    {"😀😀😀", "😀😀"},
};

TEST(FieldPrefix, KeepsNineBytesAtMostAndNoPartOfACharacter) {
    for (const PrefixCase& c : kPrefixCases)
        EXPECT_EQ(FieldPrefix(c.text), c.kept) << c.text;
}

}  // namespace
