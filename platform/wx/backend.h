// What the wxWidgets backend keeps behind a Window and a Painter. For the
// backend's own files only.
#pragma once

#include "platform/window_system.h"

class wxDC;
class wxMenuItem;
class wxGLCanvas;
class wxTopLevelWindow;
class wxWindow;

namespace platform {

enum class WindowKind { Frame, Pane, EditField, Button, CheckBox, Choice, Label, Group };

// Lives exactly as long as its wx window.
struct Window {
    WindowKind kind;
    wxWindow* wx;
    Handler handler;               // null for controls, and once destroyed
    wxGLCanvas* canvas = nullptr;  // the GL surface over the window
    bool destroyed = false;        // DestroyWindow has been called
    bool checked = false;          // check boxes: the program's mark
    bool sizeTold = false;
    int toldWidth = 0, toldHeight = 0;
};

// Null once the program destroyed it: what it asks of it then is not done.
inline wxWindow* Live(const Window& window) { return window.destroyed ? nullptr : window.wx; }

struct Painter {
    wxDC& dc;
    wxWindow& window;  // its font is the text's
};

// The record of a wx window just made.
Window& Adopt(wxWindow* wx, WindowKind kind, Handler handler);
// Null once the wx window is gone.
Window* RecordOf(const wxWindow* wx);

void Tell(Window& window, const Event& event);
// Resized, when the client size is not the one last told.
void TellClientSize(Window& window);
// The icon compiled into the program, at all its sizes.
void SetProgramIcon(wxTopLevelWindow& frame);
// A paint of target (the window or its GL surface) to the window's handler.
void PaintThrough(Window& window, wxWindow& target);
// Shows key (a GDK key name) as the item's shortcut without binding it.
void ShowKeyBeside(wxMenuItem& item, const char* key);
// The mouse and keys over a GL surface, told to its window's handler.
void BindViewInput(wxWindow& wx, wxGLCanvas& canvas);
// The mouse over target told to wx's handler; a press focuses target when
// focus is set.
void BindMouseInput(wxWindow& wx, wxWindow& target, bool focus);

}  // namespace platform
