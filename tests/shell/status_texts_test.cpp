// The status bar's texts: the name written and the terrain's summary.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "shell/status_texts.h"
#include "terrain/printable_text.h"
#include "terrain/terrain_build.h"
#include "tests/support/french_spaces.h"
#include "tests/support/language.h"

namespace {

using test_support::WithSpaces;

TEST(StatusTexts, WrittenNamesTheFileAloneAndSafely) {
    // Sizes count in decimal units, so 421,000,000 bytes read as 421 Mo. The directory is dropped.
    EXPECT_EQ(WrittenText("/data/hills.stl", 421'000'000),
              WithSpaces("Écrit : « hills.stl » (421~Mo)"));
    // French keeps the singular for zero; the English test below expects a plural.
    EXPECT_EQ(WrittenText("hills.stl", 0), WithSpaces("Écrit : « hills.stl » (0~octet)"));
    // Without a size the parentheses go too.
    EXPECT_EQ(WrittenText("/dev/null", std::nullopt), "Écrit : « null »");
    // The first escape sequence sits in the directory and vanishes with it; in the name, each
    // control byte and the stray 0xFF become visible \xNN text.
    EXPECT_EQ(WrittenText("/a\x1b[2J/\x1b]0;x\x07\xff.obj", 3),
              WithSpaces("Écrit : « \\x1B]0;x\\x07\\xFF.obj » (3~octets)"));
}

TEST(StatusTexts, NoSummaryWithoutATerrain) { EXPECT_EQ(TerrainSummary(TerrainDocument{}), ""); }

// A model of one cell, 4 points and 2 triangles, printed 120 mm wide.
TerrainDocument OneCellModel(bool georeferenced) {
    TerrainDocument document;
    document.terrainLoaded = 1;
    document.settings.divisionsX = document.settings.divisionsZ = 1;
    document.settings.printSize = 120.0;
    document.picture.georeferenced = georeferenced;
    // Unequal sides show which one sets the scale: 30,000 m over 120 mm gives 1:250,000, while
    // 20,000 m would give 1:166,667.
    document.picture.groundWidth = 30'000.0;
    document.picture.groundHeight = 20'000.0;
    BrightnessMap map;
    const double levels[] = {0.0, 1.0, 0.5, 0.25};
    // EXPECT rather than ASSERT, which needs a function returning void. The four levels fill the 2
    // × 2 map set next.
    EXPECT_TRUE(map.values.Assign(levels, 4));
    map.width = map.height = 2;
    EXPECT_EQ(
        BuildRecipeMesh(map, SettingsRecipe(document.settings, document.picture), document.mesh),
        WorkResult::Done);
    return document;
}

// A georeferenced model's summary ends with its map scale at the print's size.
TEST(StatusTexts, SummaryOfAModelTellsItsMapScale) {
    // The ground size is set in both rounds, so only the flag decides whether the scale appears.
    for (const bool georeferenced : {false, true}) {
        EXPECT_EQ(TerrainSummary(OneCellModel(georeferenced)),
                  WithSpaces("Grille 1 × 1 · 4 points · 2 triangles · 120 × 120 × 12~mm") +
                      (georeferenced ? WithSpaces(" ; échelle 1:250_000") : ""));
    }
}

// The numbers are the number functions' own, whatever the language.
TEST(StatusTexts, InEnglishTheWordsTheirPluralsAndTheirUnitsAreEnglish) {
    // Holds until the test ends, so every text below, Quoted's included, is made in English.
    const test_support::ScopedLanguage english("en");
    const std::string name = Quoted("hills.stl");
    EXPECT_EQ(WrittenText("/data/hills.stl", 421'000'000), "Written: " + name + " (421\u00A0MB)");
    EXPECT_EQ(WrittenText("hills.stl", 1), "Written: " + name + " (1\u00A0byte)");
    EXPECT_EQ(WrittenText("hills.stl", 0), "Written: " + name + " (0\u00A0bytes)");
    EXPECT_EQ(WrittenText("/dev/hills.stl", std::nullopt), "Written: " + name);
    const std::string summary = TerrainSummary(OneCellModel(true));
    // rfind from position 0 matches only at the start; the rest of the sizes is left open.
    EXPECT_EQ(summary.rfind("Grid 1 × 1 · 4 points · 2 triangles · 120", 0), 0u) << summary;
    EXPECT_NE(summary.find("; scale 1:"), std::string::npos) << summary;
    EXPECT_EQ(BuiltMeshText(OneCellModel(false).mesh), "Mesh written: 4 points · 2 triangles");
}

}  // namespace
