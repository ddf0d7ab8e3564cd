// A one-shot wxTimer per task, which lets itself go once it has run.
#include <wx/app.h>
#include <wx/timer.h>

#include "platform/timer.h"

namespace platform {
namespace {

class OneShot : public wxTimer {
public:
    explicit OneShot(std::function<void()> task) : task_(std::move(task)) {}
    void Notify() override {
        // Deleted from the loop, not from within its own notification.
        const std::function<void()> task = std::move(task_);
        wxTheApp->CallAfter([this] { delete this; });
        task();
    }

private:
    std::function<void()> task_;
};

}  // namespace

void CallAfter(int milliseconds, std::function<void()> task) {
    if (!wxTheApp || !task) return;
    auto* timer = new OneShot(std::move(task));
    if (!timer->StartOnce(milliseconds > 0 ? milliseconds : 1)) delete timer;
}

}  // namespace platform
