// Emptying the window's document and building its terrain, shared by the
// menu commands and the settings panel.
#pragma once

#include <string>

#include "terrain/terrain_document.h"

// Releases the mesh and the picture; terrainLoaded becomes 0.
void EmptyDocument(TerrainDocument& document);

// The terrain could not be allocated: releases whatever of the mesh and the
// picture still exists, leaving the document empty, then says so.
void AbandonTerrainForMemory(TerrainDocument& document);

// Why the terrain of settings over picture cannot be built, in French, or
// empty; judged before anything shown is freed. The picture's map need not
// be made yet.
std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture);

// The picture's brightness map if it has none yet, then the mesh from it
// with the applied parameters (the mesh arrays must be gone). With full
// resolution the document's divisions become the picture's (the caller
// shows them). Returns true, or false after AbandonTerrainForMemory (or, for
// settings that BuildRefusal would have refused, after the same with its
// reason). Leaves terrainLoaded to the caller.
bool BuildTerrain(TerrainDocument& document);
