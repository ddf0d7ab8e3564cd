// Whether a conversion still needs its picture once the brightness map is
// made: the decoded pixels are 4 bytes a pixel, half the map again.
#pragma once

#include "cli/convert_settings.h"

// True when the file settings ask for carries the picture itself: a
// textured format (glTF) or Wavefront with --colour picture given, and
// neither another colouring nor a drape in the picture's place. Only the format, the colour and the
// drape are read.
bool KeepsPicture(const ConvertSettings& settings);
