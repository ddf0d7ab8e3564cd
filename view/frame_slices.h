// How a frame of many parts (ArrayParts: polygons or lines) is cut into
// slices, each drawn within a turn of the loop.
#pragma once

#include <cstdint>

struct FrameSlicing {
    std::int32_t wholeUpTo;   // frames of at most this many parts are drawn in one go
    std::int32_t firstSlice;  // parts
    // The later slices sized, from the time the last one took, to take
    // about this long; 0: each of firstSlice parts.
    double sliceMilliseconds;
};
// About 0.1 s of lit triangles on a software GL.
constexpr std::int32_t kWholeFrameParts = 1 << 17;
constexpr std::int32_t kFirstSliceParts = 1 << 12;
constexpr double kSliceMilliseconds = 30.0;

// The parts of the slice after one of `parts` parts that took `took`
// milliseconds: sized to take how.sliceMilliseconds, growing at most twofold
// a slice so that a quick one (the terrain's far side, clipped) does not
// make the next one long; `parts` again when the slices are fixed or the
// time unknown.
std::int32_t NextSliceParts(const FrameSlicing& how, std::int32_t parts, double took);
