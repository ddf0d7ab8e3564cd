// Modal message boxes with one OK button, and a yes/no question. Backends: wxWidgets, the console
// (standard error) for kelvarion-convert, and a recorder for the tests.
#pragma once

#include "platform/window_system.h"

namespace platform {

enum : unsigned {
    MB_OK = 0x00000000,
    MB_YESNO = 0x00000004,
    MB_ICONERROR = 0x00000010,
    MB_ICONQUESTION = 0x00000020,
    MB_ICONEXCLAMATION = 0x00000030,
    MB_ICONINFORMATION = 0x00000040,
};

// caption null: the platform's default caption. Returns when the box is closed.
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style);

// A modal question with the buttons Yes and No and the question icon.
// Returns 1 when the user answered Yes, 0 for No or a box closed otherwise.
int AskYesNo(WindowHandle owner, const char* text, const char* caption);

}  // namespace platform
