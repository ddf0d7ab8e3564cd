// A hillshade as `gdaldem hillshade` computes it by default: Horn's
// gradient, the sun at azimuth 315° and altitude 45°, z factor 1, shades
// from 1 to 255, 0 where there is none.
#pragma once

#include <cstdint>

#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Fills shade (width x height) from heights (width x height, rows from the
// north, each row west to east) with cells cellX by cellY in the heights'
// unit, on every core the process may use, in the phase "Ombrage" of
// progress. holes (may be null): 1 where a height is missing; a missing
// neighbour counts as the centre's height, as gdaldem's -compute_edges has
// it; past the edge, the slope from the other side carries on (where
// gdaldem shades nothing, or extends the raster otherwise); a missing centre
// shades 0.
// Returns Done, or Stopped when progress asked to stop (shade then partly
// written).
WorkResult ComputeHillshade(const double* heights, const std::uint8_t* holes, std::int32_t width,
                            std::int32_t height, double cellX, double cellY, std::uint8_t* shade,
                            WorkProgress* progress = nullptr);
