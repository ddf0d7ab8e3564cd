// Emptying the window's document and building its terrain, shared by the
// menu commands and the settings panel.
#pragma once

#include <string>

#include "terrain/terrain_document.h"

// Releases the mesh, the face normals in lit mode and the picture;
// terrainLoaded becomes 0.
void EmptyDocument();

// The terrain could not be allocated: releases whatever of the mesh, the
// normals and the picture still exists, leaving the document empty, then
// says so.
void AbandonTerrainForMemory();

// Why the terrain of settings over picture cannot be built, in French, or
// empty; judged before anything shown is freed. The picture's map need not
// be made yet.
std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture);

// The picture's brightness map if it has none yet, the mesh from it with the
// applied parameters (the mesh arrays must be gone), then in lit mode the
// face normals, freed first if any are left from the previous mesh. With
// full resolution the document's divisions, and the fields, become the
// picture's. Returns true, or false after AbandonTerrainForMemory (or, for settings
// that BuildRefusal would have refused, after the same with its reason).
// Leaves terrainLoaded to the caller.
bool BuildTerrain();
