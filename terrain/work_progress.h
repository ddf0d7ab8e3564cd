// Long work's progress and its stop request: the phase it is in, the
// fraction of that phase done, and a request to stop that any thread may
// make. Work takes a WorkProgress* that may be null (nothing told, never
// stopped).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class WorkProgress {
public:
    // Told each phase as it begins (fraction 0), as its fraction grows and as
    // it ends (fraction 1); called from the thread that does the work, or
    // one of its helpers, one call at a time.
    using Report = std::function<void(const std::string& phase, double fraction)>;

    WorkProgress() = default;
    explicit WorkProgress(Report report) : report_(std::move(report)) {}
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // A new phase of total units of work (at least 1 counted), none done.
    void Begin(const std::string& phase, std::int64_t total);
    // done more units of the phase are done, from any thread. The report is
    // told only when the fraction has grown by a thousandth or more.
    void Advance(std::int64_t done);
    // The phase is done: its fraction becomes 1.
    void Finish();

    // Asks the work to stop as soon as it can; from any thread.
    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

    const std::string& Phase() const { return phase_; }
    // The fraction of the phase done, 0 to 1.
    double Fraction() const;

private:
    void Tell(double fraction);

    Report report_;
    std::string phase_;
    std::atomic<std::int64_t> total_{1};
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> told_{0};  // thousandths last told
    std::atomic<bool> stop_{false};
    std::mutex telling_;
    double lastTold_ = 0.0;  // under telling_
};

// 1 when progress asks the work to stop.
inline bool StopRequested(const WorkProgress* progress) {
    return progress != nullptr && progress->StopRequested();
}
inline void BeginPhase(WorkProgress* progress, const std::string& phase, std::int64_t total) {
    if (progress != nullptr) progress->Begin(phase, total);
}
inline void AdvancePhase(WorkProgress* progress, std::int64_t done) {
    if (progress != nullptr) progress->Advance(done);
}
inline void FinishPhase(WorkProgress* progress) {
    if (progress != nullptr) progress->Finish();
}
