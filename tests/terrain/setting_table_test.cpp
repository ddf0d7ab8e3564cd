// The window's side of the table of settings: what a field shows reads back
// as the same value, and what it refuses leaves the settings alone; the
// table's texts in French and in English.
#include "terrain/setting_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/support/language.h"

namespace {

// Compares the one setting that row stands for. row.field is a variant of pointers to members, so
// the visit works with the member's own type and reads it from both settings.
bool SameField(const SettingRow& row, const TerrainSettings& a, const TerrainSettings& b) {
    // Both none (NaN) is the same.
    return std::visit(
        [&](auto member) {
            // NaN is the one value that differs from itself, so the second half holds only when
            // both are NaN, which == alone would call different.
            return a.*member == b.*member || (a.*member != a.*member && b.*member != b.*member);
        },
        row.field);
}

// A round trip: what FieldText writes, ReadFieldValue must read into fresh settings as exactly the
// same value, with no tolerance.
TEST(SettingTable, FieldsReadBackWhatTheyShow) {
    TerrainSettings shown;
    shown.maxHeight = -2.5e-3;
    shown.divisionsX = 4096;
    shown.divisionsZ = 0;
    // 0.7 % has no exact fraction: its text must still give the same double.
    shown.maxError = 0.7 / 100.0;
    shown.baseThickness = 12.25;
    // One third has no finite decimal text, so enough digits must be shown to lead back to the
    // same double.
    shown.printSize = 1.0 / 3.0;
    shown.cutBelow = 0.25;
    for (const SettingRow& row : SettingRows()) {
        // Rows with no field name are passed over, and so are flags and choices, whose values are
        // not typed as numbers.
        if (row.fieldName == nullptr || row.kind == SettingKind::Flag ||
            row.kind == SettingKind::Choice)
            continue;
        SCOPED_TRACE(row.fieldName);
        const std::string text = FieldText(row, shown);
        TerrainSettings read;
        // An empty optional means the text was taken; otherwise it holds the refusal to show.
        EXPECT_EQ(ReadFieldValue(row, text, read), std::nullopt) << text;
        EXPECT_TRUE(SameField(row, read, shown)) << text;
        // With the blanks a field may hold around its number.
        TerrainSettings padded;
        EXPECT_EQ(ReadFieldValue(row, " " + text + "\t", padded), std::nullopt);
        EXPECT_TRUE(SameField(row, padded, shown));
    }
}

TEST(SettingTable, FieldsRefuseNamingThemselves) {
    for (const SettingRow& row : SettingRows()) {
        if (row.fieldName == nullptr || row.kind == SettingKind::Flag ||
            row.kind == SettingKind::Choice)
            continue;
        SCOPED_TRACE(row.fieldName);
        // One text that is no number, and two that are numbers beyond the range of a double, which
        // ends near 1.8e308.
        for (const char* text : {"abc", "1e999", "-1e999"}) {
            TerrainSettings settings;
            const std::optional<std::string> refusal = ReadFieldValue(row, text, settings);
            ASSERT_TRUE(refusal.has_value()) << text;
            // rfind from position 0 can match only at the start, so the refusal has to begin with
            // the field's name and the text typed.
            EXPECT_EQ(refusal->rfind(std::string(row.fieldName) + " : « " + text + " » ", 0), 0u)
                << *refusal;
            // The settings were fresh, so a refusal that wrote nothing leaves the default value
            // here.
            EXPECT_TRUE(SameField(row, settings, TerrainSettings{}));
        }
    }
}

// No cut is an empty field, and back.
TEST(SettingTable, AnEmptyOptionalFieldIsNone) {
    const SettingRow& row = SettingRowOf(Setting::CutBelow);
    TerrainSettings settings;
    settings.cutBelow = 0.5;
    // A field of blanks alone is accepted and clears the 0.5 set before; none is stored as NaN and
    // shown as an empty text.
    EXPECT_EQ(ReadFieldValue(row, "  ", settings), std::nullopt);
    EXPECT_TRUE(std::isnan(settings.cutBelow));
    EXPECT_EQ(FieldText(row, settings), "");
}

// The refusals of a field and of an option, French as they always were.
TEST(SettingTable, RefusalsInBothLanguages) {
    const struct {
        const char* name;
        Setting setting;
        // Chooses the reader: true for ReadFieldValue, whose refusals open with the field's name
        // and end with a full stop, false for ReadOptionValue, whose refusals have no stop.
        bool field;
        const char* text;
        const char* french;
        const char* english;
    } cases[] = {
        {"field, no number", Setting::MaxHeight, true, "abc",
         "Hauteur Max : « abc » n'est pas un nombre.", "Max height: “abc” is not a number."},
        {"field, out of range", Setting::DivisionsX, true, "5000",
         "Nombre de divisions X : « 5000 » est refusé ; il faut un entier de 0 à 4096, ou "
         "jusqu'à 16384 avec une erreur max au-dessus de 0.",
         "X divisions: “5000” is refused; it takes a whole number from 0 to 4096, or up to "
         "16384 with a max error above 0."},
        {"option, out of range", Setting::BaseThickness, false, "-1",
         "Socle refusé : « -1 » ; il faut un nombre de 0 à 1000",
         "Base refused: “-1”; give a number from 0 to 1000"},
        {"option, no number, escaped", Setting::MaxHeight, false, "\x1b[2J",
         "Hauteur invalide : « \\x1B[2J » n'est pas un nombre",
         "Invalid height: “\\x1B[2J” is not a number"},
        {"option, no such choice", Setting::NodataMode, false, "none",
         "Trous refusés : « none » ; il faut lowest, fill ou cut",
         "Holes refused: “none”; give lowest, fill or cut"},
        {"option, pair", Setting::TilesX, false, "0x2",
         "Morceaux refusés : « 0x2 » ; il faut CxR, de 1 à 1024 chacun, par exemple 2x2",
         "Tiles refused: “0x2”; give CxR, from 1 to 1024 each, for example 2x2"},
    };
    const auto refusal = [](const auto& c) {
        TerrainSettings settings;
        const SettingRow& row = SettingRowOf(c.setting);
        return c.field ? ReadFieldValue(row, c.text, settings)
                       : ReadOptionValue(row, c.text, settings);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c), c.french);
        {
            test_support::ScopedLanguage english("en");
            EXPECT_EQ(refusal(c), c.english);
        }
        // Asked a third time after the English block, so that a text kept from the other language
        // would show.
        EXPECT_EQ(refusal(c), c.french);
    }
}

