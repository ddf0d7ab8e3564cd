// Emptying the document and building its terrain, shared by the menu
// commands and the settings panel.
#pragma once

// Releases the mesh, the face normals in lit mode and both pictures;
// terrainLoaded becomes 0.
void EmptyDocument();

// The mesh could not be allocated: releases whatever of the mesh, the normals
// and the pictures still exists, leaving the document Empty, then says so.
void AbandonTerrainForMemory();

// BuildTerrainMesh from terrainPicture with the applied parameters (the mesh
// arrays must be gone), then in lit mode the face normals freed, if any are
// left from the previous mesh, and computed again. Returns 1, or 0 after
// AbandonTerrainForMemory. Leaves terrainLoaded to the caller.
int BuildTerrain();
