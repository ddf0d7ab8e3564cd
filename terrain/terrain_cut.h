// The cells left out of a terrain: those touching a model's hole, with the
// holes cut, and those below a cut level, the sea around islands. The cut
// terrain keeps the place and scale it has whole.
#pragma once

#include <string>

#include "terrain/terrain_build.h"

// The level of a cut at height metres on a model whose heights run from
// lowest to highest; NaN stays NaN. A flat model is cut whole above its
// height, not at all from it down.
double CutLevelOfHeight(double height, double lowest, double highest);

// True when recipe asks for cells to be cut out of map's grid: a cut level,
// or the holes cut when map has any.
bool CutsCells(const BrightnessMap& map, const TerrainRecipe& recipe);

// Why map's grid cannot be cut as recipe asks, in French for the user, or
// empty (also when nothing is cut or map has no values): a simplified
// terrain with cells cut out, or a cut that leaves no cell, judged on the
// levels as the recipe shapes them (a copy made for it). levelText is the
// cut level as the user gave it.
std::string CutRefusal(const BrightnessMap& map, const TerrainRecipe& recipe,
                       const std::string& levelText);

// Leaves out of mesh, a grid BuildTerrainMesh made from map at recipe's
// divisions, every cell one of whose four corner samples (WalkGridAxis's) is
// a hole cut or lies below recipe.cutBelow, and where two kept cells would
// meet by a corner alone, the later in the grid's order, so that the outline
// never touches itself. The kept points stay where they were. In the phase "Découpe" of progress.
// Returns Done, mesh then the cut grid (TerrainMesh::cut), or left whole when no cell is cut;
// Refused when every cell is cut or mesh is no grid of map, NoMemory, Stopped: mesh then left as it
// was.
WorkResult CutTerrainMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh,
                          WorkProgress* progress = nullptr);
