// Numbers as the user's language writes them, for the window's status bar
// and legend and the converter's messages alike. In French: thousands apart
// by a narrow no-break space (U+202F) and a decimal comma; in English: a
// comma between thousands and a decimal point. The catalogue chooses, so a
// number always matches the sentence around it. Files never use these.
#pragma once

#include <cstdint>
#include <string>

// The no-break space before a unit, in every language.
constexpr const char* kBeforeUnit = "\u00A0";

// count with its thousands grouped: "49 665", "49,665".
std::string ShownCount(std::uintmax_t count);

// text, a number as std::to_chars writes it ("-2.5", "1e+20"), with the
// language's decimal separator: "-2,5" in French.
std::string ShownDecimal(std::string text);

// A length of at least 0 in millimetres to the tenth, or the hundredth below
// 1 mm, trailing zeros left out: "100", "12,5", "0,01".
std::string ShownMillimetres(double millimetres);

// A box's size: "120 × 90 × 18,4 mm".
std::string ShownDimensions(double width, double depth, double height);

// A map scale 1:scale to the whole number, rounded: "1:250 000"; empty when
// scale is not a number of at least 1 that 64 bits count.
std::string ShownMapScale(double scale);

// A file's size in decimal units, as GNOME's file manager names them:
// "1 octet", "999 octets", then three figures at most of ko, Mo, Go or To,
// one decimal below 100 ("1,5 ko", "42,1 Mo", "421 Mo"), rounded half up;
// in English bytes, kB, MB, GB and TB.
std::string ShownFileSize(std::uintmax_t bytes);
