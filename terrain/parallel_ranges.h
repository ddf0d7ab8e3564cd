// Work shared out over the cores through oneTBB, as many as the process may
// use (tbb::global_control limits them).
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstdint>

#include "terrain/work_progress.h"

// Calls body(begin, end) over disjoint ranges that together cover [0, count),
// each of grain items at least (but the last), on any thread and in any
// order; returns once all are done. A body that writes only what its range
// owns gives the same results whatever the number of threads. With progress,
// each range done advances it by its items, and once a stop is requested the
// ranges not yet begun are skipped. Returns false when any range was skipped.
template <typename Body>
bool ForEachRange(std::int64_t count, std::int64_t grain, const Body& body,
                  WorkProgress* progress = nullptr) {
    if (count <= 0) return !StopRequested(progress);
    std::atomic<bool> skipped{false};
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, grain > 0 ? grain : 1),
                      [&](const tbb::blocked_range<std::int64_t>& range) {
                          if (StopRequested(progress)) {
                              skipped.store(true, std::memory_order_relaxed);
                              return;
                          }
                          body(range.begin(), range.end());
                          AdvancePhase(progress, range.end() - range.begin());
                      });
    return !skipped.load(std::memory_order_relaxed);
}
