// Headless doubles of the window system, the GL surface, the message boxes,
// the file dialogs and the screen (library kelvarion_test_doubles).
//
// Windows are plain records the tests read directly. Events reach the
// handlers synchronously: Resized right after creation and whenever the
// client size changes, Paint only from DispatchPaints, PaintPending or the
// loop, and only to windows on screen (shown, as are all their ancestors).
// The user actions below send their event and return; they paint nothing, so
// call DispatchPaints afterwards (the loop does after each scripted action).
//
// A GL context is a real off-screen OSMesa context rendering into a buffer
// of its window's client size, kept at that size when the window is resized.
// Tests linking this library get OSMesa's gl* ahead of libGL's.
//
// Everything lives until Reset: pointers to destroyed windows and deleted
// contexts stay readable until then.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"
#include "platform/gl_surface.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "tests/doubles/answers.h"

namespace platform {

enum class WindowKind { Frame, Pane, GlWindow, EditField, Button, CheckBox, Choice, Label, Group };

// Drawn by DrawText (in a window) or DrawGlText (over a GL frame).
struct DrawnText {
    int x, y;
    std::string text;
    Colour colour;
    bool outsidePaint = false;  // DrawNow, not a Paint
    int swapsBefore = 0;  // GL text: the window's swaps when drawn; shown once swaps exceed it
};

struct DrawnOutline {
    Rect rect;
    Colour colour;
    bool outsidePaint = false;
};

struct DrawnPicture {
    Rect destination;
    int sourceWidth, sourceHeight;
    std::vector<std::uint8_t> pixels;  // a copy of the source, RGBA rows from the top
    bool outsidePaint = false;
};

// A row of a scrolled pane or of a group (platform/panel_layout.h); null
// where it has nothing.
struct LayoutRow {
    Window* label;
    Window* control;
    Window* unit;
};

struct Window {
    WindowKind kind;
    Window* parent = nullptr;
    std::vector<Window*> children;  // in creation order, destroyed ones included
    Rect rect{};                    // in the parent's client area; frames: {0, 0, outer size}
    int clientWidth = 0, clientHeight = 0;  // the rect's size, except for frames
    bool shown = false;                     // its own flag; see OnScreen
    bool destroyed = false;
    Handler handler = nullptr;  // null for controls
    Fill fill = Fill::None;
    const MenuResource* menu = nullptr;
    std::string text;  // frame title, field text, button or check box label, choice's label shown
    std::vector<std::string> choices;  // choices: their labels
    int selection = 0;
    bool digitsOnly = false;
    bool checked = false;
    int minimumClientWidth = 0, minimumClientHeight = 0;  // frames: SetMinimumClientSize
    std::vector<int> markedItems;  // frames: the radio items of the menu marked
    std::vector<int> greyedItems;  // frames: the menu items EnableMenuItem greyed
    bool enabled = true;           // controls: EnableControl
    // Frames: the status bar, its text, its gauge (negative: hidden with the
    // "Annuler" button) and what the button and Escape send.
    bool hasStatusBar = false;
    std::string statusText;
    double statusProgress = -1.0;
    int cancelId = 0;

    // Scrolled panes and groups: their rows, in order; a group is its
    // pane's row. LayOutPanel stacks them from the pane's top left, each at
    // its own size, and sets the pane's virtual size, beyond which nothing
    // lies; the pane scrolls where its client area is smaller.
    bool scrolls = false;
    std::vector<LayoutRow> rows;
    int virtualWidth = 0, virtualHeight = 0;

    // Painting. A Paint starts the window afresh: texts and pictures hold
    // what the last Paint drew, then what DrawNow drew over it.
    bool needsPaint = false;
    int paints = 0;
    std::vector<DrawnText> texts;
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnOutline> outlines;
    bool tellsMouse = false;  // panes: TellMouse

    // GL windows.
    bool hasSurface = false;
    int depthBits = 0;
    int swaps = 0;
    // The frame the last swap showed: RGBA, rows from the bottom as
    // glReadPixels gives them; empty until a swap with the window's context current.
    std::vector<std::uint8_t> shownFrame;
    int shownWidth = 0, shownHeight = 0;
    std::vector<DrawnText> glTexts;  // every DrawGlText, in order
};

struct GlContext {
    Window* window = nullptr;
    bool deleted = false;
    void* mesa = nullptr;
    std::vector<std::uint8_t> buffer;  // the back buffer while current
    int width = 0, height = 0;
};

}  // namespace platform

