// The recording fake of the window system and the GL context (platform_fake),
// for headless tests. It sends messages to the window procedures directly,
// records in one ordered log what the program asked of the platform, and can
// make any single step fail. Its GL context is a real off-screen OSMesa
// context, so tests can read GL state and pixels after a paint.
//
// What it models: CreateWindow sends WM_CREATE (lParam: CreateParams*) and
// then WM_SIZE with the client size (the window size, except for a top-level
// window after SetTopLevelClientSize); MoveWindow and ResizeClient send WM_SIZE
// when the client size changes. A window created WS_VISIBLE, invalidated,
// moved with repaint, or exposed by ShowWindow is marked for painting;
// WM_PAINT reaches it through DispatchPaints, UpdateWindow or the loop, and
// only while it and its ancestors are shown. Controls ("EDIT", "button") have
// no procedure. Nothing models the stacking order of siblings. Handles given
// out stay readable (IsLive false) after DestroyWindow, until Reset.
//
// Message boxes and file dialogs come from platform_scripted (which the fake
// links); they also appear in the fake's log, in their place.
//
// Link order: the program's gl* calls go to the first library on the link
// line that defines them; platform_fake puts OSMesa ahead of everything (its
// link options), and warns on standard error when the calls miss its context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl_context.h"
#include "platform/scripted.h"
#include "platform/window_system.h"

namespace platform::fake {

enum class Call {
    RegisterWindowClass,   // className, style = class style, value = background
    UnregisterWindowClass, // className
    CreateWindow,          // window, className, text, style, rect (as asked), parent, value = id
    DestroyWindow,         // window
    MoveWindow,            // window, rect (as asked), value = repaint
    ShowWindow,            // window, value = show command
    SetForegroundWindow,   // window
    SetFocus,              // window
    InvalidateRect,        // window, value = erase
    UpdateWindow,          // window
    Paint,                 // window: WM_PAINT delivered
    BeginPaint,            // window, dc, value = 1 when the background was erased first
    EndPaint,              // window, dc
    GetDC,                 // window, dc
    ReleaseDC,             // window, dc
    SetTextColor,          // window, dc, colour
    SetBackgroundTransparent,  // window, dc
    TextOut,               // window, dc, text, rect.x/y, colour, transparent
    DrawPixelsStretched,   // window, dc, rect = destination, source, sourceWidth/Height,
                           // colour = the source's top-left pixel
    SetWindowText,         // window, text
    SetCheck,              // window, value = checked
    ChoosePixelFormat,     // window, dc, format, value = index returned
    SetPixelFormat,        // window, dc, format, value = index
    CreateGlContext,       // window, dc, context
    MakeCurrent,           // window, dc, context (both null: releasing)
    DeleteGlContext,       // context
    SwapBuffers,           // window, dc
    DrawTextOverGl,        // window, text, rect.x/y, colour
    MessageBox,            // window = owner, text, caption, style
    FileDialog,            // window = owner, value = 1 for Save, text = initial path
    PostQuitMessage,       // value = exit code
};

struct Event {
    Call call;
    bool ok = true;  // false when the step failed or was refused
    WindowHandle window = nullptr;
    DeviceContext dc = nullptr;
    GlContext context = nullptr;
    std::string className;  // the class of the window concerned
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
    Rect rect{};
    Rect source{};
    int sourceWidth = 0;
    int sourceHeight = 0;
    WindowHandle parent = nullptr;
    int value = 0;
    std::uint32_t colour = 0;
    bool transparent = false;
    PixelFormatDescriptor format{};
};

// Everything recorded since the last Reset or ClearLog, in order.
const std::vector<Event>& Log();
void ClearLog();
// The events of one kind, in order.
std::vector<Event> Calls(Call call);
// The events of one kind concerning windows of one class.
std::vector<Event> Calls(Call call, const char* className);
// One readable line per event, for failure messages.
std::string Describe(const Event& event);
std::string DescribeLog();

// Forgets every window, class, device context, GL context, failure, paint
// mark, quit message and loop script, empties the log, and resets the
// scripted boxes and dialogs. Handles from before become invalid.
void Reset();

// Steps that can be made to fail. With a class name, only calls for that
// class (the class registered, created, or of the window concerned) fail.
// A failure lasts until Reset or Succeed.
enum class Step {
    RegisterWindowClass,
    UnregisterWindowClass,
    CreateWindow,
    DestroyWindow,
    GetDC,
    ReleaseDC,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateGlContext,
    MakeCurrent,     // making a context current
    ReleaseCurrent,  // MakeCurrent(nullptr, nullptr)
    DeleteGlContext,
};
void Fail(Step step, const char* className = nullptr);
void Succeed(Step step);

// Windows.
// The client size the next top-level window (no parent) gets at creation;
// its frame then keeps the difference on every move. Default: the window size.
void SetTopLevelClientSize(int width, int height);
// The index-th live window of a class (0 first created), or null.
WindowHandle FindWindow(const char* className, int index = 0);
std::vector<WindowHandle> Children(WindowHandle window);  // in creation order
bool IsLive(WindowHandle window);  // created and not destroyed
bool IsVisible(WindowHandle window);  // its own visibility flag
std::string ClassOf(WindowHandle window);
std::string TextOf(WindowHandle window);
std::uint32_t StyleOf(WindowHandle window);
WindowHandle ParentOf(WindowHandle window);
int IdOf(WindowHandle window);
// The registered class, or null.
const WindowClass* FindClass(const char* className);
WindowHandle Focus();
WindowHandle Foreground();
// As a user or the window manager resizing the window (minimising: 0, 0):
// sets its client size and sends WM_SIZE.
void ResizeClient(WindowHandle window, int width, int height);
// As a user closing the window: WM_CLOSE.
void Close(WindowHandle window);
// As a user choosing a menu item: WM_COMMAND with the id, notification 0.
void ChooseMenuItem(WindowHandle window, int id);

// Controls ("EDIT", "button").
// A click: WM_COMMAND (id | BN_CLICKED << 16, control) to the parent.
void Click(WindowHandle control);
// Replaces an edit field's text as typing would; ES_NUMBER fields drop
// whatever is not a digit. Returns the text the field holds.
std::string Type(WindowHandle edit, const std::string& text);

// Painting.
// Delivers WM_PAINT to every shown window with something to repaint, until
// none is left. Returns how many were delivered.
int DispatchPaints();
bool NeedsPaint(WindowHandle window);

// The loop. RunMessageLoop delivers pending paints, then runs the scripted
// actions one by one, delivering paints after each, until a quit message is
// posted; it returns its code. When the script runs out it closes the
// top-level windows, as a user would; with still no quit it returns -1.
void ScriptLoop(std::function<void()> action);
bool QuitPosted();
int QuitCode();

// GL. The current context renders into an RGBA buffer of its window's client
// size (at least 1 x 1), rows bottom-up as glReadPixels gives them.
GlContext CurrentContext();
int GlSurfaceWidth();
int GlSurfaceHeight();
// The pixel at (x, y) of the current surface, bottom-left origin, as Rgb()
// (alpha dropped); 0 when nothing is current. Call after a paint.
std::uint32_t GlPixel(int x, int y);
// A copy of the whole current surface, RGBA, rows bottom-up; empty when
// nothing is current.
std::vector<std::uint8_t> GlSurfacePixels();

}  // namespace platform::fake
