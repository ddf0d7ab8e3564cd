// Emptying the window's document and building its terrain, shared by the
// menu commands and the settings panel.
#pragma once

#include <string>

#include "shell/shell.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Releases the mesh and the picture; terrainLoaded becomes 0.
void EmptyDocument(TerrainDocument& document);

// The terrain could not be allocated: releases whatever of the mesh and the
// picture still exists, leaving the document empty, then says so.
void AbandonTerrainForMemory(TerrainDocument& document);
// Says that the terrain was given up for reason (in French, without its
// final period) and the picture closed.
void ShowTerrainAbandoned(const std::string& reason);
// "Mémoire insuffisante pour construire le terrain de X x Z divisions", for
// settings' divisions.
std::string MeshMemoryReason(const TerrainSettings& settings);

// Why the terrain of settings over picture cannot be built, in French, or
// empty; judged before anything shown is freed. The picture's map need not
// be made yet (a cut that leaves no cell is then judged by MakeTerrainMesh).
std::string BuildRefusal(const TerrainSettings& settings, const PictureImage& picture);

// The picture's brightness map if it has none yet. Returns Done, or Refused
// with the reason it could not be made in reason, or Stopped. Safe off the
// window's thread for a picture the window does not show.
WorkResult MakeBrightnessMap(PictureImage& picture, std::string& reason,
                             WorkProgress* progress = nullptr);
// The mesh of settings over picture's map into mesh (which it replaces on
// Done only); with full resolution settings' divisions become the picture's.
// Returns Done, Refused with the reason the terrain was given up in reason
// (the settings refused, a cut that leaves no cell, memory), or Stopped. Reads picture alone: safe
// off the window's thread while the window only reads it.
WorkResult MakeTerrainMesh(const PictureImage& picture, TerrainSettings& settings,
                           TerrainMesh& mesh, std::string& reason,
                           WorkProgress* progress = nullptr);

// Puts next in the place of shell's document, at once, for the view and the
// preview to show, with the crop of the picture its picture is (none by
// default); the previous one and its whole picture are freed off the
// window's thread, and the view's arrays of it let go.
void ReplaceDocument(Shell& shell, TerrainDocument next, PictureCropping cropping = {});
