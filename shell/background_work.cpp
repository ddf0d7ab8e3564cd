/*
 * Runs one job at a time on a worker thread and brings its progress and result back to the
 * window's thread. Start creates a Flight shared by both threads; the worker stores its latest
 * progress and then its completion there, and posts calls that end in Show and Complete. Finish
 * takes the same way through Complete without waiting for the posted call, while Abandon drops the
 * completion. Objects given to Discard are freed on threads of their own, joined later.
 */
#include "shell/background_work.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReportInterval = std::chrono::milliseconds(200);

}  // namespace

// What one job shares between the worker and the window's thread. The
// window's thread alone reads owner and completed; the rest is under mutex.
struct BackgroundWork::Flight : std::enable_shared_from_this<Flight> {
    Flight(Report shown, std::function<void(const std::string&, WorkProgress&)> hook)
        : report(std::move(shown)),
          onReport(std::move(hook)),
          progress([this](const std::string& phase, double fraction) { Told(phase, fraction); }) {}

    // On the worker's thread, or one of its helpers, one at a time.
    void Told(const std::string& phase, double fraction) {
        // Called before the mutex is taken, so a hook that holds the worker does not block Show.
        if (onReport) onReport(phase, progress);
        const std::lock_guard<std::mutex> lock(mutex);
        latestPhase = phase;
        latestFraction = fraction;
        const Clock::time_point now = Clock::now();
        // At most one Show is waiting at a time, and it reads whatever is latest when it runs.
        // Within one phase, once a post at 0 ms has been shown, a report at 50 ms is only stored
        // and one at 210 ms posts again; a new phase does not wait for the interval.
        if (posted || (phase == postedPhase && now - postedAt < kReportInterval)) return;
        posted = true;
        postedPhase = phase;
        postedAt = now;
        // The mutex is still held here and Show locks it, so the call has to run later, not inside
        // CallSoon. The weak pointer lets a late call find the Flight gone and do nothing.
        platform::CallSoon([weak = weak_from_this()] {
            if (const auto flight = weak.lock()) flight->Show();
        });
    }

    // On the window's thread: the latest state, unless the job is over.
    void Show() {
        std::string phase;
        double fraction = 0.0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            posted = false;
            phase = latestPhase;
            fraction = latestFraction;
        }
        // Runs outside the lock, so a slow report does not stall the worker.
        if (owner && !completed && report) report(phase, fraction);
    }

    BackgroundWork* owner = nullptr;
    bool completed = false;
    const Report report;
    const std::function<void(const std::string&, WorkProgress&)> onReport;
    WorkProgress progress;

    std::mutex mutex;
    Completion completion;
    std::string latestPhase;
    double latestFraction = 0.0;
    bool posted = false;
    std::string postedPhase;
    Clock::time_point postedAt;
};

BackgroundWork::~BackgroundWork() { Abandon(); }

bool BackgroundWork::Start(Job job, Report report) {
    if (Busy() || !job) return false;
    JoinDisposals(false);
    auto flight = std::make_shared<Flight>(std::move(report), onReport);
    flight->owner = this;
    flight_ = flight;
    try {
        // thread_ must not be joinable here, as assigning over a running std::thread terminates
        // the program; Complete and Abandon join it before clearing flight_. The lambda copies
        // job, which leaves the original for the fallback below.
        thread_ = std::thread([flight, job] {
            Completion completion = job(flight->progress);
            {
                const std::lock_guard<std::mutex> lock(flight->mutex);
                flight->completion = std::move(completion);
            }
            platform::CallSoon([weak = std::weak_ptr<Flight>(flight)] {
                const auto ended = weak.lock();
                if (ended && ended->owner) ended->owner->Complete(ended);
            });
        });
    } catch (const std::exception&) {
        // No thread to be had: the work holds the window, but is done.
        flight->completion = job(flight->progress);
        Complete(flight);
    }
    return true;
}

bool BackgroundWork::Busy() const { return flight_ != nullptr; }

void BackgroundWork::Cancel() {
    if (flight_) flight_->progress.RequestStop();
}

bool BackgroundWork::Cancelled() const {
    const std::shared_ptr<Flight>& flight = flight_ ? flight_ : completing_;
    return flight && flight->progress.StopRequested();
}

void BackgroundWork::Finish() {
    if (!flight_) return;
    // Once joined, the worker has stored its completion, so Complete finds it there.
    if (thread_.joinable()) thread_.join();
    Complete(flight_);
}

void BackgroundWork::Complete(std::shared_ptr<Flight> flight) {
    // After Finish, the worker's posted call may still arrive, perhaps with another job already in
    // flight; it is ignored here.
    if (flight != flight_ || flight->completed) return;
    // The worker has handed its completion over and is about to end.
    if (thread_.joinable()) thread_.join();
    flight->completed = true;
    // Cleared before the completion runs, so that the completion may itself call Start.
    flight_.reset();
    Completion completion;
    {
        const std::lock_guard<std::mutex> lock(flight->mutex);
        completion = std::move(flight->completion);
    }
    // Completions can nest: one may start a second job and Finish it, which enters Complete again.
    // The outer Flight is put back afterwards.
    const std::shared_ptr<Flight> outer = std::exchange(completing_, flight);
    if (completion) completion();
    completing_ = outer;
}

void BackgroundWork::Abandon() {
    if (flight_) {
        flight_->progress.RequestStop();
        // Joining comes first, since the worker uses the Flight until it ends.
        if (thread_.joinable()) thread_.join();
        flight_->owner = nullptr;
        flight_->completed = true;
        flight_.reset();
    }
    JoinDisposals(true);
}

void BackgroundWork::Discard(std::shared_ptr<void> garbage) {
    JoinDisposals(false);
    auto disposal = std::make_unique<Disposal>();
    // The flag lives in the heap-allocated Disposal, so its address holds when disposals_ grows.
    std::atomic<bool>* done = &disposal->done;
    try {
        disposal->thread = std::thread([garbage = std::move(garbage), done]() mutable {
            garbage.reset();
            done->store(true);
        });
    } catch (const std::exception&) {
        return;  // garbage, not moved from, goes here
    }
    disposals_.push_back(std::move(disposal));
}

void BackgroundWork::JoinDisposals(bool all) {
    for (auto it = disposals_.begin(); it != disposals_.end();) {
        // Without all, only threads that have freed their garbage are joined, so the wait is
        // brief. A joinable std::thread must not be destroyed, hence the join before erase.
        if (all || (*it)->done.load()) {
            (*it)->thread.join();
            it = disposals_.erase(it);
        } else {
            ++it;
        }
    }
}
