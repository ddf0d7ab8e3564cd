#include "terrain/french_numbers.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kThousands = "\u202F";

// digits, a run of decimal digits, grouped by three from the right.
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kThousands;
        out += digits[i];
    }
    return out;
}

// whole with its thousands grouped, a decimal comma and decimals, whatever
// they are, trailing zeros left out.
std::string WithDecimals(std::uintmax_t whole, unsigned decimals, int places) {
    std::string out = FrenchCount(whole);
    std::string fraction = std::to_string(decimals);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) out += "," + fraction;
    return out;
}

}  // namespace

std::string FrenchCount(std::uintmax_t count) { return Grouped(std::to_string(count)); }

std::string FrenchMillimetres(double millimetres) {
    if (!(millimetres >= 0.0)) millimetres = 0.0;
    // Beyond what tenths count in 64 bits, the whole millimetres alone.
    if (millimetres >= 1e15) {
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", millimetres);
        return Grouped(digits);
    }
    const int places = millimetres < 0.995 ? 2 : 1;
    const double scale = places == 2 ? 100.0 : 10.0;
    const auto units = static_cast<std::uintmax_t>(std::llround(millimetres * scale));
    const auto per = static_cast<std::uintmax_t>(scale);
    return WithDecimals(units / per, static_cast<unsigned>(units % per), places);
}

std::string FrenchDimensions(double width, double depth, double height) {
    return FrenchMillimetres(width) + " × " + FrenchMillimetres(depth) + " × " +
           FrenchMillimetres(height) + kFrenchBeforeUnit + "mm";
}

std::string FrenchMapScale(double scale) {
    if (!(scale >= 0.5 && scale < 9e18)) return {};
    return "1:" + FrenchCount(static_cast<std::uintmax_t>(std::llround(scale)));
}
