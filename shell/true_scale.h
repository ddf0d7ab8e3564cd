// A georeferenced model's real relief as the settings' height, rounded as
// the height field shows it.
#pragma once

#include "terrain/terrain_settings.h"

// Makes height, the relief at the print's scale without the exaggeration
// (rounded to what the field reads back), settings' maximum height, and
// checks the proportions. Returns false, leaving settings as they were, when
// the rounded height, or it times settings' exaggeration, is not accepted.
bool TakeTrueScale(TerrainSettings& settings, double height);
