// The status bar and the greying of commands, as records on the frame and
// its controls.
#include "platform/status_bar.h"

#include <algorithm>

#include "tests/doubles/doubles.h"

namespace {

// As tall as GTK's bar: the frame grows by it.
constexpr int kBarHeight = 24;

void SendCancel(platform::Window& frame) {
    if (frame.destroyed || !frame.hasStatusBar) return;
    if (const platform::Handler handler = frame.handler)
        handler(frame, platform::MenuChosen{frame.cancelId});
}

}  // namespace

namespace platform {

bool CreateStatusBar(Window& frame, int cancelId) {
    if (frame.kind != WindowKind::Frame || frame.hasStatusBar) return false;
    frame.hasStatusBar = true;
    frame.cancelId = cancelId;
    frame.rect.height += kBarHeight;
    return true;
}

void SetStatusText(Window& frame, const char* text) {
    if (frame.hasStatusBar) frame.statusText = text ? text : "";
}

void ShowStatusProgress(Window& frame, double fraction) {
    if (!frame.hasStatusBar) return;
    frame.statusProgress = fraction < 0.0 ? -1.0 : std::min(fraction, 1.0);
}

void EnableMenuItem(Window& frame, int id, bool enabled) {
    auto& greyed = frame.greyedItems;
    greyed.erase(std::remove(greyed.begin(), greyed.end(), id), greyed.end());
    if (!enabled) greyed.push_back(id);
}

void EnableControl(Window& control, bool enabled) { control.enabled = enabled; }

}  // namespace platform

namespace doubles {

void PressEscape(Window& frame) { SendCancel(frame); }

void ClickCancel(Window& frame) {
    if (frame.statusProgress >= 0.0) SendCancel(frame);
}

}  // namespace doubles
