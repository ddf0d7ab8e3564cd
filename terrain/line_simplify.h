// A line of levels approximated by a few of its points: the edge two tiles
// of a simplified terrain share, simplified once so that both meet on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Appends to kept, in increasing order, the indices of the points of
// levels[0], levels[stride], ... levels[(count - 1) x stride] that a line
// through them keeps: the first and the last always, then the point farthest
// (vertically) from the line through its kept neighbours, the first of
// equals, until every point lies within bound of it. The same levels give
// the same points, whichever tile asks. count is at least 1.
void SimplifyLine(const double* levels, std::ptrdiff_t stride, std::int32_t count, double bound,
                  std::vector<std::int32_t>& kept);
