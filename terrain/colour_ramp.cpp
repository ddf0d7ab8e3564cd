/*
 * Reads colour ramps from text or built-in tables and looks colours up by height. Both sources
 * give a ColourRamp whose entries may be percentages; ResolveRamp turns it into ascending heights
 * for one range, the order RampColourAt needs for its binary search. Text goes line by line
 * through Fields and ParseEntry, and the first bad line ends the parse.
 */
#include "terrain/colour_ramp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

struct Stop {
    double percent;
    std::uint8_t red, green, blue;
};

ColourRamp RampOf(std::initializer_list<Stop> stops) {
    ColourRamp ramp;
    for (const Stop& stop : stops) {
        ramp.entries.push_back({stop.percent, true, {stop.red, stop.green, stop.blue, 255}});
    }
    return ramp;
}

// Lowlands green, then tan, browns, rock grey and snow at the top.
ColourRamp LandRamp() {
    return RampOf({{0, 0, 97, 71},
                   {12, 16, 122, 47},
                   {30, 232, 215, 125},
                   {50, 161, 67, 0},
                   {70, 130, 30, 30},
                   {85, 110, 110, 110},
                   {100, 255, 255, 255}});
}

// Samples of matplotlib's viridis at every eighth of its range.
ColourRamp ViridisRamp() {
    return RampOf({{0, 68, 1, 84},
                   {12.5, 71, 45, 123},
                   {25, 59, 82, 139},
                   {37.5, 44, 114, 142},
                   {50, 33, 145, 140},
                   {62.5, 40, 174, 128},
                   {75, 94, 201, 98},
                   {87.5, 173, 220, 48},
                   {100, 253, 231, 37}});
}

// The carriage return counts, so that lines ended by CRLF parse. So does the comma, so decimals
// need a point: "0,5" is two fields.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '\r'; }

// A run of separators counts as one, so no field is ever empty; ParseEntry and ParseColourRamp
// rely on it when they look at a field's first or last character.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool ParseNumber(std::string_view field, double& value) {
    // from_chars takes no leading plus sign. It does take "inf" and "nan", which isfinite below
    // refuses: a NaN would break the order the sort needs.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    const char* end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    return error == std::errc{} && ptr == end && std::isfinite(value);
}

bool ParseChannel(std::string_view field, std::uint8_t& channel) {
    double value = 0.0;
    if (!ParseNumber(field, value) || value < 0.0 || value > 255.0) return false;
    // Fractions are dropped, not rounded: 127.9 gives 127.
    channel = static_cast<std::uint8_t>(value);
    return true;
}

// One entry line into ramp; false when it is none.
bool ParseEntry(const std::vector<std::string_view>& fields, ColourRamp& ramp) {
    if (fields.size() != 4 && fields.size() != 5) return false;
    RampColour colour;
    if (!ParseChannel(fields[1], colour.red) || !ParseChannel(fields[2], colour.green) ||
        !ParseChannel(fields[3], colour.blue) ||
        (fields.size() == 5 && !ParseChannel(fields[4], colour.alpha))) {
        return false;
    }
    std::string_view value = fields[0];
    // An nv line adds no entry, and a later one replaces the colour of an earlier.
    if (value == "nv") {
        ramp.nodata = colour;
        return true;
    }
    RampEntry entry;
    entry.colour = colour;
    if (value.back() == '%') {
        entry.percent = true;
        value.remove_suffix(1);
    }
    if (!ParseNumber(value, entry.value)) return false;
    ramp.entries.push_back(entry);
    return true;
}

std::uint8_t Blend(std::uint8_t low, std::uint8_t high, double ratio) {
    // gdaldem's rounding: a little under the half goes up.
    const double value = 0.45 + low + (high - low) * ratio;
    // The cast truncates: halfway from 0 to 255 is 127.95, stored as 127. The clamp brings a full
    // 255, here 255.45, back into the byte's range.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

std::optional<ColourRamp> BuiltInRamp(std::string_view name) {
    if (name == "land") return LandRamp();
    if (name == "grey") return RampOf({{0, 0, 0, 0}, {100, 255, 255, 255}});
    if (name == "viridis") return ViridisRamp();
    return std::nullopt;
}

const char* BuiltInRampNames() { return "land, grey, viridis"; }

std::optional<ColourRamp> ParseColourRamp(std::string_view text, int& badLine) {
    ColourRamp ramp;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty() || fields.front().front() == '#') continue;
        if (!ParseEntry(fields, ramp)) {
            badLine = number;
            return std::nullopt;
        }
    }
    // Reached by a text of comments, blanks or nv lines alone; 0 cannot be mistaken for a line's
    // number, as they start at 1.
    if (ramp.entries.empty()) {
        badLine = 0;
        return std::nullopt;
    }
    return ramp;
}

ResolvedRamp ResolveRamp(const ColourRamp& ramp, double lowest, double highest) {
    ResolvedRamp resolved;
    resolved.entries = ramp.entries;
    for (RampEntry& entry : resolved.entries) {
        if (entry.percent) {
            // Over 200 to 600, 25% becomes 300; percentages outside 0 to 100 extend past the
            // range, 150% giving 800.
            entry.value = lowest + entry.value / 100.0 * (highest - lowest);
            entry.percent = false;
        }
    }
    // Entries of equal height must keep their order: with red then blue both at 100, the height
    // 100 gives red and one just above blends from blue.
    std::stable_sort(resolved.entries.begin(), resolved.entries.end(),
                     [](const RampEntry& a, const RampEntry& b) { return a.value < b.value; });
    if (ramp.nodata) resolved.nodata = *ramp.nodata;
    return resolved;
}

RampColour RampColourAt(const ResolvedRamp& ramp, double height) {
    const std::vector<RampEntry>& entries = ramp.entries;
    if (entries.empty()) return {};
    const auto upper =
        std::lower_bound(entries.begin(), entries.end(), height,
                         [](const RampEntry& entry, double value) { return entry.value < value; });
    // A NaN height ends here too, since no entry compares below it, and takes the first colour.
    if (upper == entries.begin()) return entries.front().colour;
    if (upper == entries.end()) return entries.back().colour;
    if (upper->value == height) return upper->colour;
    const RampEntry& lower = *(upper - 1);
    // The lower entry lies strictly below height and the upper strictly above, so the divisor is
    // not zero: 15 between 10 and 20 gives 0.5.
    const double ratio = (height - lower.value) / (upper->value - lower.value);
    return {Blend(lower.colour.red, upper->colour.red, ratio),
            Blend(lower.colour.green, upper->colour.green, ratio),
            Blend(lower.colour.blue, upper->colour.blue, ratio),
            Blend(lower.colour.alpha, upper->colour.alpha, ratio)};
}
