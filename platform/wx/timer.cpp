// A one-shot wxTimer per task, kept until the next task is set or the
// program ends, so that none is deleted within its own notification and
// none is left behind.
#include <wx/app.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "platform/timer.h"

namespace platform {
namespace {

class OneShot : public wxTimer {
public:
    explicit OneShot(std::function<void()> task) : task_(std::move(task)) {}
    void Notify() override {
        // The tasks of CallSoon first: the toolkit runs them only when it is
        // idle, which timers set back to back (a frame drawn a slice a turn)
        // would never let it be.
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        // Done only once the task has run: a task may set another.
        const std::function<void()> task = std::move(task_);
        if (task) task();
        done_ = true;
    }
    bool Done() const { return done_; }

private:
    std::function<void()> task_;
    bool done_ = false;
};

// Made at the first task, after the toolkit started, so gone before it ends.
std::vector<std::unique_ptr<OneShot>>& Timers() {
    static std::vector<std::unique_ptr<OneShot>> timers;
    return timers;
}

}  // namespace

void CallAfter(int milliseconds, std::function<void()> task) {
    if (!wxTheApp || !task) return;
    auto& timers = Timers();
    std::erase_if(timers, [](const std::unique_ptr<OneShot>& timer) { return timer->Done(); });
    auto timer = std::make_unique<OneShot>(std::move(task));
    if (timer->StartOnce(milliseconds > 0 ? milliseconds : 1)) timers.push_back(std::move(timer));
}

}  // namespace platform
