/*
 * Counts a phase's work in atomics that several threads may add to, and reports when the count
 * crosses into a new thousandth. Begin sets the counts afresh before Advance and Finish move them.
 * Tell makes the callback under telling_, so report_ must not call back into Begin or Finish.
 */
#include "terrain/work_progress.h"

#include <algorithm>

void WorkProgress::Begin(const std::string& phase, std::int64_t total) {
    {
        std::lock_guard<std::mutex> lock(telling_);
        phase_ = phase;
    }
    total_.store(std::max<std::int64_t>(total, 1), std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    told_.store(0, std::memory_order_relaxed);
    // Tell lets a fraction of 0 through even after a 1, so lastTold_ starts again with the phase.
    Tell(0.0);
}

void WorkProgress::Advance(std::int64_t done) {
    const std::int64_t total = total_.load(std::memory_order_relaxed);
    const std::int64_t now =
        std::min(done_.fetch_add(done, std::memory_order_relaxed) + done, total);
    const std::int64_t thousandths = now * 1000 / total;
    std::int64_t told = told_.load(std::memory_order_relaxed);
    // One thread wins each rise of told_ and reports it; a loser reloads told and retries only
    // while still ahead. Of 3000 units, 1001 give 333 and 1002 give 334.
    while (thousandths > told) {
        if (told_.compare_exchange_weak(told, thousandths, std::memory_order_relaxed)) {
            // The last thousandth is Finish's to tell.
            if (thousandths < 1000) Tell(static_cast<double>(thousandths) / 1000.0);
            return;
        }
    }
}

void WorkProgress::Finish() {
    done_.store(total_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    told_.store(1000, std::memory_order_relaxed);
    Tell(1.0);
}

double WorkProgress::Fraction() const {
    const double total = static_cast<double>(total_.load(std::memory_order_relaxed));
    return std::min(1.0, static_cast<double>(done_.load(std::memory_order_relaxed)) / total);
}

void WorkProgress::Tell(double fraction) {
    if (!report_) return;
    std::lock_guard<std::mutex> lock(telling_);
    // Helpers may tell out of order; a report never goes back.
    if (fraction < lastTold_ && fraction != 0.0) return;
    lastTold_ = fraction;
    report_(phase_, fraction);
}
