// Windows, their events and the loop: what Kelvarion asks of the window
// system. Backends: wxWidgets for the program (platform/wx), the recording
// double for the headless tests (tests/doubles).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct MenuResource;

namespace platform {

struct Window;   // a frame, a child pane or a control; defined by the backend
struct Painter;  // where a paint or a drawing outside one goes

struct Rect {
    int x, y, width, height;
};

struct Colour {
    std::uint8_t red, green, blue;
};

// What a window's handler is told.
struct Resized {  // the client size, after creation and whenever it changes
    int width, height;
};
struct Paint {  // the whole window is to be painted, its background already filled
    Painter& painter;
};
struct MenuChosen {  // frames: a menu item
    int id;
};
struct Clicked {  // a button or check box whose parent is this window
    Window& control;
};
struct CloseRequested {};  // frames: the user closes the window
struct FilesToOpen {       // frames: files dropped on the window or chosen among the recent ones
    std::vector<std::string> paths;
};
struct Entered {  // Return in an edit field whose parent is this window
    Window& field;
};
// GL windows: the mouse and the keys, positions in client pixels from the
// top left. A press takes the keyboard focus and holds the mouse until its
// release, even outside the window.
enum class MouseButton { Left, Middle, Right };
struct MousePressed {
    MouseButton button;
    int x, y;
};
struct MouseReleased {
    MouseButton button;
    int x, y;
};
struct MouseMoved {  // told only while a button is held
    int x, y;
};
struct WheelTurned {  // notches away from the user, positive
    double notches;
};
struct DoubleClicked {  // the left button's; its press and release are told too
    int x, y;
};
// The keys the view takes while it has the focus, without Ctrl or Alt.
enum class Key { Home, F };
struct KeyPressed {
    Key key;
};
using Event =
    std::variant<Resized, Paint, MenuChosen, Clicked, CloseRequested, FilesToOpen, Entered,
                 MousePressed, MouseReleased, MouseMoved, WheelTurned, DoubleClicked, KeyPressed>;

// What a window does with its events, with whatever it was made with.
using Handler = std::function<void(Window& window, const Event& event)>;

// What fills a window before each Paint.
enum class Fill {
    None,       // nothing: the handler covers the whole window (the GL view)
    Workspace,  // the desktop's application-workspace colour
    Panel,      // the colour of menus and panels
    Highlight,  // the selection colour
};

// Starts the window system for this process; false when there is no display.
bool StartWindowSystem(int& argc, char** argv);
// Dispatches events until Quit, then returns its code.
int RunLoop();
void Quit(int exitCode);
// Calls task, with what it captured, on the loop's thread once the events now
// pending are handled. Safe to call from any thread; an empty task is ignored.
void CallSoon(std::function<void()> task);

// A top-level window of width x height, frame included, with the menu, its
// French texts shown in the user's language (_()); hidden until ShowWindow.
// Null on failure.
Window* CreateFrame(const char* title, int width, int height, const MenuResource& menu,
                    Handler handler);
// Marks a radio item of the frame's menu, and unmarks the others of its group
// (as choosing it does).
void CheckMenuItem(Window& frame, int id);
// A child pane with a raised border at rect of the parent's client area,
// shown. Null on failure.
Window* CreatePane(Window& parent, Rect rect, Fill fill, Handler handler);
// Destroys the window and its children; false when it could not. Its
// handler is told nothing more.
bool DestroyWindow(Window& window);

// Places the window in its parent's client area (negative extents taken as
// 0); Resized follows when its client size changed.
void MoveWindow(Window& window, Rect rect);
void ShowWindow(Window& window, bool shown);
// Gives the window the keyboard focus and brings its frame to the front.
void FocusWindow(Window& window);
Rect ClientRect(const Window& window);  // x and y are 0
// The smallest rectangle from the client area's top left that holds every
// child window.
Rect ChildrenExtent(const Window& window);
// Frames: the client area is kept at least this large, and grows to it now.
void SetMinimumClientSize(Window& frame, int width, int height);

// The busy cursor over the program's windows while one lives; boxes and
// dialogs opened meanwhile keep the ordinary cursor.
struct BusyCursor {
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Marks the whole window for painting.
void Repaint(Window& window);
// Paints at once whatever is marked, without waiting for the loop.
void PaintPending(Window& window);
// Draws into the window at once, over what it shows, outside any Paint.
// Nothing is drawn while it is not on screen.
void DrawNow(Window& window, const std::function<void(Painter& painter)>& draw);

// Fills the window's client area with its background, over all it shows.
void ClearBackground(Painter& painter);
// Text in the default font on a transparent background.
void DrawText(Painter& painter, int x, int y, const char* text, Colour colour);
// The whole picture (width x height pixels of red, green, blue and a fourth
// byte, rows from the top) stretched into destination: each destination pixel
// takes the picture pixel under its centre.
void DrawPicture(Painter& painter, Rect destination, const std::uint8_t* pixels, int width,
                 int height);

// Controls. Clicks reach the parent's handler as Clicked.
// A right-aligned edit field; Return in it reaches the parent's handler as
// Entered. digitsOnly fields take no other character typed, but take a paste
// whole, for the program to judge.
Window* CreateEditField(Window& parent, Rect rect, const char* text, bool digitsOnly);
Window* CreateButton(Window& parent, Rect rect, const char* label);
// A check box whose mark only SetChecked changes: a click is only told.
Window* CreateCheckBox(Window& parent, Rect rect, const char* label, bool checked);
// An edit field's text, whole, in UTF-8.
std::string FieldText(const Window& field);
void SetFieldText(Window& field, const char* text);
bool IsChecked(const Window& checkBox);
void SetChecked(Window& checkBox, bool checked);
// A drop-down list of labels (ending with null), the selected-th shown. What
// the user picks is told to nobody: the program reads it when it wants.
Window* CreateChoice(Window& parent, Rect rect, const char* const* labels, int selected);
// The place among its labels of the one a choice shows.
int ChoiceIndex(const Window& choice);
void SetChoiceIndex(Window& choice, int index);

// Panes: the mouse told to the handler as a GL window tells it (presses,
// moves while a button is held, releases, double clicks), holding it from a
// press to its release; the keyboard's focus stays where it was.
void TellMouse(Window& pane);
// The outline of rect, a pixel wide, inside it.
void DrawOutline(Painter& painter, Rect rect, Colour colour);

}  // namespace platform
