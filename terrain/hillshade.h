// A hillshade as `gdaldem hillshade` computes it by default: Horn's
// gradient, the sun at azimuth 315° and altitude 45°, z factor 1, shades
// from 1 to 255, 0 where there is none.
#pragma once

#include <cstdint>

#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Fills shade (width x height) from heights (width x height, rows from the
// north, each row west to east) with cells cellX by cellY in the heights'
// unit (cellY negative: rows from the south), on every core the process may
// use, in the phase "Ombrage" of progress. holes (may be null): 1 where a
// height is missing. The border and the holes' neighbours are shaded as
// gdaldem's -compute_edges shades them: past the first or last row, the
// column's slope carries on; past the first or last column, the row's
// (the centre's column again on the first and last rows); a missing
// neighbour, or one carried from a missing one, counts as the centre's
// height. A missing centre shades 0.
// Returns Done, or Stopped when progress asked to stop (shade then partly
// written).
WorkResult ComputeHillshade(const double* heights, const std::uint8_t* holes, std::int32_t width,
                            std::int32_t height, double cellX, double cellY, std::uint8_t* shade,
                            WorkProgress* progress = nullptr);
