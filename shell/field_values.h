// The numbers of the settings fields, read whole as the converter reads its
// options, a decimal comma taken as a point; and written back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Nothing when the text is an accepted height, then in height; otherwise why
// it is refused, naming the field.
std::optional<std::string> ReadHeightField(const std::string& text, double& height);
// The same for a number of divisions; field is the name the user sees. A
// simplified terrain's grid may be larger than a dense one.
std::optional<std::string> ReadDivisionsField(const std::string& text, const char* field,
                                              std::int32_t& divisions, bool simplified = false);

// The same for the solids' base, 0 to 1000.
std::optional<std::string> ReadBaseField(const std::string& text, double& base);

// The same for "Erreur max (%)", 0 to 100; maxError gets its fraction of the
// height.
std::optional<std::string> ReadErrorField(const std::string& text, double& maxError);

// The shortest text that reads back as the same height.
std::string HeightText(double height);
// The shortest percentage that "Erreur max (%)" reads back as maxError.
std::string ErrorText(double maxError);
