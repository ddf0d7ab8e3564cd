// Emptying the window's document and building its terrain, shared by the
// menu commands and the settings panel.
#pragma once

// Releases the mesh, the face normals in lit mode and the picture;
// terrainLoaded becomes 0.
void EmptyDocument();

// The terrain could not be allocated: releases whatever of the mesh, the
// normals and the picture still exists, leaving the document empty, then
// says so.
void AbandonTerrainForMemory();

// The picture's brightness map if it has none yet, the mesh from it with the
// applied parameters (the mesh arrays must be gone), then in lit mode the
// face normals, freed first if any are left from the previous mesh. Returns
// 1, or 0 after AbandonTerrainForMemory. Leaves terrainLoaded to the caller.
int BuildTerrain();
