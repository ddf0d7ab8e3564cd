// The light mesh of each terrain built, made on a thread of its own and
// handed to the view on the window's thread.
#pragma once

#include "terrain/terrain_document.h"

// Stops the light mesh under way, if any, then starts making the one of
// document's terrain, just built, when it has more triangles than the view
// can turn fluidly. It reads the picture's map, not copied (a copy of a big
// map would hold the window's thread): call StopLightMesh before that map is
// freed or changed. The view takes the mesh through platform::CallSoon and
// drops it if the terrain is no longer that build. Nothing is started when
// the thread cannot be had: a drag then draws the full terrain.
void StartLightMesh(const TerrainDocument& document);
// Stops the light mesh under way and waits for its thread; one it handed
// over just before is dropped by the view unless the terrain is still the
// same. Before the document is emptied or the program ends.
void StopLightMesh();
