// kelvarion-convert on an elevation model too large to be read whole: its
// simplified terrain built from windows of it.
#pragma once

#include "cli/convert_settings.h"
#include "terrain/terrain_document.h"

// True when settings ask for a simplified terrain of a model that
// ConvertLargeModel converts: one over the size limits of a whole reading
// (ModelOverSizeLimits), or one within them whose grid SimplifiesByTiles
// when nothing asks for its whole map, its picture or its colours, its
// blocks uncompressed or its map too large for the process's memory: the
// files then those the whole reading writes. Reads the model's header alone.
bool IsLargeModelConversion(const ConvertSettings& settings);

// Converts such a model as Convert converts any picture: its levels read by
// windows, its mesh simplified from them, written to settings' output, the
// names written printed and the model's size told. What needs the whole map
// or the picture (a textured format, colours, bands, tiles, cuts, filled
// holes, a print scale from its relief or ground) is refused as a usage
// error. Returns the program's exit status, every message printed.
int ConvertLargeModel(const ConvertSettings& settings, TerrainDocument& document);
