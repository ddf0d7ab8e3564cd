#include "terrain/thread_budget.h"

#include <pthread.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "terrain/process_room.h"

namespace {

// The probe's threads wait here until the count is done.
struct ProbeGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

void* WaitAtGate(void* argument) {
    auto* gate = static_cast<ProbeGate*>(argument);
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->opened.wait(lock, [gate] { return gate->open; });
    return nullptr;
}

// How long the workers are waited for at start: they come within a
// millisecond when they can; the wait only bounds a scheduler that keeps some
// back.
constexpr auto kWorkerWait = std::chrono::milliseconds(200);

// Makes oneTBB start its workers now, each taking one of threads ranges, so
// that their stacks are mapped before the work takes the room.
void StartWorkers(std::size_t threads) {
    std::atomic<std::size_t> arrived{0};
    const auto until = std::chrono::steady_clock::now() + kWorkerWait;
    tbb::parallel_for(
        std::size_t{0}, threads,
        [&](std::size_t) {
            arrived.fetch_add(1, std::memory_order_relaxed);
            while (arrived.load(std::memory_order_relaxed) < threads &&
                   std::chrono::steady_clock::now() < until) {
                std::this_thread::yield();
            }
        },
        tbb::simple_partitioner());
}

// The budget's controls, never ended: at exit, with the limit gone, oneTBB
// would start the workers it was refused, in a process whose room is spent.
alignas(tbb::global_control) unsigned char stackControl[sizeof(tbb::global_control)];
alignas(tbb::global_control) unsigned char parallelismControl[sizeof(tbb::global_control)];

}  // namespace

std::size_t ThreadsInAddressSpace(std::uint64_t addressSpace, std::size_t cores,
                                  std::size_t stackBytes) {
    const std::size_t most = std::max<std::size_t>(cores, 1);
    if (addressSpace == kUnlimitedBytes) return most;
    const std::uint64_t each = stackBytes + kThreadArenaBytes;
    const std::uint64_t fit = addressSpace / 2 / each;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(fit, 1, most));
}

std::size_t ThreadsThatStart(std::size_t wanted, std::size_t stackBytes) {
    if (wanted <= 1) return 1;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 1;
    pthread_attr_setstacksize(&attributes, stackBytes);
    ProbeGate gate;
    std::vector<pthread_t> started;
    started.reserve(wanted - 1);
    while (started.size() + 1 < wanted) {
        pthread_t thread;
        if (pthread_create(&thread, &attributes, WaitAtGate, &gate) != 0) break;
        started.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    {
        const std::lock_guard<std::mutex> lock(gate.mutex);
        gate.open = true;
    }
    gate.opened.notify_all();
    for (const pthread_t thread : started)
        pthread_join(thread, nullptr);
    return started.size() + 1;
}

std::size_t StartThreadBudget() {
    static const std::size_t threads = [] {
        new (stackControl)
            tbb::global_control(tbb::global_control::thread_stack_size, kWorkerStackBytes);
        const auto cores = static_cast<std::size_t>(std::max(tbb::info::default_concurrency(), 1));
        const std::size_t fit =
            ThreadsInAddressSpace(CurrentProcessRoom().addressSpace, cores, kWorkerStackBytes);
        const std::size_t started = ThreadsThatStart(fit, kWorkerStackBytes);
        new (parallelismControl)
            tbb::global_control(tbb::global_control::max_allowed_parallelism, started);
        StartWorkers(started);
        return started;
    }();
    return threads;
}
