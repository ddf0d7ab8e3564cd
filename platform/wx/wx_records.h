// What the wxWidgets backend keeps behind a window or device-context handle.
// Shared by the backend's files, the native dialogs and the window tests,
// nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_system.h"

struct MenuResource;
class wxDC;
class wxGLCanvas;
class wxMenuBar;
class wxWindow;

namespace platform {

enum class WindowKind { Frame, Child, Edit, Button, CheckBox };

struct WindowRecord {
    WindowKind kind = WindowKind::Child;
    wxWindow* window = nullptr;  // null once destroyed
    WindowProc proc = nullptr;   // the class procedure; null for controls
    WindowHandle parent = nullptr;
    int id = 0;
    std::string className;
    std::string text;  // windows of our classes; frames and controls keep their own
    unsigned classStyle = 0;
    std::uint64_t creationOrder = 0;
    bool wantVisible = false;  // as the program asked
    bool covered = false;      // hidden under an earlier sibling
    int checked = 0;           // check boxes: the mark the program set
    int clientWidth = -1;      // the size last sent with WM_SIZE
    int clientHeight = -1;
    bool sizeReported = false;
    bool created = false;  // WM_CREATE has been answered
    wxGLCanvas* canvas = nullptr;   // set by SetPixelFormat
    wxWindow* paintTarget = nullptr;  // the window inside its paint event
    bool paintBegun = false;
};

struct DeviceContextRecord {
    WindowHandle window = nullptr;
    std::unique_ptr<wxDC> paintDC;  // only between BeginPaint and EndPaint
    std::uint32_t textColour = 0;
    bool transparent = false;
};

// Every window made so far, alive or not; records are never freed, so a
// handle the program keeps after its window went stays safe to pass.
std::vector<std::unique_ptr<WindowRecord>>& AllWindows();
// The live record of a handle, or null for null, unknown or destroyed ones.
WindowRecord* LiveRecord(WindowHandle window);
WindowHandle RecordOfWxWindow(const wxWindow* window);

// The wx window of a handle, or null. For the window tests.
wxWindow* WxWindowOf(WindowHandle window);
wxGLCanvas* GlCanvasOf(WindowHandle window);

// The registered class of that name (compared without case), or null.
const WindowClass* FindWindowClass(const char* className);
// Counts the live windows of a class, so it cannot be unregistered under them.
int LiveWindowsOfClass(const char* className);

WindowRecord& NewWindowRecord(WindowKind kind, WindowHandle parent, int id);
// Binds wxWindow destruction to the record, so a handle never reaches a freed window.
void TrackWxWindow(WindowRecord& record, wxWindow* window);
// Routes a paint event of target (the window or its GL canvas) to the procedure.
void PaintThroughProc(WindowRecord& record, wxWindow* target);

// Sends WM_SIZE when the client size differs from the one last reported.
void ReportClientSize(WindowRecord& record);
// Shows or hides the children of parent so that none is seen through an
// earlier sibling that covers it.
void ApplySiblingStacking(WindowHandle parent);

wxMenuBar* BuildMenuBar(const ::MenuResource& menu);

// Controls ("EDIT", "button"); null when className names none.
WindowHandle CreateControl(const char* className, const char* text, std::uint32_t style, int x,
                           int y, int width, int height, WindowHandle parent, int id);

}  // namespace platform
