// Window classes, windows, their messages, moves and controls, without a
// window system: messages go straight to the procedures.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/fake/fake_state.h"

namespace platform::fake {

// Simulates a window tree in memory: classes are registered, windows are created from them, and
// messages are plain calls to their procedures that finish before the sender goes on. Destroying a
// window only clears its live flag; the record stays in State::windows until Reset, so an old
// handle can still be recognised and asked for its text or class. Most operations log an Event
// first and then check the handle, so refused calls show in the log too. A procedure may call back
// into any of these functions, so code that runs after one must test live again and must not touch
// an earlier Event reference.
bool KnownWindow(WindowHandle window) {
    for (auto& w : S().windows)
        if (w.get() == window) return true;
    return false;
}

namespace {

// The order matters: the address is looked up among the records before live is read through it.
bool Usable(WindowHandle window) { return window && KnownWindow(window) && window->live; }

// Control names match in any case, while registered class names are looked up exactly as spelled.
bool IsControlClass(const char* name) {
    return strcasecmp(name, "EDIT") == 0 || strcasecmp(name, "button") == 0;
}

int NonNegative(int extent) { return extent < 0 ? 0 : extent; }

// A window hears WM_DESTROY before its children do, and is still live at that time, so its
// procedure can read its own controls. Children are skipped when already dead because destroyed
// windows are not removed from their parent's list. The handle is marked dead last, and focus and
// foreground are cleared if they pointed to it.
void DestroyTree(WindowHandle window) {
    if (window->proc) window->proc(window, WM_DESTROY, 0, 0);
    for (WindowHandle child : window->children)
        if (child->live) DestroyTree(child);
    window->live = false;
    window->visible = false;
    window->needsPaint = false;
    if (S().focus == window) S().focus = nullptr;
    if (S().foreground == window) S().foreground = nullptr;
}

}  // namespace

void SetClientSize(WindowHandle window, int width, int height) {
    width = NonNegative(width);
    height = NonNegative(height);
    // No change means no WM_SIZE, so a procedure that sets the same size again does not loop.
    if (width == window->clientWidth && height == window->clientHeight) return;
    window->clientWidth = width;
    window->clientHeight = height;
    // The GL surface is resized before the message, so a procedure that draws in WM_SIZE meets the
    // new size.
    ResizeGlSurface(window);
    // Width goes in the low 16 bits and height in the next 16: 640 by 480 is sent as 0x01E00280.
    if (window->proc)
        window->proc(window, WM_SIZE, 0,
                     static_cast<LParam>((width & 0xFFFF) | (height & 0xFFFF) << 16));
}

// Affects only parentless windows created afterwards; CreateWindow reads it once for each of them.
void SetTopLevelClientSize(int width, int height) {
    S().topLevelClient = std::make_pair(width, height);
}

WindowHandle FindWindow(const char* className, int index) {
    // Counts live windows of the class in creation order. The index goes down only on a match:
    // with index 1 the first match lowers it to 0 and the second is returned.
    for (auto& w : S().windows)
        if (w->live && strcasecmp(w->className.c_str(), className) == 0 && index-- == 0)
            return w.get();
    return nullptr;
}

std::vector<WindowHandle> Children(WindowHandle window) {
    std::vector<WindowHandle> live;
    if (!Usable(window)) return live;
    for (WindowHandle child : window->children)
        if (child->live) live.push_back(child);
    return live;
}

bool IsLive(WindowHandle window) { return Usable(window); }
bool IsVisible(WindowHandle window) { return Usable(window) && window->visible; }
// These getters ask only that the window is known, so they still answer for a destroyed one;
// IsVisible and Children need it live.
std::string ClassOf(WindowHandle window) { return KnownWindow(window) ? window->className : ""; }
std::string TextOf(WindowHandle window) { return KnownWindow(window) ? window->text : ""; }
std::uint32_t StyleOf(WindowHandle window) { return KnownWindow(window) ? window->style : 0; }
WindowHandle ParentOf(WindowHandle window) {
    return KnownWindow(window) ? window->parent : nullptr;
}
int IdOf(WindowHandle window) { return KnownWindow(window) ? window->id : 0; }

const WindowClass* FindClass(const char* className) {
    auto found = S().classes.find(className);
    return found == S().classes.end() ? nullptr : &found->second;
}

WindowHandle Focus() { return S().focus; }
WindowHandle Foreground() { return S().foreground; }

void ResizeClient(WindowHandle window, int width, int height) {
    if (!Usable(window)) return;
    // The outer size follows the client size: with a frame width of 16, a client width of 300
    // gives 316. No MoveWindow event is logged, and no repaint is requested.
    window->rect.width = NonNegative(width) + window->frameWidth;
    window->rect.height = NonNegative(height) + window->frameHeight;
    SetClientSize(window, width, height);
}

// Only asks: a procedure may ignore WM_CLOSE and keep the window, while DefWindowProc destroys it.
void Close(WindowHandle window) { SendMessage(window, WM_CLOSE, 0, 0); }

void ChooseMenuItem(WindowHandle window, int id) {
    SendMessage(window, WM_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void Click(WindowHandle control) {
    if (!Usable(control) || !control->parent) return;
    // Tells the parent as a button does: the id in the low word, BN_CLICKED in the high word and
    // the control's handle in lParam. The control's own checked value is left alone, so a check
    // box does not toggle.
    SendMessage(control->parent, WM_COMMAND,
                static_cast<WParam>((control->id & 0xFFFF) | BN_CLICKED << 16),
                reinterpret_cast<LParam>(control));
}

// Replaces the whole text instead of adding to it, and returns what was kept: "12a3" typed into an
// ES_NUMBER edit leaves "123". Nothing is logged and no message is sent.
std::string Type(WindowHandle edit, const std::string& text) {
    if (!Usable(edit)) return "";
    std::string kept;
    for (char c : text)
        if (!(edit->style & ES_NUMBER) || std::isdigit(static_cast<unsigned char>(c)))
            kept += c;
    edit->text = kept;
    return kept;
}

}  // namespace platform::fake

namespace platform {

using namespace fake;

int RegisterWindowClass(const WindowClass& windowClass) {
    std::string name = windowClass.name ? windowClass.name : "";
    Event& e = Record(Call::RegisterWindowClass);
    e.className = name;
    e.style = windowClass.style;
    e.value = windowClass.background;
    // A name must be non-empty and not yet registered, and a procedure is required; the event
    // above already holds the request when it is refused.
    if (name.empty() || !windowClass.proc || S().classes.count(name) ||
        Failing(fake::Step::RegisterWindowClass, name)) {
        e.ok = false;
        return 0;
    }
    // The stored class must not point at the caller's string, which may go away. Map entries do
    // not move, so the pointer into classNames stays good as other classes are added.
    S().classNames[name] = name;
    WindowClass kept = windowClass;
    kept.name = S().classNames[name].c_str();
    S().classes[name] = kept;
    return 1;
}

int UnregisterWindowClass(const char* className) {
    std::string name = className ? className : "";
    Event& e = Record(Call::UnregisterWindowClass);
    e.className = name;
    bool inUse = false;
    // Destroyed windows do not hold a class; a single live one is enough to refuse.
    for (auto& w : S().windows)
        if (w->live && w->className == name) inUse = true;
    if (!S().classes.count(name) || inUse || Failing(fake::Step::UnregisterWindowClass, name)) {
        e.ok = false;
        return 0;
    }
    S().classes.erase(name);
    return 1;
}

// Checks the request, builds and links the record, then sends WM_CREATE and WM_SIZE. Returns null
// when refused, when WM_CREATE answers -1, or when the procedure destroys the window during either
// message.
WindowHandle CreateWindow(const char* className, const char* text, std::uint32_t style, int x,
                          int y, int width, int height, WindowHandle parent, int id) {
    std::string name = className ? className : "";
    {
        // The inner block ends the life of this reference before the procedure runs, since events
        // logged there may move the log.
        Event& e = Record(Call::CreateWindow);
        e.className = name;
        e.text = text ? text : "";
        e.style = style;
        e.rect = {x, y, width, height};
        e.parent = parent;
        e.value = id;
        bool control = IsControlClass(name.c_str());
        // A given parent must be live; without one, WS_CHILD is refused. Controls need a parent
        // whatever their style.
        bool parentOk = parent ? Usable(parent) : !(style & WS_CHILD);
        if ((!control && !S().classes.count(name)) || (control && !parent) || !parentOk ||
            Failing(fake::Step::CreateWindow, name)) {
            e.ok = false;
            return nullptr;
        }
    }
    auto record = std::make_unique<WindowRecord>();
    WindowHandle window = record.get();
    window->className = name;
    window->control = IsControlClass(name.c_str());
    if (!window->control) {
        const WindowClass& cls = S().classes[name];
        window->proc = cls.proc;
        window->background = cls.background;
    }
    window->text = text ? text : "";
    window->style = style;
    window->rect = {x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                    NonNegative(width == CW_USEDEFAULT ? 0 : width),
                    NonNegative(height == CW_USEDEFAULT ? 0 : height)};
    window->parent = parent;
    window->id = id;
    window->visible = (style & WS_VISIBLE) != 0;
    window->needsPaint = window->visible;
    window->needsErase = window->visible;
    int clientWidth = window->rect.width, clientHeight = window->rect.height;
    // Without a set size, the client area equals the outer size and the frame is zero.
    if (!parent && S().topLevelClient) {
        clientWidth = NonNegative(S().topLevelClient->first);
        clientHeight = NonNegative(S().topLevelClient->second);
    }
    // The difference is kept for later moves: an outer width of 816 with a client width of 800
    // gives 16, so moving the window to a width of 616 makes the client 600.
    window->frameWidth = window->rect.width - clientWidth;
    window->frameHeight = window->rect.height - clientHeight;
    // Stored and linked before any message, because the procedure may use the handle at once and
    // an unknown handle would be refused.
    S().windows.push_back(std::move(record));
    if (parent) parent->children.push_back(window);

    window->clientWidth = clientWidth;
    window->clientHeight = clientHeight;

    // Holds the arguments as passed, CW_USEDEFAULT included. It lives on this stack frame, so the
    // procedure may read it only during WM_CREATE.
    CreateParams params{className, text, style, x, y, width, height, parent, id};
    if (window->proc &&
        window->proc(window, WM_CREATE, 0, reinterpret_cast<LParam>(&params)) == -1) {
        // A refused creation still sends WM_DESTROY and takes down children made in the meantime,
        // but logs no DestroyWindow event.
        DestroyTree(window);
        return nullptr;
    }
    if (!window->live) return nullptr;  // destroyed while being created
    // Sent directly because the client size is already stored, so SetClientSize would see no
    // change and stay silent.
    if (window->proc)
        window->proc(window, WM_SIZE, 0,
                     static_cast<LParam>((clientWidth & 0xFFFF) | (clientHeight & 0xFFFF) << 16));
    return window->live ? window : nullptr;
}

int DestroyWindow(WindowHandle window) {
    Event& e = Record(Call::DestroyWindow, window);
    if (!Usable(window) || Failing(fake::Step::DestroyWindow, window->className)) {
        e.ok = false;
        return 0;
    }
    DestroyTree(window);
    return 1;
}

Result DefWindowProc(WindowHandle window, unsigned message, WParam, LParam) {
    if (!Usable(window)) return 0;
    // Goes through the public call, so closing is logged as DestroyWindow and a scripted failure
    // of that step keeps the window open.
    if (message == WM_CLOSE) DestroyWindow(window);
    if (message == WM_PAINT) {
        // What BeginPaint and EndPaint would do for a window that paints nothing.
        window->needsPaint = false;
        window->needsErase = false;
    }
    return 0;
}

// A dead or unknown window gets no call and the answer is 0, the same value that DefWindowProc
// returns.
Result SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    if (!Usable(window)) return 0;
    if (!window->proc) return DefWindowProc(window, message, wParam, lParam);
    return window->proc(window, message, wParam, lParam);
}

int MoveWindow(WindowHandle window, int x, int y, int width, int height, int repaint) {
    Event& e = Record(Call::MoveWindow, window);
    e.rect = {x, y, width, height};
    e.value = repaint;
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    Rect before = window->rect;
    window->rect = {x, y, NonNegative(width), NonNegative(height)};
    bool changed = before.x != window->rect.x || before.y != window->rect.y ||
                   before.width != window->rect.width || before.height != window->rect.height;
    // Passing repaint as 0 only leaves out the paint request; WM_SIZE still follows when the
    // client size changes.
    if (changed && repaint) {
        window->needsPaint = true;
        if (window->background) window->needsErase = true;
    }
    // An outer size smaller than the frame gives an empty client area: width 10 less a frame of 16
    // is -6, which SetClientSize raises to 0.
    SetClientSize(window, window->rect.width - window->frameWidth,
                  window->rect.height - window->frameHeight);
    return 1;
}

Rect GetWindowRect(WindowHandle window) { return Usable(window) ? window->rect : Rect{}; }

Rect GetClientRect(WindowHandle window) {
    return Usable(window) ? Rect{0, 0, window->clientWidth, window->clientHeight} : Rect{};
}

int ShowWindow(WindowHandle window, int showCommand) {
    Event& e = Record(Call::ShowWindow, window);
    e.value = showCommand;
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    bool wasVisible = window->visible;
    window->visible = showCommand != 0;  // SW_HIDE is 0
    if (window->visible && !wasVisible) {
        // Newly exposed: the window and its shown children need painting.
        std::vector<WindowHandle> pending{window};
        // Goes down through shown children only; a hidden child is skipped with everything below
        // it and is flagged when it is shown itself.
        while (!pending.empty()) {
            WindowHandle w = pending.back();
            pending.pop_back();
            w->needsPaint = true;
            w->needsErase = w->background != 0;
            for (WindowHandle child : w->children)
                if (child->live && child->visible) pending.push_back(child);
        }
    }
    return wasVisible ? 1 : 0;
}

int SetForegroundWindow(WindowHandle window) {
    Event& e = Record(Call::SetForegroundWindow, window);
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    S().foreground = window;
    return 1;
}

WindowHandle SetFocus(WindowHandle window) {
    Event& e = Record(Call::SetFocus, window);
    WindowHandle before = S().focus;
    // Null is accepted and clears the focus. A refused window leaves the focus where it was.
    if (window && !Usable(window)) {
        e.ok = false;
        return nullptr;
    }
    S().focus = window;
    return before;
}

int GetWindowText(WindowHandle window, char* buffer, int maxCount) {
    if (!Usable(window) || !buffer || maxCount <= 0) return 0;
    // Leaves room for the terminator: "hello" with maxCount 4 copies "hel" and returns 3.
    int count = std::min<int>(static_cast<int>(window->text.size()), maxCount - 1);
    std::memcpy(buffer, window->text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int SetWindowText(WindowHandle window, const char* text) {
    Event& e = Record(Call::SetWindowText, window);
    e.text = text ? text : "";
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    window->text = e.text;
    return 1;
}

int GetCheck(WindowHandle checkBox) { return Usable(checkBox) ? checkBox->checked : 0; }

void SetCheck(WindowHandle checkBox, int checked) {
    Event& e = Record(Call::SetCheck, checkBox);
    e.value = checked;
    if (!Usable(checkBox)) {
        e.ok = false;
        return;
    }
    // Any nonzero value is stored as 1, while the event keeps the number passed.
    checkBox->checked = checked ? 1 : 0;
}

}  // namespace platform
