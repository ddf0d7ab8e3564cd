/*
 * Checks colour ramps, both those parsed from text and the built-in ones. A text passes through
 * ParseColourRamp, which gives a ramp or the number of a bad line; ResolveRamp then ties the ramp
 * to a lowest and highest height, and RampColourAt looks heights up in the result. Lookups
 * therefore need a resolved ramp.
 */
#include <gtest/gtest.h>

#include "terrain/colour_ramp.h"

namespace {

TEST(ColourRampTest, LinesThatAreNoEntryAreRefusedByNumber) {
    const struct {
        const char* text;
        // Counted from 1 with comments and blank lines included; 0 means that no line is at fault
        // but the text holds no entry besides nodata.
        int badLine;
    } cases[] = {
        {"0 0 0 0\n10 1 2\n", 2},   {"# top\n\n10 1 2 3 4 5\n", 3},
        {"x 1 2 3\n", 1},           {"10% 256 0 0\n", 1},
        {"10 -1 0 0\n", 1},         {"nan 1 2 3\n", 1},
        {"10 white\n", 1},          {"%  1 2 3\n", 1},
        {"# only comments\n\n", 0}, {"", 0},
        {"nv 0 0 0 0\n", 0},        {"5 1 2 3\n7 1 2 3 x\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a parse that leaves badLine unset fails.
        int badLine = -1;
        EXPECT_FALSE(ParseColourRamp(c.text, badLine));
        EXPECT_EQ(badLine, c.badLine);
    }
}

TEST(ColourRampTest, NodataEntryColoursTheHolesAndStaysOutOfTheRamp) {
    int badLine = -1;
    const auto ramp = ParseColourRamp("nv 9 8 7 6\n0 0 0 0\n10 100 100 100\r\n", badLine);
    ASSERT_TRUE(ramp);
    const ResolvedRamp resolved = ResolveRamp(*ramp, 0.0, 10.0);
    EXPECT_EQ(resolved.nodata, (RampColour{9, 8, 7, 6}));
    // Heights outside the entries take the nearest end's colour, and an entry without a fourth
    // number gets alpha 255.
    EXPECT_EQ(RampColourAt(resolved, -5.0), (RampColour{0, 0, 0, 255}));
    EXPECT_EQ(RampColourAt(resolved, 5.0), (RampColour{50, 50, 50, 255}));
    EXPECT_EQ(RampColourAt(resolved, 50.0), (RampColour{100, 100, 100, 255}));
}

TEST(ColourRampTest, BuiltInRampsSpanTheRangeAndOthersAreNone) {
    for (const char* name : {"land", "grey", "viridis"}) {
        SCOPED_TRACE(name);
        const auto ramp = BuiltInRamp(name);
        ASSERT_TRUE(ramp);
        EXPECT_EQ(ramp->entries.front().value, 0.0);
        EXPECT_EQ(ramp->entries.back().value, 100.0);
        EXPECT_TRUE(ramp->entries.front().percent);
    }
    EXPECT_FALSE(BuiltInRamp("Grey"));
    EXPECT_FALSE(BuiltInRamp(""));
}

}  // namespace
