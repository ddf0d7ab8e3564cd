// What the recording fake keeps between calls; shared by its files only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake.h"

struct osmesa_context;

namespace platform {

struct WindowRecord {
    std::string className;
    bool control = false;  // "EDIT" or "button": no procedure
    WindowProc proc = nullptr;
    std::string text;
    std::uint32_t style = 0;
    Rect rect{};            // in the parent's client area
    int clientWidth = 0, clientHeight = 0;
    int frameWidth = 0, frameHeight = 0;  // window size minus client size
    WindowHandle parent = nullptr;
    std::vector<WindowHandle> children;
    int id = 0;
    int checked = 0;
    bool visible = false;
    bool live = true;
    bool needsPaint = false;
    bool needsErase = false;
    int pixelFormat = 0;
    int background = 0;
};

struct DeviceContextRecord {
    WindowHandle window = nullptr;
    bool paint = false;
    bool released = false;
    std::uint32_t textColour = 0;
    bool transparent = false;
};

struct GlContextRecord {
    osmesa_context* mesa = nullptr;
    WindowHandle window = nullptr;
    std::vector<unsigned char> buffer;
    int width = 0, height = 0;
    bool deleted = false;
};

namespace fake {

struct State {
    std::vector<Event> log;
    std::map<std::string, WindowClass> classes;
    std::map<std::string, std::string> classNames;  // keeps the names alive
    std::vector<std::unique_ptr<WindowRecord>> windows;
    std::vector<std::unique_ptr<DeviceContextRecord>> dcs;
    std::vector<std::unique_ptr<GlContextRecord>> contexts;
    std::map<Step, std::optional<std::string>> failures;  // no class: every call
    std::optional<std::pair<int, int>> topLevelClient;
    WindowHandle focus = nullptr;
    WindowHandle foreground = nullptr;
    GlContext current = nullptr;
    bool quitPosted = false;
    int quitCode = 0;
    std::deque<std::function<void()>> script;
};

State& S();
bool Failing(Step step, const std::string& className = {});
Event& Record(Call call, WindowHandle window = nullptr);
// After a window's client size changed: resizes a GL surface bound to it.
void ResizeGlSurface(WindowHandle window);
// A DC or window handle the fake never gave out, or one already gone.
bool KnownWindow(WindowHandle window);
bool KnownDC(DeviceContext dc);
void ReleaseAllGl();
// Changes a window's client size and sends WM_SIZE when it changed.
void SetClientSize(WindowHandle window, int width, int height);

}  // namespace fake
}  // namespace platform
