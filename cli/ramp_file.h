// The ramp --ramp names: a built-in one, or a colour file read and parsed.
#pragma once

#include <string>

#include "terrain/colour_ramp.h"

enum class RampLoading { Loaded, Refused, Unreadable };

// Fills ramp from given (empty: the land ramp). Returns Loaded; Refused, for
// an unknown name or a file that is no colour file, and Unreadable, for a
// file that cannot be read, each with message naming it.
RampLoading LoadRamp(const std::string& given, ColourRamp& ramp, std::string& message);
