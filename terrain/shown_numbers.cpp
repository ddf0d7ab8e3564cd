#include "terrain/shown_numbers.h"

#include <cmath>
#include <cstdio>

#include "platform/translation.h"

namespace {

// TRANSLATORS: the character between a number's whole part and its decimals.
const char* DecimalSeparator() { return C_("decimal separator", ","); }

// TRANSLATORS: what stands between a number's groups of three digits: a
// narrow no-break space (U+202F) in French.
const char* ThousandsSeparator() { return C_("thousands separator", "\u202F"); }

// digits, a run of decimal digits, grouped by three from the right.
std::string Grouped(const std::string& digits) {
    const char* separator = ThousandsSeparator();
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// whole with its thousands grouped, the decimal separator and decimals,
// whatever they are, trailing zeros left out.
std::string WithDecimals(std::uintmax_t whole, unsigned decimals, int places) {
    std::string out = ShownCount(whole);
    std::string fraction = std::to_string(decimals);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) out += DecimalSeparator() + fraction;
    return out;
}

}  // namespace

std::string ShownCount(std::uintmax_t count) { return Grouped(std::to_string(count)); }

std::string ShownDecimal(std::string text) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, DecimalSeparator());
    return text;
}

std::string ShownMillimetres(double millimetres) {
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

std::string ShownDimensions(double width, double depth, double height) {
    return ShownMillimetres(width) + " × " + ShownMillimetres(depth) + " × " +
           ShownMillimetres(height) + kBeforeUnit + "mm";
}

std::string ShownMapScale(double scale) {
    if (!(scale >= 0.5 && scale < 9e18)) return {};
    return "1:" + ShownCount(static_cast<std::uintmax_t>(std::llround(scale)));
}

std::string ShownFileSize(std::uintmax_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + kBeforeUnit + P_("octet", "octets", bytes);
    // TRANSLATORS: kilo-, mega-, giga- and terabytes, in decimal units.
    const char* units[] = {_("ko"), _("Mo"), _("Go"), _("To")};
    unsigned __int128 unit = 1;
    for (int k = 0; k < 4; ++k) {
        unit *= 1000;
        // Rounded first, so that 99,96 ko reads "100 ko" and 999,6 ko "1,0 Mo".
        const auto tenths = static_cast<std::uintmax_t>((bytes + unit / 20) / (unit / 10));
        if (tenths < 1000) {
            return std::to_string(tenths / 10) + DecimalSeparator() + std::to_string(tenths % 10) +
                   kBeforeUnit + units[k];
        }
        const auto whole = static_cast<std::uintmax_t>((bytes + unit / 2) / unit);
        if (whole < 1000 || k == 3) return ShownCount(whole) + kBeforeUnit + units[k];
    }
    return {};
}
