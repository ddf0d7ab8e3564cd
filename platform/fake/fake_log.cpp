// The fake's log, its failure switches and its reset.
#include <cstdio>

#include "platform/fake/fake_state.h"

namespace platform::fake {

namespace {

// Keeps one log of the platform calls made against the fake, and decides which of them are told to
// fail. Record appends an Event to the State behind S() and returns a reference that the caller
// fills in, so log order is call order. Fail and Succeed edit the failure table that Failing looks
// up. RunMessageLoop takes the place of user input: it runs the queued script actions one at a
// time and delivers due paints after each. Reset swaps in a new State, which makes window and
// device context handles given out before it invalid.
void LogBox(const scripted::ShownBox& box) {
    Event& e = Record(Call::MessageBox, box.owner);
    e.text = box.text;
    e.caption = box.caption;
    e.style = box.style;
}

void LogDialog(const scripted::DialogCall& call) {
    Event& e = Record(Call::FileDialog, call.seen.hwndOwner);
    e.value = call.save ? 1 : 0;
    e.text = call.initialPath;
}

// Reset calls this again after scripted::Reset, so both loggers are in place whatever that reset
// does to the two hooks.
void Hook() {
    scripted::onBoxShown = LogBox;
    scripted::onDialogShown = LogDialog;
}

// The enumerator's value is the index, so the names must stay in the order of Call, and a new
// enumerator needs its name at the same position.
const char* CallName(Call call) {
    static const char* const names[] = {
        "RegisterWindowClass", "UnregisterWindowClass", "CreateWindow", "DestroyWindow",
        "MoveWindow", "ShowWindow", "SetForegroundWindow", "SetFocus", "InvalidateRect",
        "UpdateWindow", "Paint", "BeginPaint", "EndPaint", "GetDC", "ReleaseDC", "SetTextColor",
        "SetBackgroundTransparent", "TextOut", "DrawPixelsStretched", "SetWindowText", "SetCheck",
        "ChoosePixelFormat", "SetPixelFormat", "CreateGlContext", "MakeCurrent",
        "DeleteGlContext", "SwapBuffers", "DrawTextOverGl", "MessageBox", "FileDialog",
        "PostQuitMessage"};
    return names[static_cast<int>(call)];
}

}  // namespace

State& S() {
    static State* state = [] {
        Hook();
        return new State;
    }();
    return *state;
}

// No entry for the step means no failure; an entry without a name fails every class; an entry with
// a name fails only that exact spelling, case included.
bool Failing(Step step, const std::string& className) {
    auto found = S().failures.find(step);
    if (found == S().failures.end()) return false;
    return !found->second || *found->second == className;
}

// The reference points into a vector, so the next Record may move the event: finish filling it in
// before calling a procedure or anything else that records. The class name is read only after
// KnownWindow has found the pointer; destroyed windows are still found.
Event& Record(Call call, WindowHandle window) {
    Event e;
    e.call = call;
    e.window = window;
    if (window && KnownWindow(window)) e.className = window->className;
    S().log.push_back(std::move(e));
    return S().log.back();
}

const std::vector<Event>& Log() { return S().log; }
void ClearLog() { S().log.clear(); }

std::vector<Event> Calls(Call call) {
    std::vector<Event> found;
    for (const Event& e : S().log)
        if (e.call == call) found.push_back(e);
    return found;
}

std::vector<Event> Calls(Call call, const char* className) {
    std::vector<Event> found;
    for (const Event& e : S().log)
        if (e.call == call && e.className == className) found.push_back(e);
    return found;
}

std::string Describe(const Event& e) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s%s class=\"%s\" text=\"%s\" caption=\"%s\" style=0x%x rect=(%d,%d,%d,%d) "
                  "value=%d colour=0x%06x",
                  CallName(e.call), e.ok ? "" : " FAILED", e.className.c_str(), e.text.c_str(),
                  e.caption.c_str(), e.style, e.rect.x, e.rect.y, e.rect.width, e.rect.height,
                  e.value, e.colour);
    return line;
}

std::string DescribeLog() {
    std::string all;
    for (const Event& e : S().log) all += Describe(e) + "\n";
    return all;
}

// GL contexts are released while the state still lists them. After the swap, fresh holds the old
// state and frees it on return, while the object that S() returns keeps its address.
void Reset() {
    State& s = S();
    ReleaseAllGl();
    State fresh;
    std::swap(s, fresh);
    scripted::Reset();
    Hook();
}

void Fail(Step step, const char* className) {
    // A null class name is stored as an empty optional, which Failing takes as every class. A
    // second Fail for the same step replaces the first.
    S().failures[step] = className ? std::optional<std::string>(className) : std::nullopt;
}

void Succeed(Step step) { S().failures.erase(step); }

void ScriptLoop(std::function<void()> action) { S().script.push_back(std::move(action)); }
bool QuitPosted() { return S().quitPosted; }
int QuitCode() { return S().quitCode; }

}  // namespace platform::fake

namespace platform {

InstanceHandle GetModuleHandle() {
    static char module;
    return &module;
}

int InitWindowSystem(int&, char**) { return 1; }

void PostQuitMessage(int exitCode) {
    fake::Record(fake::Call::PostQuitMessage).value = exitCode;
    fake::S().quitPosted = true;
    fake::S().quitCode = exitCode;
}

int RunMessageLoop() {
    using namespace fake;
    DispatchPaints();
    while (!S().quitPosted && !S().script.empty()) {
        // Taken off the queue before it runs, so an action that itself enters RunMessageLoop does
        // not meet itself again.
        std::function<void()> action = std::move(S().script.front());
        S().script.pop_front();
        action();
        DispatchPaints();
    }
    if (!S().quitPosted) {
        // With the script used up and no quit posted, the top-level windows are closed as a user
        // would do it. They are collected first because a procedure may create windows and so grow
        // the vector; each is checked again because closing one may destroy another.
        for (WindowHandle window : [] {
                 std::vector<WindowHandle> topLevel;
                 for (auto& w : S().windows)
                     if (w->live && !w->parent) topLevel.push_back(w.get());
                 return topLevel;
             }())
            if (!S().quitPosted && IsLive(window)) Close(window);
    }
    if (!S().quitPosted) return -1;
    // Actions left over when quit was posted are dropped, so they cannot run in a later loop.
    S().script.clear();
    return S().quitCode;
}

int ScreenDotsPerInchX() { return 96; }
int ScreenDotsPerInchY() { return 96; }

}  // namespace platform
