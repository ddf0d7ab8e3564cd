// The numbers of the settings fields, read and written back through the
// table of settings (terrain/setting_table.h): read whole as the converter
// reads its options, blanks around them ignored and a decimal comma taken as
// a point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terrain/setting_table.h"

// Nothing when text is an accepted value of setting's field, then in
// settings; otherwise why it is refused, naming the field. A simplified
// terrain's grid may be larger than a dense one.
std::optional<std::string> ReadSettingField(Setting setting, const std::string& text,
                                            TerrainSettings& settings, bool simplified = false);

// The text setting's field shows for its value in settings, which reads back
// the same.
std::string SettingFieldText(Setting setting, const TerrainSettings& settings);

// The same, one field each, for the panel's calls.
std::optional<std::string> ReadHeightField(const std::string& text, double& height);
// field is the name the user sees, "Nombre de divisions X" or "... Z".
std::optional<std::string> ReadDivisionsField(const std::string& text, const char* field,
                                              std::int32_t& divisions, bool simplified = false);
std::optional<std::string> ReadBaseField(const std::string& text, double& base);
// "Erreur max (%)", 0 to 100; maxError gets its fraction of the height.
std::optional<std::string> ReadErrorField(const std::string& text, double& maxError);
// The shortest text that reads back as the same height.
std::string HeightText(double height);
// The shortest percentage that "Erreur max (%)" reads back as maxError.
std::string ErrorText(double maxError);
