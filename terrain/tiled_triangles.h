// A triangle budget met tile by tile: the error bound searched over a few
// tiled simplifications until the mesh has at most the triangles asked and
// nearly as many.
#pragma once

#include <cstdint>

#include "terrain/height_source.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/terrain_simplify.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Builds in mesh, replacing what it held, the tiled simplification
// (SimplifyTerrainTiles, same arguments) of the smallest error bound found
// whose mesh has at most limits.maxTriangles triangles (at least 2): each
// pass is one tiled simplification at one bound, the next bound
// interpolated from the counts seen, until a mesh has between 99 % of the
// budget and the budget, the bounds found meet, or a dozen passes are done;
// the mesh kept is the largest within the budget. With limits.maxError above
// 0 no bound below it is tried, and a mesh within the budget at that bound
// ends the search, as the whole simplification stops at the first bound
// reached. The tiles' corners and edges and the print pieces' lines are
// kept at any bound: when they alone pass the budget, the mesh of the
// largest bound (kMaxError) is made, with more triangles than asked. A pass
// that outgrows a few times the budget's bytes counts as one with too many
// triangles. Memory: the tiled pass's, plus the mesh kept meanwhile.
// reachedError, when given, gets the kept pass's bound, within which every
// grid point lies. Each pass runs the phase "Simplification" of
// progress anew. Returns as SimplifyTerrainTiles does; Refused too when
// limits.maxTriangles is below 1.
WorkResult SimplifyTilesToTriangles(const HeightSource& source, std::int32_t divisionsX,
                                    std::int32_t divisionsZ, double maxHeight, TerrainExtent extent,
                                    SimplifyLimits limits, TerrainMesh& mesh, double* reachedError,
                                    WorkProgress* progress, std::int32_t tileCells);
