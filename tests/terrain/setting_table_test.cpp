// The window's side of the table of settings: what a field shows reads back
// as the same value, and what it refuses leaves the settings alone.
#include "terrain/setting_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

bool SameField(const SettingRow& row, const TerrainSettings& a, const TerrainSettings& b) {
    // Both none (NaN) is the same.
    return std::visit(
        [&](auto member) {
            return a.*member == b.*member || (a.*member != a.*member && b.*member != b.*member);
        },
        row.field);
}

TEST(SettingTable, FieldsReadBackWhatTheyShow) {
    TerrainSettings shown;
    shown.maxHeight = -2.5e-3;
    shown.divisionsX = 4096;
    shown.divisionsZ = 0;
    // 0.7 % has no exact fraction: its text must still give the same double.
    shown.maxError = 0.7 / 100.0;
    shown.baseThickness = 12.25;
    shown.printSize = 1.0 / 3.0;
    shown.cutBelow = 0.25;
    for (const SettingRow& row : SettingRows()) {
        if (row.fieldName == nullptr || row.kind == SettingKind::Flag ||
            row.kind == SettingKind::Choice)
            continue;
        SCOPED_TRACE(row.fieldName);
        const std::string text = FieldText(row, shown);
        TerrainSettings read;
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
        for (const char* text : {"abc", "1e999", "-1e999"}) {
            TerrainSettings settings;
            const std::optional<std::string> refusal = ReadFieldValue(row, text, settings);
            ASSERT_TRUE(refusal.has_value()) << text;
            EXPECT_EQ(refusal->rfind(std::string(row.fieldName) + " : « " + text + " » ", 0), 0u)
                << *refusal;
            EXPECT_TRUE(SameField(row, settings, TerrainSettings{}));
        }
    }
}

// No cut is an empty field, and back.
TEST(SettingTable, AnEmptyOptionalFieldIsNone) {
    const SettingRow& row = SettingRowOf(Setting::CutBelow);
    TerrainSettings settings;
    settings.cutBelow = 0.5;
    EXPECT_EQ(ReadFieldValue(row, "  ", settings), std::nullopt);
    EXPECT_TRUE(std::isnan(settings.cutBelow));
    EXPECT_EQ(FieldText(row, settings), "");
}

}  // namespace