// The texts a row shows, one after the other; the choices' labels too.
std::vector<std::string> ShownTexts(const SettingRow& row) {
    std::vector<std::string> texts;
    // A missing text becomes an empty one instead of being skipped, so that an index means the
    // same text in both languages.
    for (const char* text :
         {row.usage, row.optionInvalid, row.optionRefused, row.optionRefusedSimplified, row.label,
          row.unit, row.fieldName, row.fieldInvalid, row.fieldRefused, row.fieldRefusedSimplified,
          row.helpLine})
        texts.push_back(text != nullptr ? text : "");
    // The list of labels ends with a null pointer, and a row without choices may have no list at
    // all.
    for (const char* const* label = row.choiceLabels; label && *label; ++label)
        texts.push_back(*label);
    return texts;
}

// A row left out of the catalogue would show French in English.
TEST(SettingTable, EveryRowShowsEnglishAndKeepsItsTypedNames) {
    // Written alike in both languages.
    const std::set<std::string> same = {"", "mm", "%", "×", "px", "X:", "Z:"};
    // Copied as strings while French is still the language, to be compared with the English rows
    // below.
    std::vector<std::vector<std::string>> french;
    for (const SettingRow& row : SettingRows())
        french.push_back(ShownTexts(row));
    test_support::ScopedLanguage english("en");
    for (const SettingRow& row : SettingRows()) {
        const SettingRow& source = SettingRowOf(row.setting);
        // Looking a row up by its setting must give the very row of the table, not a copy.
        EXPECT_EQ(&source, &row);
        const std::vector<std::string> texts = ShownTexts(row);
        // french was filled in the order of the rows and is read by the setting's number, so the
        // rows must stand in the order of the Setting values.
        const std::vector<std::string>& before = french[static_cast<std::size_t>(row.setting)];
        ASSERT_EQ(texts.size(), before.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // A text on the list must stay alike; any other must change and lose the French
            // spacing, the space before a colon and the one after an opening quotation mark.
            if (same.count(before[i]) != 0) {
                EXPECT_EQ(texts[i], before[i]);
            } else {
                EXPECT_NE(texts[i], before[i]) << "left in French";
                EXPECT_EQ(texts[i].find(" : "), std::string::npos) << texts[i];
                EXPECT_EQ(texts[i].find("« "), std::string::npos) << texts[i];
            }
            // The converter's help puts the usage beside a column of 21: 80 columns at most.
            if (i == 0)
                for (std::size_t at = 0, end = 0; at < texts[i].size(); at = end + 1) {
                    // Measures each line of the usage apart. For the last one find gives npos,
                    // which min turns into the end of the text. With the column of 21, a line of
                    // 58 ends at 79.
                    end = std::min(texts[i].find('\n', at), texts[i].size());
                    EXPECT_LE(end - at, 58u) << texts[i];
                }
        }
        // Choices are the words typed for an option, so they stay as they are in English while
        // their labels change.
        if (row.choices != nullptr) EXPECT_STREQ(row.choices[0], "lowest");
    }
    EXPECT_STREQ(SettingRowOf(Setting::MaxHeight).option, "--height");
    EXPECT_STREQ(SettingRowOf(Setting::MaxHeight).valueName, "H");
}

// The converter keeps the rows it was given; a test changes the language.
TEST(SettingTable, RowsHeldStayValidWhenTheLanguageChanges) {
    const SettingRow& french = SettingRowOf(Setting::NodataMode);
    const SettingRow* english = nullptr;
    {
        test_support::ScopedLanguage language("en");
        english = &SettingRowOf(Setting::NodataMode);
        EXPECT_STREQ(english->label, "Holes");
        // Asking again in the same language gives the same row, so a pointer held from the first
        // call stays good.
        EXPECT_EQ(&SettingRowOf(Setting::NodataMode), english);
    }
    EXPECT_EQ(&SettingRowOf(Setting::NodataMode), &french);
    EXPECT_STREQ(french.label, "Trous");
    EXPECT_STREQ(french.choiceLabels[1], "comblés");
    // Read after the English block has ended: the row and its texts must outlive the language they
    // were asked in.
    EXPECT_STREQ(english->choiceLabels[1], "filled");
    // Three choices, then the null pointer that ends the list and on which the loop in ShownTexts
    // stops.
    EXPECT_STREQ(english->choiceLabels[3], nullptr);
}

}  // namespace
