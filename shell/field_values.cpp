#include "shell/field_values.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "terrain/terrain_document.h"
#include "terrain/whole_number.h"

namespace {

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal number as a French user may write it: "2,5" is 2.5; "1,000.5"
// stays refused.
std::errc ParseDecimal(const std::string& text, double& value) {
    std::string number(Trimmed(text));
    const std::size_t comma = number.find(',');
    if (comma != std::string::npos && number.find_first_of(",.", comma + 1) == std::string::npos &&
        number.find('.') == std::string::npos)
        number[comma] = '.';
    return ParseWholeNumber(number, value);
}

}  // namespace

std::optional<std::string> ReadHeightField(const std::string& text, double& height) {
    double value = 0.0;
    const std::errc error = ParseDecimal(text, value);
    if (error == std::errc::invalid_argument) {
        return "Hauteur Max : " + Quoted(text) + " n'est pas un nombre.";
    }
    if (error != std::errc() || !HeightAccepted(value)) {
        return "Hauteur Max : " + Quoted(text) +
               " est refusée ; il faut un nombre fini, de -3.4e38 à 3.4e38, pour que les "
               "hauteurs tiennent dans un flottant de 32 bits.";
    }
    height = value;
    return std::nullopt;
}

std::optional<std::string> ReadDivisionsField(const std::string& text, const char* field,
                                              std::int32_t& divisions, bool simplified) {
    std::int32_t value = 0;
    const std::errc error = ParseWholeNumber(Trimmed(text), value);
    if (error == std::errc::invalid_argument) {
        return std::string(field) + " : " + Quoted(text) + " n'est pas un nombre entier.";
    }
    if (error != std::errc() || !DivisionsAccepted(value, simplified)) {
        const std::string refused =
            std::string(field) + " : " + Quoted(text) + " est refusé ; il faut un entier de 0 à ";
        if (simplified) return refused + std::to_string(kMaxSimplifiedDivisions) + ".";
        return refused + std::to_string(kMaxDivisions) + ", ou jusqu'à " +
               std::to_string(kMaxSimplifiedDivisions) + " avec une erreur max au-dessus de 0.";
    }
    divisions = value;
    return std::nullopt;
}

std::optional<std::string> ReadBaseField(const std::string& text, double& base) {
    double value = 0.0;
    const std::errc error = ParseDecimal(text, value);
    if (error == std::errc::invalid_argument) {
        return "Socle : " + Quoted(text) + " n'est pas un nombre.";
    }
    if (error != std::errc() || !BaseAccepted(value)) {
        return "Socle : " + Quoted(text) + " est refusé ; il faut un nombre de 0 à " +
               std::to_string(static_cast<int>(kMaxBase)) + ".";
    }
    base = value;
    return std::nullopt;
}

std::optional<std::string> ReadErrorField(const std::string& text, double& maxError) {
    double percent = 0.0;
    const std::errc error = ParseDecimal(text, percent);
    if (error == std::errc::invalid_argument) {
        return "Erreur max (%) : " + Quoted(text) + " n'est pas un nombre.";
    }
    if (error != std::errc() || !ErrorAccepted(percent / 100.0)) {
        return "Erreur max (%) : " + Quoted(text) +
               " est refusée ; il faut un pourcentage de la hauteur de 0 (pas de "
               "simplification) à 100.";
    }
    maxError = percent / 100.0;
    return std::nullopt;
}

std::string HeightText(double height) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, height);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string ErrorText(double maxError) {
    // maxError came from a percentage typed; the fewest digits that give it
    // back are the ones typed, or as short.
    const double percent = maxError * 100.0;
    char text[32];
    for (int digits = 1; digits <= 17; ++digits) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text, percent, std::chars_format::general, digits);
        if (error != std::errc()) break;
        double back = 0.0;
        std::from_chars(text, end, back);
        if (back / 100.0 == maxError) return std::string(text, end);
    }
    return HeightText(percent);
}
