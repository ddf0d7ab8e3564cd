// Placing, showing, invalidating and updating windows, and the stacking of
// sibling panes.
#include <algorithm>

#include <gtk/gtk.h>
#include <wx/glcanvas.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// Moves, shows, repaints and focuses windows by handle, looking up the live record first and
// leaving everything as it is when there is none. A pane's visibility is what the program asked
// for combined with whether an earlier sibling covers it, so moving or showing a pane works out
// the stacking of all its siblings again. A GL canvas, where a record has one, is sized, painted
// and focused along with its window.
Rect RectOf(const wxWindow& window) {
    const wxPoint position = window.GetPosition();
    const wxSize size = window.GetSize();
    return {position.x, position.y, std::max(0, size.GetWidth()), std::max(0, size.GetHeight())};
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

// With bounds 100 wide from 0, a rectangle at x 80 and 50 wide is cut to 20. One at x 120 keeps
// its x but gets width 0, which Empty() then catches.
Rect Clip(const Rect& r, const Rect& bounds) {
    const int left = std::max(r.x, bounds.x);
    const int top = std::max(r.y, bounds.y);
    const int right = std::min(r.x + r.width, bounds.x + bounds.width);
    const int bottom = std::min(r.y + r.height, bounds.y + bounds.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// An empty outer rectangle contains nothing. Shared edges count as inside, so a sibling of exactly
// the same size is covered.
bool Contains(const Rect& outer, const Rect& inner) {
    return !Empty(outer) && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so panes that only touch, one ending at 100 and the next starting
// there, do not overlap.
bool Intersect(const Rect& a, const Rect& b) {
    return !Empty(a) && !Empty(b) && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

void FitCanvas(WindowRecord& record) {
    if (record.canvas) record.canvas->SetSize(record.window->GetClientSize());
}

}  // namespace

// The program expects a child created earlier to lie above the siblings
// created after it (its 3D view covers both panels in the landscape layout).
// GTK stacks the other way, so a sibling wholly under an earlier one is
// hidden while it is covered, and partial overlaps are raised in reverse
// creation order.
void ApplySiblingStacking(WindowHandle parent) {
    // Later steps take this order as creation order, the earliest first.
    std::vector<WindowRecord*> siblings;
    for (const auto& record : AllWindows()) {
        if (record->window && record->parent == parent) siblings.push_back(record.get());
    }
    // What lies outside the parent's client area is seen by nobody.
    const Rect client = GetClientRect(parent);
    std::vector<Rect> rects;
    for (WindowRecord* sibling : siblings) rects.push_back(Clip(RectOf(*sibling->window), client));
    bool overlap = false;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        bool covered = false;
        for (std::size_t j = 0; j < i && !covered; ++j) {
            // Flags of earlier siblings were already set in this pass. A covered one can be passed
            // over, because whatever contains it also contains anything inside it.
            if (siblings[j]->wantVisible && !siblings[j]->covered) {
                covered = Contains(rects[j], rects[i]);
            }
        }
        // Kept apart from wantVisible, so that the pane comes back by itself once its cover moves
        // or hides.
        siblings[i]->covered = covered;
        const bool show = siblings[i]->wantVisible && !covered;
        if (siblings[i]->window->IsShown() != show) siblings[i]->window->Show(show);
        // Earlier siblings have already been shown or hidden above, so IsShown() is up to date for
        // them.
        for (std::size_t j = 0; j < i && show; ++j) {
            if (siblings[j]->window->IsShown() && Intersect(rects[j], rects[i])) overlap = true;
        }
    }
    // Raising is needed only where shown siblings overlap. With A, B and C created in that order,
    // C is raised first and A last, so A ends on top.
    if (overlap) {
        // GTK draws client-side windows in the order they were added, whatever
        // their stacking; native ones the X server stacks as raised.
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
            if (!(*it)->window->IsShown()) continue;
            GtkWidget* widget = static_cast<GtkWidget*>((*it)->window->GetHandle());
            GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
            // A widget not yet realised has no GDK window to raise.
            if (!gdkWindow) continue;
            gdk_window_ensure_native(gdkWindow);
            gdk_window_raise(gdkWindow);
        }
    }
}

int MoveWindow(WindowHandle window, int x, int y, int width, int height, int repaint) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    width = std::max(0, width);
    height = std::max(0, height);
    // Without this flag the toolkit takes -1 as "leave unchanged", and a pane could not be placed
    // at x or y -1.
    record->window->SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
    FitCanvas(*record);
    ReportClientSize(*record);
    // Checked again because reporting the size may have led to the window's end; the move itself
    // still counts as done.
    if (!record->window) return 1;
    if (record->parent) ApplySiblingStacking(record->parent);
    if (repaint) {
        record->window->Refresh();
        if (record->canvas) record->canvas->Refresh(false);
    }
    return 1;
}

Rect GetWindowRect(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return {0, 0, 0, 0};
    Rect rect = RectOf(*record->window);
    // A frame is given in screen coordinates, a pane relative to its parent.
    if (record->kind == WindowKind::Frame) {
        const wxPoint screen = record->window->GetScreenPosition();
        rect.x = screen.x;
        rect.y = screen.y;
    }
    return rect;
}

Rect GetClientRect(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return {0, 0, 0, 0};
    const wxSize size = record->window->GetClientSize();
    return {0, 0, std::max(0, size.GetWidth()), std::max(0, size.GetHeight())};
}

int ShowWindow(WindowHandle window, int showCommand) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    // This is what the program last asked for, not what is on screen: a covered pane still counts
    // as visible.
    const int wasVisible = record->wantVisible ? 1 : 0;
    enum { SW_HIDE = 0, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_MINIMIZE = 6 };
    record->wantVisible = showCommand != SW_HIDE;
    if (record->kind == WindowKind::Frame) {
        auto* frame = static_cast<wxTopLevelWindow*>(record->window);
        if (showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) frame->Iconize();
        if (showCommand == SW_SHOWMAXIMIZED) frame->Maximize();
        frame->Show(record->wantVisible);
    } else if (record->parent) {
        // Not shown directly, since the pane may be covered, and its change may cover or uncover
        // siblings.
        ApplySiblingStacking(record->parent);
    } else {
        record->window->Show(record->wantVisible);
    }
    return wasVisible;
}

int SetForegroundWindow(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    wxWindow* top = wxGetTopLevelParent(record->window);
    if (top) top->Raise();
    return 1;
}

WindowHandle SetFocus(WindowHandle window) {
    // Read before the focus moves, and returned even when the handle is dead and nothing moves.
    const WindowHandle previous = RecordOfWxWindow(wxWindow::FindFocus());
    WindowRecord* record = LiveRecord(window);
    if (record) {
        if (record->canvas) {
            record->canvas->SetFocus();
        } else {
            record->window->SetFocus();
        }
    }
    return previous;
}

int InvalidateRect(WindowHandle window, int erase) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    record->window->Refresh(erase != 0);
    // The canvas is never erased, whatever the caller asked for its window.
    if (record->canvas) record->canvas->Refresh(false);
    return 1;
}

// Paints at once what InvalidateRect only queued.
int UpdateWindow(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    record->window->Update();
    if (record->canvas) record->canvas->Update();
    return 1;
}

}  // namespace platform
