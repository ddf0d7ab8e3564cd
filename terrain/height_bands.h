// A printable solid cut at heights into stacked bands, one filament each:
// each band is a closed solid of its own, and two neighbouring bands share
// the face between them, float for float.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "terrain/terrain_document.h"
#include "terrain/terrain_solid.h"
#include "terrain/work_progress.h"

struct BandTriangle {
    TerrainPoint corner[3];  // outward by the right-hand rule, in the terrain's axes
};

struct HeightBand {
    std::int32_t index = 0;  // 0 for the band under the first level, up to the levels' count
    float low = 0.0f;        // the level under it, or the solid's bottom
    float high = 0.0f;       // the level over it, or the highest point it holds
    std::vector<BandTriangle> triangles;
};

// Cuts solid (DescribeTerrainSolid or DescribeTerrainSolidOver: grid, quads,
// simplified or cut) at the heights levels, in the terrain's y, strictly
// increasing and every one above solid.bottom. Band k holds what lies between
// levels[k - 1] (the bottom for the first) and levels[k] (nothing above for
// the last): the terrain clipped to it, a flat top at levels[k] where the
// terrain rises above it, a flat bottom at levels[k - 1] where the terrain
// lies above that, and the walls between. Each triangle of the solid is cut
// on its own, crossing points worked out from its edge's ends taken lowest
// first, so that the two sides of an edge and the two bands on a level find
// the same floats. A point exactly on a level belongs to the band under it.
// bands receives the bands that hold any triangle, lowest first; the
// triangles come in the solid's walk order, whatever the number of threads.
// Tells progress ("Découpage en bandes") and stops when it asks. Returns true,
// or false on a stop, when levels are not as said or memory runs out (bands
// is then empty).
bool CutHeightBands(const TerrainSolid& solid, std::span<const float> levels,
                    std::vector<HeightBand>& bands, WorkProgress* progress = nullptr);
