// A simplified terrain built from a map read a window at a time: the road of
// a model too large to be read whole.
#pragma once

#include <cstdint>

#include "terrain/height_source.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Builds recipe's simplified mesh (Simplifies(recipe)) of source's levels,
// its divisions spanning the whole source, as BuildRecipeMesh builds it from
// the same levels whole. On Done the mesh replaces mesh; otherwise mesh is
// left as it was: Refused when a window could not be read or the recipe is
// refused, NoMemory, Stopped. A grid that SimplifiesByTiles, its levels
// neither shaped nor cut, is read a tile at a time; otherwise the levels are
// gathered whole first, a window of rows at a time, and must fit in memory.
WorkResult BuildSourceMesh(const HeightSource& source, const TerrainRecipe& recipe,
                           TerrainMesh& mesh, WorkProgress* progress = nullptr);

// The recipe of settings over a model of width x height samples read by
// windows: as SettingsRecipe's, but full resolution's divisions one cell per
// sample of the whole model, and with keepAspect its proportions those of
// model's ground when model is georeferenced, else of its samples. Reads
// model's georeferencing and ground alone.
TerrainRecipe SourceRecipe(const TerrainSettings& settings, std::int64_t width, std::int64_t height,
                           const PictureImage& model);
