// The status bar's texts: French numbers, file sizes and the name written.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "shell/status_texts.h"
#include "terrain/printable_text.h"
#include "terrain/terrain_build.h"
#include "tests/support/language.h"

namespace {

// text with '_' as the thin space between thousands (U+202F) and '~' as the
// no-break space before a unit (U+00A0), for tables that read.
std::string French(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '_' ? "\u202F" : c == '~' ? "\u00A0" : std::string(1, c);
    }
    return out;
}

TEST(StatusTexts, FileSizesInDecimalUnitsRoundedOnceAndUp) {
    const struct {
        std::uintmax_t bytes;
        const char* text;
    } cases[] = {
        {0, "0~octet"},
        {1, "1~octet"},
        {2, "2~octets"},
        {999, "999~octets"},
        {1000, "1,0~ko"},
        {1549, "1,5~ko"},
        {1550, "1,6~ko"},
        {99'949, "99,9~ko"},
        // Rounded to 100,0 ko: three figures, no decimal.
        {99'950, "100~ko"},
        {999'499, "999~ko"},
        // 999,5 ko rounds to 1000 ko, which is a megabyte.
        {999'500, "1,0~Mo"},
        {42'149'999, "42,1~Mo"},
        {421'000'000, "421~Mo"},
        {421'499'999, "421~Mo"},
        {1'000'000'000, "1,0~Go"},
        {999'500'000'000, "1,0~To"},
        {std::numeric_limits<std::uintmax_t>::max(), "18_446_744~To"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrenchFileSize(c.bytes), French(c.text)) << c.bytes;
    }
}

TEST(StatusTexts, MillimetresToTheTenthOrTheHundredthBelowOne) {
    const struct {
        double millimetres;
        const char* text;
    } cases[] = {
        {100.0, "100"},  {75.0, "75"},
        {12.5, "12,5"},  {12.04, "12"},
        {12.06, "12,1"}, {1234.5, "1_234,5"},
        {0.5, "0,5"},    {0.01, "0,01"},
        {0.996, "1"},    {0.004, "0"},
        {0.0, "0"},      {3e38, "300_000_000_000_000_012_135_895_401_846_682_943_488"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrenchMillimetres(c.millimetres), French(c.text)) << c.millimetres;
    }
}

TEST(StatusTexts, WrittenNamesTheFileAloneAndSafely) {
    EXPECT_EQ(WrittenText("/data/hills.stl", 421'000'000),
              French("Écrit : « hills.stl » (421~Mo)"));
    EXPECT_EQ(WrittenText("hills.stl", 0), French("Écrit : « hills.stl » (0~octet)"));
    EXPECT_EQ(WrittenText("/dev/null", std::nullopt), "Écrit : « null »");
    EXPECT_EQ(WrittenText("/a\x1b[2J/\x1b]0;x\x07\xff.obj", 3),
              French("Écrit : « \\x1B]0;x\\x07\\xFF.obj » (3~octets)"));
}

TEST(StatusTexts, NoSummaryWithoutATerrain) { EXPECT_EQ(TerrainSummary(TerrainDocument{}), ""); }

// A model of one cell, 4 points and 2 triangles, printed 120 mm wide.
TerrainDocument OneCellModel(bool georeferenced) {
    TerrainDocument document;
    document.terrainLoaded = 1;
    document.settings.divisionsX = document.settings.divisionsZ = 1;
    document.settings.printSize = 120.0;
    document.picture.georeferenced = georeferenced;
    document.picture.groundWidth = 30'000.0;
    document.picture.groundHeight = 20'000.0;
    BrightnessMap map;
    const double levels[] = {0.0, 1.0, 0.5, 0.25};
    EXPECT_TRUE(map.values.Assign(levels, 4));
    map.width = map.height = 2;
    EXPECT_EQ(
        BuildRecipeMesh(map, SettingsRecipe(document.settings, document.picture), document.mesh),
        WorkResult::Done);
    return document;
}

// A georeferenced model's summary ends with its map scale at the print's size.
TEST(StatusTexts, SummaryOfAModelTellsItsMapScale) {
    for (const bool georeferenced : {false, true}) {
        EXPECT_EQ(TerrainSummary(OneCellModel(georeferenced)),
                  French("Grille 1 × 1 · 4 points · 2 triangles · 120 × 120 × 12~mm") +
                      (georeferenced ? French(" ; échelle 1:250_000") : ""));
    }
}

// The numbers are the number functions' own, whatever the language.
TEST(StatusTexts, InEnglishTheWordsTheirPluralsAndTheirUnitsAreEnglish) {
    const test_support::ScopedLanguage english("en");
    const std::string name = Quoted("hills.stl");
    EXPECT_EQ(WrittenText("/data/hills.stl", 421'000'000), "Written: " + name + " (421\u00A0MB)");
    EXPECT_EQ(WrittenText("hills.stl", 1), "Written: " + name + " (1\u00A0byte)");
    EXPECT_EQ(WrittenText("hills.stl", 0), "Written: " + name + " (0\u00A0bytes)");
    EXPECT_EQ(WrittenText("/dev/hills.stl", std::nullopt), "Written: " + name);
    const std::string summary = TerrainSummary(OneCellModel(true));
    EXPECT_EQ(summary.rfind("Grid 1 × 1 · 4 points · 2 triangles · 120", 0), 0u) << summary;
    EXPECT_NE(summary.find("; scale 1:"), std::string::npos) << summary;
    EXPECT_EQ(BuiltMeshText(OneCellModel(false).mesh), "Mesh written: 4 points · 2 triangles");
}

}  // namespace
