// "Mise à jour" of the holes mode: a model's holes are filled when its file
// is read, so filling them, or no longer, reads the file again.
#pragma once

#include "shell/shell.h"
#include "terrain/terrain_settings.h"

// Whether settings, taking the place of the document's, need the shown
// model's file read again: "comblés" taken or left, on a model that has
// holes (or had them filled).
bool RereadNeeded(const Shell& shell, const TerrainSettings& settings);

// Reads the shown picture's file again off the window's thread with
// settings' holes mode and builds their terrain over the crop in effect,
// the crop and settings kept; puts both in place once ready. A file that
// cannot be read again, or a terrain refused over it, is told in a box,
// everything staying as it was; a stop leaves everything too.
void RereadShownPicture(Shell& shell, const TerrainSettings& settings);
