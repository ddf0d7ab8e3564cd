// Numbers as each language writes them: French as it always was, English
// with a decimal point and commas between thousands.
#include "terrain/shown_numbers.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "terrain/setting_table.h"
#include "terrain/terrain_settings.h"
#include "tests/support/french_spaces.h"
#include "tests/support/language.h"

namespace {

using test_support::ScopedLanguage;
using test_support::WithSpaces;

// The two texts expected for one value. The marks ~ and _ hold the places of the spaces before a
// unit and between thousands, which WithSpaces puts in.
struct Shown {
    std::string french;
    std::string english;
};

// Each case's text in French, then in English.
template <typename Value, typename Show>
void ExpectInBothLanguages(const Value& value, const Shown& expected, Show show) {
    EXPECT_EQ(show(value), WithSpaces(expected.french)) << value;
    // English lasts until the function returns, so French is checked before it and the next case
    // starts in French again.
    ScopedLanguage english("en");
    EXPECT_EQ(show(value), WithSpaces(expected.english)) << value;
}

TEST(ShownNumbers, FileSizesInDecimalUnitsRoundedOnceAndUp) {
    const struct {
        // Units step by 1000, with one decimal below 100 of a unit and none from there on.
        // Rounding is done once, from the bytes: 1549 gives 1.5, where rounding to 1.55 first
        // would give 1.6. No unit follows the terabyte, so the largest size is a long count of
        // them.
        std::uintmax_t bytes;
        Shown text;
    } cases[] = {
        {0, {"0~octet", "0~bytes"}},
        {1, {"1~octet", "1~byte"}},
        {2, {"2~octets", "2~bytes"}},
        {999, {"999~octets", "999~bytes"}},
        {1000, {"1,0~ko", "1.0~kB"}},
        {1549, {"1,5~ko", "1.5~kB"}},
        {1550, {"1,6~ko", "1.6~kB"}},
        {99'949, {"99,9~ko", "99.9~kB"}},
        // Rounded to 100,0 ko: three figures, no decimal.
        {99'950, {"100~ko", "100~kB"}},
        {999'499, {"999~ko", "999~kB"}},
        // 999,5 ko rounds to 1000 ko, which is a megabyte.
        {999'500, {"1,0~Mo", "1.0~MB"}},
        {42'149'999, {"42,1~Mo", "42.1~MB"}},
        {421'000'000, {"421~Mo", "421~MB"}},
        {421'499'999, {"421~Mo", "421~MB"}},
        {1'000'000'000, {"1,0~Go", "1.0~GB"}},
        {999'500'000'000, {"1,0~To", "1.0~TB"}},
        {std::numeric_limits<std::uintmax_t>::max(), {"18_446_744~To", "18,446,744~TB"}},
    };
    for (const auto& c : cases)
        ExpectInBothLanguages(c.bytes, c.text, ShownFileSize);
}

TEST(ShownNumbers, MillimetresToTheTenthOrTheHundredthBelowOne) {
    const struct {
        // One decimal from 1 up, two below, and zeros at the end are dropped: 12.04 gives 12,
        // 12.06 gives 12.1, and 0.996 rounds to 1.00, shown as 1. For 3e38 the digits are those of
        // the nearest double.
        double millimetres;
        Shown text;
    } cases[] = {
        {100.0, {"100", "100"}},
        {75.0, {"75", "75"}},
        {12.5, {"12,5", "12.5"}},
        {12.04, {"12", "12"}},
        {12.06, {"12,1", "12.1"}},
        {1234.5, {"1_234,5", "1,234.5"}},
        {0.5, {"0,5", "0.5"}},
        {0.01, {"0,01", "0.01"}},
        {0.996, {"1", "1"}},
        {0.004, {"0", "0"}},
        {0.0, {"0", "0"}},
        {3e38,
         {"300_000_000_000_000_012_135_895_401_846_682_943_488",
          "300,000,000,000,000,012,135,895,401,846,682,943,488"}},
    };
    for (const auto& c : cases)
        ExpectInBothLanguages(c.millimetres, c.text, ShownMillimetres);
}

TEST(ShownNumbers, CountsScalesDimensionsAndDecimals) {
    ExpectInBothLanguages(40'000, {"40_000", "40,000"}, ShownCount);
    ExpectInBothLanguages(999, {"999", "999"}, ShownCount);
    ExpectInBothLanguages(250'000.4, {"1:250_000", "1:250,000"}, ShownMapScale);
    // Rounded to a whole number this would be 0, and an empty text is shown instead of a scale of
    // 1:0.
    ExpectInBothLanguages(0.2, {"", ""}, ShownMapScale);
    // ShownDecimal takes a number already written as text and changes its point alone, so 1e+20,
    // which has none, stays as it is.
    ExpectInBothLanguages(std::string("-2.5"), {"-2,5", "-2.5"}, ShownDecimal);
    ExpectInBothLanguages(std::string("1e+20"), {"1e+20", "1e+20"}, ShownDecimal);
    // The lambda fixes depth and height, since the helper calls show with a single value.
    ExpectInBothLanguages(120.0, {"120 × 90 × 18,4~mm", "120 × 90 × 18.4~mm"},
                          [](double width) { return ShownDimensions(width, 90.0, 18.4); });
}

// What the fields take does not depend on the language the window speaks.
TEST(ShownNumbers, FieldsTakeADecimalCommaOrPointInEitherLanguage) {
    const SettingRow& row = SettingRowOf(Setting::BaseThickness);
    for (const char* language : {"fr", "en"}) {
        ScopedLanguage shown(language);
        for (const char* typed : {"2,5", "2.5", " 2,5 "}) {
            TerrainSettings settings;
            // The comma is taken in English and the point in French, with or without blanks around
            // the number.
            EXPECT_EQ(ReadFieldValue(row, typed, settings, false), std::nullopt)
                << language << " " << typed;
            EXPECT_EQ(settings.baseThickness, 2.5) << language << " " << typed;
        }
        TerrainSettings settings;
        // A comma between thousands is not taken, even in English where ShownCount writes one: a
        // text with both marks is refused.
        EXPECT_NE(ReadFieldValue(row, "1,000.5", settings, false), std::nullopt) << language;
    }
}

}  // namespace
