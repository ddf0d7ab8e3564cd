// Colours by height: a few built-in ramps and the colour files of
// `gdaldem color-relief`, looked up as gdaldem does by default (linear
// between the entries, the end colours beyond them).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct RampColour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const RampColour&) const = default;
};

// One entry: a height, or a percentage of the model's range when percent.
struct RampEntry {
    double value = 0.0;
    bool percent = false;
    RampColour colour;
};

// Entries in the order given; nodata the `nv` entry's colour, if any.
struct ColourRamp {
    std::vector<RampEntry> entries;
    std::optional<RampColour> nodata;
};

// The built-in ramp of name ("land", "grey", "viridis"), in percentages of
// the range; none for another name.
std::optional<ColourRamp> BuiltInRamp(std::string_view name);

// The names BuiltInRamp knows, comma-separated, for the help and messages.
const char* BuiltInRampNames();

// Parses text in gdaldem's colour file format: per line a height, "NN%" or
// "nv", then red green blue and an optional alpha (0 to 255), the fields
// apart by spaces, tabs, commas or colons; blank lines and lines from '#'
// skipped. Returns the ramp, or none with badLine set to the first line
// (from 1) that is none of these; a text of no entries is refused with
// badLine 0.
std::optional<ColourRamp> ParseColourRamp(std::string_view text, int& badLine);

// A ramp's entries as heights, sorted as gdaldem sorts them (stable, so that
// two entries of one height make a sharp step).
struct ResolvedRamp {
    std::vector<RampEntry> entries;  // percent false, value ascending
    RampColour nodata{0, 0, 0, 0};
};

// Resolves ramp's percentages over [lowest, highest].
ResolvedRamp ResolveRamp(const ColourRamp& ramp, double lowest, double highest);

// The colour of height: the first or last entry's beyond them, an entry's
// own at its height, else linear between the two around it, each channel
// rounded as gdaldem does. An empty ramp gives black.
RampColour RampColourAt(const ResolvedRamp& ramp, double height);
