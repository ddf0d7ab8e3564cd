// The ramp --ramp names: a built-in one, or a colour file read and parsed.
#pragma once

#include <optional>
#include <string>

#include "terrain/colour_ramp.h"

enum class RampLoading { Loaded, Refused, Unreadable };

// The refusal of given as neither a built-in ramp's name nor a file's: no
// such file, and no '/' nor '.' that would make it a file's name.
std::optional<std::string> RampNameRefusal(const std::string& given);

// Fills ramp from given (empty: the land ramp). Returns Loaded; Refused, for
// an unknown name or a file that is no colour file, and Unreadable, for a
// file that cannot be read, each with message naming it.
RampLoading LoadRamp(const std::string& given, ColourRamp& ramp, std::string& message);
