// The program itself, run in this process on the real toolkit: WinMain with
// a script that acts from inside its message loop, as a user would.
#pragma once

#include <functional>
#include <string>

#include "platform/window_system.h"
#include "tests/window/window_test_support.h"

// Runs WinMain; script is called once from inside its loop, right after the
// window is shown, and must end the program (close its window, say). A
// script that does not is cut short after half a minute. Returns WinMain's
// result; afterwards the process is ready for another run.
int RunProgram(const std::function<void()>& script);

// What a user's click on the close button sends: WM_DELETE_WINDOW to the
// top-level window. Handled once the script returns to the loop.
void CloseLikeTheUser(platform::WindowHandle window);

// A window's rectangle as the toolkit has it, relative to its parent.
platform::Rect ToolkitRect(platform::WindowHandle window);

void SavePng(const Capture& capture, const std::string& path);
