#include "export/temporary_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <tbb/task_scheduler_observer.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// A writer of files by name and a text writer may both be at work; a few
// slots are plenty.
constexpr int kSlots = 4;

struct Slot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 listed
    char path[PATH_MAX];
};
Slot slots[kSlots];

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink, then the signal again with its
// default action, which SA_RESETHAND has put back and which takes effect
// once the handler returns.
void RemoveAndStop(int signal) {
    const int saved = errno;
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == 2) unlink(slot.path);
    }
    raise(signal);
    errno = saved;
}

void ReturnOnly(int) {}

void Catch(int signal, void (*handler)(int), int flags) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    struct sigaction wanted {};
    wanted.sa_handler = handler;
    sigemptyset(&wanted.sa_mask);
    for (const int stopping : kStoppingSignals)
        sigaddset(&wanted.sa_mask, stopping);
    wanted.sa_flags = flags;
    sigaction(signal, &wanted, nullptr);
}

// oneTBB's worker threads leave the stopping signals to the program's own
// threads: one held back by SignalsHeld on its thread must not reach the
// handler through another thread between the making and the listing of a
// file.
class WorkersHoldSignals final : public tbb::task_scheduler_observer {
public:
    WorkersHoldSignals() { observe(true); }
    void on_scheduler_entry(bool worker) override {
        if (!worker) return;
        sigset_t held;
        sigemptyset(&held);
        for (const int stopping : kStoppingSignals)
            sigaddset(&held, stopping);
        pthread_sigmask(SIG_BLOCK, &held, nullptr);
    }
};

alignas(WorkersHoldSignals) unsigned char observerRoom[sizeof(WorkersHoldSignals)];

}  // namespace

void RemoveTemporariesOnSignals() {
    for (const int signal : kStoppingSignals)
        Catch(signal, RemoveAndStop, SA_RESETHAND);
    Catch(SIGXFSZ, ReturnOnly, SA_RESTART);
    // Made once and never destroyed: the workers may start at any time, even
    // while the statics are destroyed. oneTBB would not free its record of an
    // observer ended at exit; this one, alive in static storage, still leads
    // to it, so that a leak check finds nothing lost.
    static const bool observing = (new (observerRoom) WorkersHoldSignals, true);
    static_cast<void>(observing);
}

int ListTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
            slots[i].state.store(2, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void ForgetTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(0, std::memory_order_release);
}

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int stopping : kStoppingSignals)
        sigaddset(&held, stopping);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
