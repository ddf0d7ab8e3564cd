// Numbers as a French desktop writes them, for the window's status bar and
// the converter's messages alike: thousands apart by a narrow no-break space
// (U+202F), a decimal comma, and a no-break space (U+00A0) before a unit.
#pragma once

#include <cstdint>
#include <string>

// The no-break space before a unit.
constexpr const char* kFrenchBeforeUnit = "\u00A0";

// count with its thousands grouped: "49 665".
std::string FrenchCount(std::uintmax_t count);

// A length of at least 0 in millimetres to the tenth, or the hundredth below
// 1 mm, trailing zeros left out: "100", "12,5", "0,01".
std::string FrenchMillimetres(double millimetres);

// A box's size: "120 × 90 × 18,4 mm".
std::string FrenchDimensions(double width, double depth, double height);

// A map scale 1:scale to the whole number, rounded: "1:250 000"; empty when
// scale is not a number of at least 1 that 64 bits count.
std::string FrenchMapScale(double scale);
