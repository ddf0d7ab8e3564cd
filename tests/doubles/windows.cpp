// Windows as records, their events, painting and the scripted loop.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

#include "tests/doubles/state.h"
#include "tests/doubles/timer.h"

namespace platform {

// What a drawing call writes to: each text, picture and outline lands in the window's record
// together with outsidePaint. That flag is false inside a delivered Paint and true under DrawNow,
// so a test can tell the two apart.
struct Painter {
    Window& window;
    bool outsidePaint;
};

}  // namespace platform

namespace doubles {

using namespace platform;

namespace {

// All that the windows and the loop share between calls. The records live in owned until Reset,
// destroyed ones too, so the plain pointers in windows, parent and children hold until then.
struct State {
    std::vector<std::unique_ptr<Window>> owned;
    std::vector<Window*> windows;
    std::map<Step, int> failures;  // calls still to succeed
    // When set, frames created later take this as their client size instead of the size asked for.
    std::optional<std::pair<int, int>> frameClient;
    Window* focus = nullptr;
    std::deque<std::function<void()>> script;
    // CallSoon, RunPendingTasks and RunLoop hold SoonMutex while they touch this queue; the other
    // fields are used without a lock.
    std::deque<std::function<void()>> soon;
    bool quit = false;
    int quitCode = 0;
    int busyDepth = 0;
    int busyTimes = 0;
};

State& S() {
    static State state;
    return state;
}

// CallSoon may be called from any thread, as the toolkit's is.
std::mutex& SoonMutex() {
    static std::mutex mutex;
    return mutex;
}

void Send(Window& window, const Event& event) {
    // A copy: the handler may destroy its own window, and the record's
    // handler with it.
    if (window.destroyed) return;
    // An empty handler means that nobody listens, as with the controls, and the event is dropped.
    if (const Handler handler = window.handler) handler(window, event);
}

// The single path by which an existing window's client size changes. An equal size returns early,
// so the handler hears Resized only for a real change, and by then the GL buffer already has the
// new size.
void SetClientSize(Window& window, int width, int height) {
    if (window.clientWidth == width && window.clientHeight == height) return;
    window.clientWidth = width;
    window.clientHeight = height;
    ResizeGlBuffer(window);
    Send(window, Resized{width, height});
}

Window* Create(WindowKind kind, Window* parent, Rect rect, Handler handler) {
    auto owned = std::make_unique<Window>();
    Window* window = owned.get();
    window->kind = kind;
    window->parent = parent;
    window->rect = rect;
    window->handler = handler;
    // A frame starts hidden and unmarked, so it gets its first paint only after ShowWindow, which
    // marks it and its descendants.
    window->shown = kind != WindowKind::Frame;
    window->needsPaint = window->shown;
    window->clientWidth = rect.width;
    window->clientHeight = rect.height;
    if (kind == WindowKind::Frame && S().frameClient) {
        window->clientWidth = S().frameClient->first;
        window->clientHeight = S().frameClient->second;
    }
    // Children are kept in creation order, which is also the order in which PaintTree visits them.
    if (parent) parent->children.push_back(window);
    S().owned.push_back(std::move(owned));
    S().windows.push_back(window);
    return window;
}

// Once the record is complete, as the handler may read it.
Window* Announce(Window* window) {
    // Sent directly, because SetClientSize would find the size unchanged and stay silent.
    Send(*window, Resized{window->clientWidth, window->clientHeight});
    return window;
}

// Marks hidden and destroyed descendants as well; PaintTree decides later which of them may be
// painted.
void MarkTree(Window& window) {
    window.needsPaint = true;
    for (Window* child : window.children)
        MarkTree(*child);
}

void Deliver(Window& window) {
    // Cleared before the handler runs, so that a Repaint from within the handler survives and
    // brings another paint in the next pass.
    window.needsPaint = false;
    // Each delivered paint starts from empty lists, so they hold what the latest paint drew and
    // whatever DrawNow added after it.
    window.texts.clear();
    window.pictures.clear();
    window.outlines.clear();
    ++window.paints;
    Painter painter{window, false};
    Send(window, Paint{painter});
}

// Paints the window and its descendants that are marked and on screen.
int PaintTree(Window& window) {
    int delivered = 0;
    // A marked window that is off screen keeps its mark and is painted once it can be seen.
    if (window.needsPaint && OnScreen(window)) {
        Deliver(window);
        ++delivered;
    }
    for (Window* child : window.children)
        delivered += PaintTree(*child);
    return delivered;
}

Window* Control(Window& parent, WindowKind kind, Rect rect, const char* text) {
    Window* control = Create(kind, &parent, rect, nullptr);
    control->text = text ? text : "";
    return control;  // no handler to tell
}

}  // namespace

// With Fail(step, 2) the count goes from 2 to 1 to 0 over two calls that succeed; the third call
// fails, and so does each one after it until Succeed removes the rule.
bool Failing(Step step) {
    auto rule = S().failures.find(step);
    if (rule == S().failures.end()) return false;
    if (rule->second == 0) return true;
    --rule->second;
    return false;
}

Window* MakeControl(Window& parent, WindowKind kind, Rect rect, const char* text) {
    return Control(parent, kind, rect, text);
}

void Reset() {
    ResetGl();
    ResetAnswers();
    ResetRecentFiles();
    ResetPanelLayout();
    ResetTimers();
    // Frees every window record, so a Window pointer kept from before Reset must not be used
    // again.
    S() = State{};
}

const std::vector<Window*>& Windows() { return S().windows; }

Window* Find(WindowKind kind, int index) {
    // The index drops only at a living window of the right kind, so index 1 is the second such
    // window in creation order. Destroying an earlier one shifts those behind it.
    for (Window* window : S().windows)
        if (window->kind == kind && !window->destroyed && index-- == 0) return window;
    return nullptr;
}

// One hidden or destroyed ancestor is enough to take a window off screen.
bool OnScreen(const Window& window) {
    for (const Window* w = &window; w; w = w->parent)
        if (!w->shown || w->destroyed) return false;
    return true;
}

Window* FocusedWindow() { return S().focus; }

void SetFrameClientSize(int width, int height) { S().frameClient = {width, height}; }

void ChooseMenuItem(Window& frame, int id) {
    const auto& greyed = frame.greyedItems;
    // A greyed item neither changes the marks nor reaches the handler.
    if (std::find(greyed.begin(), greyed.end(), id) != greyed.end()) return;
    // Marked before the event is sent, so the handler already sees the new choice.
    MarkRadioItem(frame, id);
    Send(frame, MenuChosen{id});
}

void Click(Window& control) {
    if (control.destroyed || !control.parent) return;
    if (control.kind != WindowKind::Button && control.kind != WindowKind::CheckBox) return;
    if (!control.enabled) return;
    // Controls have no handler of their own, so the click goes to the parent, with the control
    // named in the event.
    Send(*control.parent, Clicked{control});
}

// Replaces the whole text rather than adding to it, and returns what was kept: "12a3" in a
// digits-only field becomes "123".
std::string Type(Window& field, const std::string& text) {
    std::string kept;
    // isdigit takes only values of an unsigned char or EOF, so a char that may be negative is cast
    // first.
    for (char c : text)
        if (!field.digitsOnly || std::isdigit(static_cast<unsigned char>(c))) kept += c;
    field.text = kept;
    return kept;
}

// Skips the digits filter of Type, so a digits-only field can end up holding other characters.
void Paste(Window& field, const std::string& text) { field.text = text; }

void Select(Window& choice, int index) { SetChoiceIndex(choice, index); }

void PressReturn(Window& field) {
    if (field.destroyed || !field.parent || field.kind != WindowKind::EditField) return;
    Send(*field.parent, Entered{field});
}

void DropFiles(Window& frame, const std::vector<std::string>& paths) {
    Send(frame, FilesToOpen{paths});
}

int BusyDepth() { return S().busyDepth; }
int BusyTimes() { return S().busyTimes; }

void ResizeClient(Window& frame, int width, int height) {
    // The outer size keeps its difference from the client size, as MoveWindow does.
    frame.rect.width = std::max(frame.rect.width + width - frame.clientWidth, 0);
    frame.rect.height = std::max(frame.rect.height + height - frame.clientHeight, 0);
    // Comes after the outer size is worked out, as that needs the old client size: a frame 624
    // high with a client of 600, resized to 500, becomes 524 high.
    SetClientSize(frame, width, height);
    MarkTree(frame);
}

void RequestClose(Window& frame) { Send(frame, CloseRequested{}); }

// Repeats whole passes until one delivers nothing, so paints asked for by paint handlers are
// delivered too. A handler that marks its own visible window at every paint would keep this from
// returning.
int DispatchPaints() {
    int total = 0;
    for (;;) {
        int delivered = 0;
        // A paint may create windows: walk a copy.
        const std::vector<Window*> windows = S().windows;
        // Starts at windows without a parent; PaintTree reaches the rest, so no window is visited
        // twice in a pass.
        for (Window* window : windows)
            if (!window->parent) delivered += PaintTree(*window);
        if (delivered == 0) return total;
        total += delivered;
    }
}

void Script(std::function<void()> action) { S().script.push_back(std::move(action)); }

// Runs until the queue is empty, tasks queued by other tasks included. Unlike RunLoop it delivers
// no paints.
void RunPendingTasks() {
    for (;;) {
        std::function<void()> task;
        {
            // The lock ends before the task runs, because a task may call CallSoon, which takes
            // the same non-recursive mutex.
            const std::lock_guard<std::mutex> lock(SoonMutex());
            if (S().soon.empty()) return;
            task = std::move(S().soon.front());
            S().soon.pop_front();
        }
        task();
    }
}
bool QuitCalled() { return S().quit; }
int QuitCode() { return S().quitCode; }

// skip is the number of calls that still succeed; 0 makes the very next one fail. A second Fail
// for the same step replaces the first.
void Fail(Step step, int skip) { S().failures[step] = skip; }
void Succeed(Step step) { S().failures.erase(step); }

}  // namespace doubles

