/*
 * Checks the reading of band levels from typed text, the refusals given in French, and the writing
 * of levels back to text that reads as the same values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/band_levels.h"

namespace {

TEST(BandLevelsTest, ReadsLevelsApartBySemicolonsWithADecimalCommaAndRefusesTheRest) {
    const struct {
        const char* text;
        std::vector<double> levels;  // as read, or as left when refused
        const char* refusal;         // its end, or null when read
    } cases[] = {
        {"", {}, nullptr},
        {"  ", {}, nullptr},
        {"0,25", {0.25}, nullptr},
        {" 0.2 ; 0,5;1 ", {0.2, 0.5, 1.0}, nullptr},
        {"0;0,5", {0.0, 0.5}, nullptr},
        {"0,5;0,2", {9.0}, "les niveaux doivent aller en croissant."},
        {"0,2;0,2", {9.0}, "un niveau est donné deux fois."},
        {"-0,1", {9.0}, "il faut des niveaux de 0 à 1."},
        {"0,5;1,01", {9.0}, "il faut des niveaux de 0 à 1."},
        {"0,5;", {9.0}, "comme 0,2;0,5."},
        {"0,2,5", {9.0}, "comme 0,2;0,5."},
        {"nan", {9.0}, "comme 0,2;0,5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 9.0 is a marker: a refusal must leave it untouched, while accepted text must replace
        // it, even blank text, which gives an empty list.
        std::vector<double> levels = {9.0};
        const std::optional<std::string> refusal = ReadBandLevels(c.text, levels);
        EXPECT_EQ(levels, c.levels);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << *refusal;
            // The comparison is exact, so the written text must bring back the very same doubles.
            std::vector<double> back;
            EXPECT_FALSE(ReadBandLevels(BandLevelsText(levels), back));
            EXPECT_EQ(back, levels);
            continue;
        }
        ASSERT_TRUE(refusal);
        // A match at position 0 means the message starts by quoting the text as typed, spaces
        // included.
        EXPECT_EQ(refusal->rfind(std::string("Bandes : « ") + c.text + " »", 0), 0u) << *refusal;
        EXPECT_TRUE(refusal->ends_with(c.refusal)) << *refusal;
    }
    // Written with decimal commas and no spaces, and a whole level loses its fraction.
    EXPECT_EQ(BandLevelsText({0.1, 0.25, 1.0}), "0,1;0,25;1");
}

}  // namespace