namespace doubles {

using platform::Window;
using platform::WindowKind;

// Destroys every GL context and forgets every window, failure, record,
// answer, script and quit; the next frame's client size is its size again.
// Pointers from before become invalid.
void Reset();

// Windows.
const std::vector<Window*>& Windows();  // every one since Reset, in creation order
// The index-th window of a kind not destroyed, or null.
Window* Find(WindowKind kind, int index = 0);
// Shown and not destroyed, and so are all its ancestors.
bool OnScreen(const Window& window);
Window* FocusedWindow();
// The client size the next CreateFrame gives its frame, which keeps the
// difference from its outer size on every move. Default: the outer size.
void SetFrameClientSize(int width, int height);

// The width of a character of the default font in the panels' layout, as a
// larger font would have it; 6 pixels until Reset.
void SetCharacterWidth(int pixels);

// What a user does.
void ChooseMenuItem(Window& frame, int id);
// Buttons and check boxes: Clicked to the parent, unless greyed. A check
// box's mark stays: the program sets it.
void Click(Window& control);
// Replaces a field's text as typing would; digits-only fields drop anything
// else. Returns what the field holds.
std::string Type(Window& field, const std::string& text);
// Replaces a field's text as a paste would: whole, digits-only fields included.
void Paste(Window& field, const std::string& text);
// A choice's index-th label picked, as the user would; nothing is told.
void Select(Window& choice, int index);
// Return in a field: Entered to its parent.
void PressReturn(Window& field);
// Files dropped on the frame: FilesToOpen.
void DropFiles(Window& frame, const std::vector<std::string>& paths);
// As the user or the window manager resizing the frame (0 x 0: minimised).
void ResizeClient(Window& frame, int width, int height);
void RequestClose(Window& frame);
// The mouse and the keys over a GL window, or a pane that asked for the
// mouse (TellMouse), as the toolkit tells them. A
// press focuses the window; keys go to the focused window, if it has a
// handler (controls keep theirs).
void PressMouse(Window& window, platform::MouseButton button, int x, int y);
void MoveMouse(Window& window, int x, int y);
void ReleaseMouse(Window& window, platform::MouseButton button, int x, int y);
// Pressed at from, moved to `to` in `steps` even moves, released there.
void DragMouse(Window& window, platform::MouseButton button, std::pair<int, int> from,
               std::pair<int, int> to, int steps = 4);
void TurnWheel(Window& window, double notches);
// Press, release, press, DoubleClicked and release, as the toolkit tells a double click.
void DoubleClick(Window& window, int x, int y);
void PressKey(platform::Key key);
// Escape in the frame, and a click on its status bar's "Annuler" while it
// shows: MenuChosen with the bar's cancel id. Nothing without a bar.
void PressEscape(Window& frame);
void ClickCancel(Window& frame);

// Painting. Delivers Paint to every window on screen that is marked, until
// none is left; returns how many were delivered.
int DispatchPaints();

// The loop. RunLoop delivers pending paints, then the tasks of CallSoon and
// their paints, then runs the scripted actions
// in turn, delivering paints after each, until Quit. When they run out it
// asks every frame to close, as a user would; still without Quit it returns -1.
void Script(std::function<void()> action);
// Runs the tasks of CallSoon now pending, and those they post, until none is
// left, as the loop would between two events; paints nothing.
void RunPendingTasks();
bool QuitCalled();
int QuitCode();

// Failure injection. The first `skip` calls of the step after Fail succeed,
// then every call fails until Succeed or Reset.
enum class Step {
    CreateFrame,
    CreatePane,
    CreateGlWindow,
    GlFormatAvailable,
    AttachGlSurface,
    CreateGlContext,
    MakeGlCurrent,
    DeleteGlContext,
    DestroyWindow,
};
void Fail(Step step, int skip = 0);
void Succeed(Step step);

// The busy cursor: how many live now, and how many times it came since Reset.
int BusyDepth();
int BusyTimes();

// The recent files. The configuration they are kept in outlives the program
// until Reset, as a file would; the list shows what the program keeps now.
std::vector<std::string>& KeptRecentFiles();
// The menu item the submenu replaced (0: none) and its length.
int RecentFilesPlaceholder();
int RecentFilesCount();
// The index-th recent file chosen in the submenu: FilesToOpen to the frame.
void ChooseRecentFile(Window& frame, int index);

// GL.
const std::vector<platform::GlContext*>& GlContexts();  // every one since Reset
platform::GlContext* CurrentGlContext();
// A pixel of the frame the GL window shows, from the bottom left; black
// outside it or before any swap.
platform::Colour ShownPixel(const Window& glWindow, int x, int y);

}  // namespace doubles
