// The levels of "Bandes" as the window reads them: from 0 to 1, increasing,
// apart by semicolons, since the comma is the decimal one ("0,2;0,5").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads text (blanks around each level ignored, a decimal comma or point;
// empty: no bands) into levels. Returns the refusal, naming the field and
// the text, or nothing; levels are then left as they were.
std::optional<std::string> ReadBandLevels(std::string_view text, std::vector<double>& levels);

// The text ReadBandLevels reads back as levels.
std::string BandLevelsText(const std::vector<double>& levels);
