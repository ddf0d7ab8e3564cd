// Work shared out over the cores through oneTBB, as many as the process may
// use (tbb::global_control limits them).
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstdint>

// Calls body(begin, end) over disjoint ranges that together cover [0, count),
// each of grain items at least (but the last), on any thread and in any
// order; returns once all are done. A body that writes only what its range
// owns gives the same results whatever the number of threads.
template <typename Body>
void ForEachRange(std::int64_t count, std::int64_t grain, const Body& body) {
    if (count <= 0) return;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, grain > 0 ? grain : 1),
                      [&body](const tbb::blocked_range<std::int64_t>& range) {
                          body(range.begin(), range.end());
                      });
}
