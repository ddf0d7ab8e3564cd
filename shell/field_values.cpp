/*
 * Turns the text of a settings field into its number and back by way of the setting's table row.
 * The whole-record functions work on the caller's TerrainSettings directly. The single-value
 * readers go through ReadOne and the single-value writers fill a fresh record, so that each path
 * ends in ReadFieldValue or FieldText and shares their rules.
 */
#include "shell/field_values.h"

#include <cstring>

namespace {

// Reads text into one field of a scratch record, so that the value reaches
// value only when accepted.
template <typename Number>
std::optional<std::string> ReadOne(Setting setting, const std::string& text, Number& value,
                                   bool simplified = false) {
    const SettingRow& row = SettingRowOf(setting);
    TerrainSettings settings;
    // Number has to be the type of the setting's member, double for MaxHeight and std::int32_t for
    // DivisionsX: std::get picks the pointer to member by that type.
    Number TerrainSettings::*member = std::get<Number TerrainSettings::*>(row.field);
    std::optional<std::string> refusal = ReadFieldValue(row, text, settings, simplified);
    if (!refusal) value = settings.*member;
    return refusal;
}

}  // namespace

std::optional<std::string> ReadSettingField(Setting setting, const std::string& text,
                                            TerrainSettings& settings, bool simplified) {
    return ReadFieldValue(SettingRowOf(setting), text, settings, simplified);
}

std::string SettingFieldText(Setting setting, const TerrainSettings& settings) {
    return FieldText(SettingRowOf(setting), settings);
}

std::optional<std::string> ReadHeightField(const std::string& text, double& height) {
    return ReadOne(Setting::MaxHeight, text, height);
}

std::optional<std::string> ReadDivisionsField(const std::string& text, const char* field,
                                              std::int32_t& divisions, bool simplified) {
    // The X and Z fields differ only by their names.
    std::optional<std::string> refusal = ReadOne(Setting::DivisionsX, text, divisions, simplified);
    // The refusal has to begin with the row's fieldName: exactly that many bytes are cut and field
    // is put in their place, the reason after them kept.
    if (refusal)
        refusal->replace(0, std::strlen(SettingRowOf(Setting::DivisionsX).fieldName), field);
    return refusal;
}

std::optional<std::string> ReadBaseField(const std::string& text, double& base) {
    return ReadOne(Setting::BaseThickness, text, base);
}

std::optional<std::string> ReadErrorField(const std::string& text, double& maxError) {
    return ReadOne(Setting::MaxError, text, maxError);
}

std::string HeightText(double height) {
    TerrainSettings settings;
    settings.maxHeight = height;
    return SettingFieldText(Setting::MaxHeight, settings);
}

std::string ErrorText(double maxError) {
    TerrainSettings settings;
    settings.maxError = maxError;
    return SettingFieldText(Setting::MaxError, settings);
}
