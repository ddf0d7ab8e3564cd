// A recording window class for the backend tests: every message its
// procedure receives, in order, and what each test wants painted.
#pragma once

#include <string>
#include <vector>

#include "platform/window_system.h"

struct SeenMessage {
    platform::WindowHandle window;
    unsigned message;
    platform::WParam wParam;
    platform::LParam lParam;
    std::string createClass;  // WM_CREATE: the class named in CreateParams
    std::string createText;
};

extern std::vector<SeenMessage> seen;
// Called on WM_PAINT between BeginPaint and EndPaint, when set.
extern void (*paintWith)(platform::WindowHandle window, platform::DeviceContext dc);
// Called on WM_CREATE, when set.
extern void (*createWith)(platform::WindowHandle window);

platform::Result RecordingProc(platform::WindowHandle window, unsigned message,
                               platform::WParam wParam, platform::LParam lParam);

// Registers "TestFrame" (application work-space colour, a small menu),
// "TestPane" (highlight colour) and "TestBare" (no background) once.
void RegisterTestClasses();
// The messages of one window, in order.
std::vector<unsigned> MessagesOf(platform::WindowHandle window);
int Width(platform::LParam sizeParam);
int Height(platform::LParam sizeParam);

// Destroys the window when the test ends.
struct WindowGuard {
    platform::WindowHandle window;
    ~WindowGuard();
};
