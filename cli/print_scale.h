// The print's size and height from a read model, as the command line asks:
// the map scale 1:N and the true scale need its ground and relief.
#pragma once

#include <optional>
#include <string>

#include "cli/convert_settings.h"
#include "terrain/terrain_document.h"

struct PrintScaleRefusal {
    std::string message;
    // True when the command line asked what the picture cannot give (exit
    // 2), false when the picture gives what cannot be built (exit 1).
    bool usage = false;
};

// Sets terrain's print size from settings' map scale and, with the true
// scale, its height from picture's relief at that size (without the
// exaggeration, which the recipe applies). picture is the one read from
// settings.picturePath. Returns the refusal, terrain then partly set: a map
// scale or true scale of a picture without georeferencing, a scale whose
// print size is not accepted, a height beyond a float's range.
std::optional<PrintScaleRefusal> TakePrintScale(const ConvertSettings& settings,
                                                const PictureImage& picture,
                                                TerrainSettings& terrain);
