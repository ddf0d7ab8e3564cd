// The light stand-in of a big terrain that the view draws while the mouse
// moves it: the simplifier's mesh of the same map under a triangle budget.
#pragma once

#include <cstdint>

#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Few enough triangles that an orbit over them stays fluid on a software GL.
constexpr std::int64_t kLightMeshTriangles = 100000;

// True when mesh has more faces than maxTriangles, so that a light mesh
// would draw faster than it; never for a cut mesh, which the simplifier
// does not make.
bool NeedsLightMesh(const TerrainMesh& mesh, std::int64_t maxTriangles = kLightMeshTriangles);

// Builds in light, replacing what it held, the simplified mesh of the grid
// that recipe makes from map (its divisions, height, extent and the levels'
// shaping of level_shaping.h, on a copy; its own simplification bounds are
// not used), with at most maxTriangles triangles (at least 2), through
// SimplifyTerrainMesh, its faces then ordered so that neighbours come
// together (what it covers and their turn are the same). Returns what that
// returns (or the shaping, when it fails), or NoMemory for the ordering; on
// anything but Done, light holds no arrays. In the phase "Simplification"
// of progress, whose stop request ends it within a few insertions.
WorkResult MakeLightMesh(const BrightnessMap& map, const TerrainRecipe& recipe,
                         std::int64_t maxTriangles, TerrainMesh& light,
                         WorkProgress* progress = nullptr);
