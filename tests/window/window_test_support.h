// Shared by the window tests: the toolkit started once, the loop driven
// until something happened, and what a window shows read back from the
// X server.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window_system.h"

// Starts the window system once, with $XDG_CONFIG_HOME and $XDG_DATA_HOME in
// a fresh folder of the build; false when there is no display.
bool WindowSystemStarted();
// Skips the test when there is no display.
#define REQUIRE_DISPLAY()                                         \
    do {                                                          \
        if (!WindowSystemStarted()) GTEST_SKIP() << "no display"; \
    } while (0)

// Runs the toolkit's pending events until done() holds or the time is up
// (a few seconds); returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the pending events for a short while, for what has no sign to wait on.
void PumpFor(int milliseconds);

struct Colour {
    int r, g, b;
};

// What the window's client area shows on screen, row by row from the top.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    Colour At(int x, int y) const;
    // Pixels inside the rectangle whose colour is within tolerance of c.
    int Count(Colour c, int x, int y, int w, int h, int tolerance = 24) const;
    int CountAll(Colour c, int tolerance = 24) const {
        return Count(c, 0, 0, width, height, tolerance);
    }
};
Capture CaptureClientArea(const platform::Window& window);
void SavePng(const Capture& capture, const char* path);

bool Near(Colour a, Colour b, int tolerance = 24);
// The colour a pane of that fill shows.
Colour ColourOf(platform::Fill fill);
// Whether the toolkit shows the window on screen.
bool ShownOnScreen(const platform::Window& window);
// What a user's click on the close button sends: WM_DELETE_WINDOW to the
// frame. Handled once the caller returns to the loop.
void CloseLikeTheUser(const platform::Window& frame);
// The icons a frame offers the window manager (_NET_WM_ICON), pixels ARGB.
struct WindowIcon {
    int width, height;
    std::vector<std::uint32_t> argb;
};
std::vector<WindowIcon> WindowManagerIcons(const platform::Window& frame);
// The window's rectangle as the toolkit has it, in its parent's client area.
platform::Rect ToolkitRect(const platform::Window& window);
