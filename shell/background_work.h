// Long work off the window's thread: one job at a time on a thread of its
// own, its progress carried to the window's thread a few times a second,
// its completion run there once it ends, and a stop the window may ask for.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "terrain/work_progress.h"

class BackgroundWork {
public:
    // Told on the window's thread: the phase the job is in and its fraction.
    using Report = std::function<void(const std::string& phase, double fraction)>;
    // Run on the window's thread once the job has ended.
    using Completion = std::function<void()>;
    // Runs on the worker's thread, over inputs it owns or that the window's
    // thread leaves alone meanwhile; returns what is to be done with its result.
    using Job = std::function<Completion(WorkProgress& progress)>;

    BackgroundWork() = default;
    // Abandon().
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs job on a thread of its own, report told its progress (the last
    // state at most five times a second, and each new phase), and the
    // completion it returns run through CallSoon, or by Finish. When no thread
    // can be started, runs the job and its completion here and now. False,
    // starting nothing, while another job is busy.
    bool Start(Job job, Report report);
    // From Start until the completion has begun.
    bool Busy() const;
    // Asks the job in flight to stop; its completion runs all the same.
    void Cancel();
    // Whether the job in flight (or whose completion runs) was asked to stop.
    bool Cancelled() const;
    // Waits for the job in flight and runs its completion now. For the
    // window's thread, as the completion is.
    void Finish();
    // Asks the job to stop, waits for it and drops its completion: for the
    // program's end.
    void Abandon();
    // Lets garbage go on a short-lived thread, so that freeing a large
    // terrain never holds the window's thread; here when no thread starts.
    void Discard(std::shared_ptr<void> garbage);

    // Tests: told on the worker's thread at each report of progress, before
    // it is carried; it may hold the job there.
    std::function<void(const std::string& phase, WorkProgress& progress)> onReport;

private:
    struct Flight;
    struct Disposal {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Complete(std::shared_ptr<Flight> flight);
    void JoinDisposals(bool all);

    std::shared_ptr<Flight> flight_;
    // Kept while its completion runs, so that Cancelled still tells.
    std::shared_ptr<Flight> completing_;
    std::thread thread_;
    std::vector<std::unique_ptr<Disposal>> disposals_;
};
