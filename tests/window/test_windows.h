// A recording handler for the backend tests: what each window was told, and
// what each test wants painted.
#pragma once

#include <string>
#include <vector>

#include "platform/window_system.h"

struct Told {
    std::vector<platform::Resized> sizes;
    int paints = 0;
    std::vector<int> menuIds;
    std::vector<platform::Window*> clicked;
    int closeRequests = 0;
    std::vector<platform::Window*> entered;
    // The mouse, as "press 10,20", "move 12,20", "release 12,20", "double 12,20".
    std::vector<std::string> mouse;
};

// What the window was told since it was made or since ForgetTold.
const Told& TellsOf(const platform::Window* window);
void ForgetTold();
// Called on Paint, when set.
extern void (*paintWith)(platform::Window& window, platform::Painter& painter);

void RecordingHandler(platform::Window& window, const platform::Event& event);

// A frame titled title with the test menu ("&Essai": 7001 "&Premier", a
// separator, 7002 "&Dernier"), recording; not shown yet.
platform::Window* NewTestFrame(const char* title, int width, int height);
// Shows the frame and waits for the toolkit to have it on screen.
bool ShowAndWait(platform::Window& frame);

// Destroys the window when the test ends, and forgets the paint function.
struct WindowGuard {
    platform::Window* window;
    ~WindowGuard();
};
