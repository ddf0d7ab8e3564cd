// What a terrain build needs in memory, told before it starts, so that a
// build that cannot fit is refused instead of being ended by the system.
#pragma once

#include <cstdint>

#include "terrain/terrain_build.h"

// The bytes a build of recipe over a map of mapWidth x mapHeight values
// allocates at the least, beyond the map: a lower bound, so that a build
// that needs more than the process has can be refused and none that fits
// is. The dense grid: its points and faces. A simplification: its copy of
// the grid's levels as floats (when the grid is no finer than the map), or
// when it SimplifiesByTiles the levels of its smallest tile in flight, and
// its first triangles; what its insertions add depends on the map and is held to the
// room as they go (SimplifyLimits::maxBytes). With levels shaped, their
// copy too (ShapingBytes; holes: the map has a holes' mask).
std::uint64_t RecipeBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                          std::int32_t mapHeight, bool holes = false);
