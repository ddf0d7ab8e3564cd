// CallAfter on a clock of the tests' own, which moves only when they say.
#include "tests/doubles/timer.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>

#include "platform/timer.h"
#include "tests/doubles/doubles.h"

namespace doubles {
namespace {

struct Timers {
    std::int64_t now = 0;
    // By the time they fall due, then the order they were set in.
    std::multimap<std::int64_t, std::function<void()>> waiting;
};

Timers& T() {
    static Timers timers;
    return timers;
}

}  // namespace

int PendingTimers() { return static_cast<int>(T().waiting.size()); }

int PassTime(int milliseconds) {
    const std::int64_t until = T().now + milliseconds;
    int ran = 0;
    while (!T().waiting.empty() && T().waiting.begin()->first <= until) {
        const auto first = T().waiting.begin();
        T().now = first->first;
        const std::function<void()> task = std::move(first->second);
        T().waiting.erase(first);
        task();
        DispatchPaints();
        ++ran;
    }
    T().now = until;
    return ran;
}

void ResetTimers() { T() = Timers{}; }

}  // namespace doubles

namespace platform {

void CallAfter(int milliseconds, std::function<void()> task) {
    if (!task) return;
    doubles::T().waiting.emplace(doubles::T().now + (milliseconds > 0 ? milliseconds : 0),
                                 std::move(task));
}

}  // namespace platform