namespace platform {

using namespace doubles;

bool StartWindowSystem(int&, char**) { return true; }

// Paints first, then runs the CallSoon tasks, then the scripted actions, with paints after each.
// If nothing has quit by then, every living frame is asked to close.
int RunLoop() {
    DispatchPaints();
    while (!S().quit) {
        std::function<void()> task;
        {
            const std::lock_guard<std::mutex> lock(SoonMutex());
            if (S().soon.empty()) break;
            task = std::move(S().soon.front());
            S().soon.pop_front();
        }
        task();
        DispatchPaints();
    }
    // Only the script is drained from here on: a task that an action gives to CallSoon stays
    // queued unless the action also calls RunPendingTasks.
    while (!S().quit && !S().script.empty()) {
        auto action = std::move(S().script.front());
        S().script.pop_front();
        action();
        DispatchPaints();
    }
    if (!S().quit) {
        // A copy, as a close handler may create windows; destroyed is read again for each window,
        // as closing one frame may destroy another.
        const std::vector<Window*> windows = S().windows;
        for (Window* window : windows)
            if (window->kind == WindowKind::Frame && !window->destroyed) RequestClose(*window);
    }
    // -1 tells a test that the script ran out and even the close requests led to no Quit.
    return S().quit ? S().quitCode : -1;
}

// Only records the wish: RunLoop leaves after the current task or action and its paints are done.
void Quit(int exitCode) {
    S().quit = true;
    S().quitCode = exitCode;
}

void CallSoon(std::function<void()> task) {
    if (!task) return;
    const std::lock_guard<std::mutex> lock(SoonMutex());
    S().soon.push_back(std::move(task));
}

Window* CreateFrame(const char* title, int width, int height, const MenuResource& menu,
                    Handler handler) {
    if (Failing(doubles::Step::CreateFrame)) return nullptr;
    Window* frame = Create(WindowKind::Frame, nullptr, {0, 0, width, height}, handler);
    frame->text = title ? title : "";
    // Only the address is kept, so the menu must outlive the frame's record.
    frame->menu = &menu;
    return Announce(frame);
}

Window* CreatePane(Window& parent, Rect rect, Fill fill, Handler handler) {
    if (Failing(doubles::Step::CreatePane)) return nullptr;
    Window* pane = Create(WindowKind::Pane, &parent, rect, handler);
    pane->fill = fill;
    return Announce(pane);
}

bool DestroyWindow(Window& window) {
    // A window already destroyed returns before Failing is asked, so it does not use up one of the
    // calls counted by Fail.
    if (window.destroyed || Failing(doubles::Step::DestroyWindow)) return false;
    // Marks the whole subtree and drops the focus if it lies within. The handlers are not told,
    // and the records stay readable.
    std::function<void(Window&)> destroy = [&](Window& w) {
        w.destroyed = true;
        if (S().focus == &w) S().focus = nullptr;
        for (Window* child : w.children)
            destroy(*child);
    };
    destroy(window);
    return true;
}

void MoveWindow(Window& window, Rect rect) {
    rect.width = std::max(rect.width, 0);
    rect.height = std::max(rect.height, 0);
    const Rect before = window.rect;
    window.rect = rect;
    // A move without a change of size marks the tree for painting too, but sends no Resized.
    if (before.x != rect.x || before.y != rect.y || before.width != rect.width ||
        before.height != rect.height)
        MarkTree(window);
    int width = rect.width, height = rect.height;
    if (window.kind == WindowKind::Frame) {
        // A frame's client size follows the change of its outer size: from 624 high with a client
        // of 600, a new height of 724 gives a client of 700.
        width = std::max(window.clientWidth + rect.width - before.width, 0);
        height = std::max(window.clientHeight + rect.height - before.height, 0);
    }
    SetClientSize(window, width, height);
}

void ShowWindow(Window& window, bool shown) {
    // Only the change from hidden to shown marks the tree; showing a visible window again brings
    // no paint.
    if (shown && !window.shown) MarkTree(window);
    window.shown = shown;
}

void FocusWindow(Window& window) {
    if (!window.destroyed) S().focus = &window;
}

Rect ClientRect(const Window& window) { return {0, 0, window.clientWidth, window.clientHeight}; }

// Measured from the client origin to the farthest right and bottom edges. Hidden children count,
// destroyed ones do not, and without children the extent is empty.
Rect ChildrenExtent(const Window& window) {
    Rect extent{0, 0, 0, 0};
    for (const Window* child : window.children) {
        if (child->destroyed) continue;
        extent.width = std::max(extent.width, child->rect.x + child->rect.width);
        extent.height = std::max(extent.height, child->rect.y + child->rect.height);
    }
    return extent;
}

void SetMinimumClientSize(Window& frame, int width, int height) {
    frame.minimumClientWidth = std::max(width, 0);
    frame.minimumClientHeight = std::max(height, 0);
    // Grows the frame only in the direction that falls short: a client of 300 by 500 with a
    // minimum of 400 by 300 becomes 400 by 500.
    if (frame.clientWidth < frame.minimumClientWidth ||
        frame.clientHeight < frame.minimumClientHeight)
        ResizeClient(frame, std::max(frame.clientWidth, frame.minimumClientWidth),
                     std::max(frame.clientHeight, frame.minimumClientHeight));
}

BusyCursor::BusyCursor() {
    // The depth falls again when the cursor object goes, while busyTimes keeps counting, so a test
    // can see that a wait was shown after it has ended.
    ++S().busyDepth;
    ++S().busyTimes;
}
BusyCursor::~BusyCursor() { --S().busyDepth; }

// Marks this window alone, not its children; the paint itself waits for DispatchPaints or
// PaintPending.
void Repaint(Window& window) { window.needsPaint = true; }

// A single pass over this window and its descendants; what their handlers mark anew may wait for
// the next dispatch.
void PaintPending(Window& window) { PaintTree(window); }

void DrawNow(Window& window, const std::function<void(Painter& painter)>& draw) {
    // Off screen the draw function is not called at all. On screen it adds to the records without
    // clearing them and leaves needsPaint as it was.
    if (!OnScreen(window)) return;
    Painter painter{window, true};
    draw(painter);
}

void ClearBackground(Painter& painter) {
    painter.window.texts.clear();
    painter.window.pictures.clear();
    painter.window.outlines.clear();
}

void DrawText(Painter& painter, int x, int y, const char* text, Colour colour) {
    painter.window.texts.push_back({x, y, text ? text : "", colour, painter.outsidePaint});
}

void DrawPicture(Painter& painter, Rect destination, const std::uint8_t* pixels, int width,
                 int height) {
    std::vector<std::uint8_t> copy;
    // A toolkit draws without failing, however little memory is left; the
    // record is then left without its copy.
    try {
        // Four bytes a pixel. The cast comes first so that the product is worked out in size_t and
        // not in int.
        if (pixels && width > 0 && height > 0)
            copy.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        copy.clear();
    }
    painter.window.pictures.push_back(
        {destination, width, height, std::move(copy), painter.outsidePaint});
}

Window* CreateEditField(Window& parent, Rect rect, const char* text, bool digitsOnly) {
    Window* field = Control(parent, WindowKind::EditField, rect, nullptr);
    field->digitsOnly = digitsOnly;
    // Goes through Type, so the first text obeys digitsOnly as well; the flag has to be set
    // before.
    Type(*field, text ? text : "");
    return field;
}

Window* CreateButton(Window& parent, Rect rect, const char* label) {
    return Control(parent, WindowKind::Button, rect, label);
}

Window* CreateCheckBox(Window& parent, Rect rect, const char* label, bool checked) {
    Window* box = Control(parent, WindowKind::CheckBox, rect, label);
    box->checked = checked;
    return box;
}

std::string FieldText(const Window& field) { return field.text; }
void SetFieldText(Window& field, const char* text) { field.text = text ? text : ""; }
bool IsChecked(const Window& checkBox) { return checkBox.checked; }
void SetChecked(Window& checkBox, bool checked) { checkBox.checked = checked; }

Window* CreateChoice(Window& parent, Rect rect, const char* const* labels, int selected) {
    Window* choice = Control(parent, WindowKind::Choice, rect, nullptr);
    // The labels end at a null pointer, and a null array gives a choice without entries.
    for (const char* const* label = labels; label && *label; ++label)
        choice->choices.emplace_back(*label);
    SetChoiceIndex(*choice, selected);
    return choice;
}

int ChoiceIndex(const Window& choice) { return choice.selection; }

void SetChoiceIndex(Window& choice, int index) {
    // An index out of range leaves the selection and the text as they were.
    if (index < 0 || static_cast<std::size_t>(index) >= choice.choices.size()) return;
    choice.selection = index;
    choice.text = choice.choices[static_cast<std::size_t>(index)];
}

void TellMouse(Window& pane) { pane.tellsMouse = true; }

void DrawOutline(Painter& painter, Rect rect, Colour colour) {
    painter.window.outlines.push_back({rect, colour, painter.outsidePaint});
}

Window* CreateGlWindow(Window& parent, Rect rect, Handler handler) {
    if (Failing(doubles::Step::CreateGlWindow)) return nullptr;
    return Announce(Create(WindowKind::GlWindow, &parent, rect, handler));
}

}  // namespace platform
