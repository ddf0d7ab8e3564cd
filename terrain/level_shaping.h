// The levels of a map shaped before meshing: inverted, smoothed and lifted to
// a water level, on a copy, since the window keeps the map it read.
#pragma once

#include <cstdint>

#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// True when recipe shapes the levels at all: invert, smoothing above 0 or a
// water level above 0. Without it the map is meshed as it is, uncopied.
bool ShapesLevels(const TerrainRecipe& recipe);

// The bytes of the shaped copy of a map of mapWidth x mapHeight values, with
// its holes' mask when holes, held while the mesh is built from it; 0 when
// recipe shapes nothing. Smoothing a map with holes holds as much again as
// the values for a while.
std::uint64_t ShapingBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                           std::int32_t mapHeight, bool holes);

// Makes shaped a copy of map with its levels shaped as recipe asks, in this
// order: 1 - level when invert; a Gaussian of standard deviation
// recipe.smoothing pixels, separable and normalised over the samples that
// are no holes (a hole neither gives value to its neighbours nor takes
// theirs, and the map's edge gives none); levels below recipe.waterLevel
// lifted to it. Holes keep their value and their mask. The results lie in
// 0 to 1 and do not depend on the number of threads. In the phase "Carte
// des hauteurs" of progress. Returns Done; NoMemory or Stopped leave shaped
// empty; Refused when map has no values. shaped is another map than map.
WorkResult ShapeLevels(const BrightnessMap& map, const TerrainRecipe& recipe, BrightnessMap& shaped,
                       WorkProgress* progress = nullptr);
