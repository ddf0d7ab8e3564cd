// Frames and panes: a wxFrame with the menu, plain wxWindow children; their
// events reach the handler, and the records behind the Window pointers.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/translation.h"
#include "platform/wx/backend.h"
#include "platform/wx/wx_window.h"
#include "resources/menu_resource.h"

namespace platform {
namespace {

// Never destroyed: the toolkit still tells of windows it deletes at exit.
std::unordered_map<const wxWindow*, std::unique_ptr<Window>>& Records() {
    // The records are held by pointer, so a Window& stays good when the map grows and rehashes.
    static auto* records = new std::unordered_map<const wxWindow*, std::unique_ptr<Window>>;
    return *records;
}

// The weak reference empties itself when the frame is deleted, and the next frame created then
// takes its place.
wxWeakRef<wxWindow>& FirstFrame() {
    static auto* frame = new wxWeakRef<wxWindow>;
    return *frame;
}

wxSize ClampedClientSize(const wxWindow& wx) {
    const wxSize size = wx.GetClientSize();
    return {std::max(0, size.GetWidth()), std::max(0, size.GetHeight())};
}

void FitSurface(Window& window) {
    if (window.canvas) window.canvas->SetSize(ClampedClientSize(*window.wx));
}

// The menus belong to the bar, and the bar to the frame it is set on.
wxMenuBar* BuildMenuBar(const MenuResource& menu) {
    auto* bar = new wxMenuBar;
    for (int p = 0; p < menu.popupCount; ++p) {
        const MenuPopupResource& popup = menu.popups[p];
        auto* items = new wxMenu;
        for (int i = 0; i < popup.itemCount; ++i) {
            const MenuItemResource& item = popup.items[i];
            // An item without an id or a text stands for a separator.
            if (item.id == 0 || !item.text) {
                items->AppendSeparator();
            } else {
                wxMenuItem* made =
                    items->Append(item.id, wxString::FromUTF8(_(item.text)), wxString(),
                                  item.radio ? wxITEM_RADIO : wxITEM_NORMAL);
                // Only after Append, because the key is written on the item's GTK widget.
                if (item.viewKey) ShowKeyBeside(*made, item.viewKey);
            }
        }
        bar->Append(items, wxString::FromUTF8(popup.text ? _(popup.text) : ""));
    }
    return bar;
}

// Files dropped anywhere on a frame, its panes and controls included.
class FileDrop : public wxFileDropTarget {
public:
    explicit FileDrop(wxWindow* frame) : frame_(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        Window* window = RecordOf(frame_);
        // False refuses the drop, as when the frame's record is already gone.
        if (!window || names.empty()) return false;
        FilesToOpen files;
        for (const wxString& name : names)
            files.paths.push_back(name.utf8_string());
        // All the dropped files go in one event, so the program can treat them as one request.
        Tell(*window, files);
        return true;
    }

private:
    wxWindow* frame_;
};

// Frames and panes: size and paint; frames also menu and close.
void BindEvents(wxWindow* wx) {
    wx->Bind(wxEVT_SIZE, [wx](wxSizeEvent& event) {
        Window* window = RecordOf(wx);
        if (window && event.GetEventObject() == wx) {
            // The canvas is fitted first, so that the program hears of the new size with the
            // surface already at it.
            FitSurface(*window);
            TellClientSize(*window);
        }
        // A frame lays out nothing by itself: the program places its panes.
        if (!wx->IsTopLevel()) event.Skip();
    });
    wx->Bind(wxEVT_PAINT, [wx](wxPaintEvent&) {
        Window* window = RecordOf(wx);
        if (window && !window->canvas) {
            PaintThrough(*window, *wx);
        } else {
            // A paint handler must make a paint DC even when it draws nothing, or the area stays
            // invalid and is asked for again.
            wxPaintDC validate(wx);
        }
    });
    if (!wx->IsTopLevel()) return;
    wx->Bind(wxEVT_MENU, [wx](wxCommandEvent& event) {
        if (Window* window = RecordOf(wx)) Tell(*window, MenuChosen{event.GetId()});
    });
    // Closing is the program's to decide.
    wx->Bind(wxEVT_CLOSE_WINDOW, [wx](wxCloseEvent&) {
        // As the event is not skipped, the toolkit's default handler, which destroys the frame,
        // does not run.
        if (Window* window = RecordOf(wx)) Tell(*window, CloseRequested{});
    });
}

// A window counts as within itself, so DestroyWindow marks the window together with its
// descendants.
bool IsWithin(const wxWindow* wx, const wxWindow* ancestor) {
    for (; wx; wx = wx->GetParent()) {
        if (wx == ancestor) return true;
    }
    return false;
}

}  // namespace

// Makes the record through which events find their handler and ties its life to the toolkit
// window, whose destroy event erases it. References to the record must not be kept beyond that.
Window& Adopt(wxWindow* wx, WindowKind kind, Handler handler) {
    auto& slot = Records()[wx];
    slot = std::make_unique<Window>(Window{kind, wx, handler});
    wx->Bind(wxEVT_DESTROY, [wx](wxWindowDestroyEvent& event) {
        // Destroy events of children travel up to their parents, so without this test a pane's end
        // would erase its frame's record.
        if (event.GetEventObject() == wx) Records().erase(wx);
        event.Skip();
    });
    return *slot;
}

Window* RecordOf(const wxWindow* wx) {
    auto found = Records().find(wx);
    return found == Records().end() ? nullptr : found->second.get();
}

// Events reach a handler through here. DestroyWindow empties the handler, so events that arrive
// between that call and the actual deletion are dropped.
void Tell(Window& window, const Event& event) {
    // A copy: the handler may destroy its own window, and the record's
    // handler with it.
    if (const Handler handler = window.handler) handler(window, event);
}

void TellClientSize(Window& window) {
    const wxSize size = ClampedClientSize(*window.wx);
    // MoveWindow and the toolkit's size event both come here, so the same size would be told
    // twice: after 800 by 600 has been told, a second 800 by 600 is silent. sizeTold lets the very
    // first report through whatever the stored numbers are.
    if (window.sizeTold && size.GetWidth() == window.toldWidth &&
        size.GetHeight() == window.toldHeight) {
        return;
    }
    // Stored before telling, so that a handler which resizes its window and comes back here
    // compares with the new size.
    window.sizeTold = true;
    window.toldWidth = size.GetWidth();
    window.toldHeight = size.GetHeight();
    Tell(window, Resized{window.toldWidth, window.toldHeight});
}

// The DC must belong to the window being painted, which need not be the record's own. The painter
// refers to this local DC, so a handler must not keep it after Paint.
void PaintThrough(Window& window, wxWindow& target) {
    wxPaintDC dc(&target);
    Painter painter{dc, *window.wx};
    Tell(window, Paint{painter});
}

wxWindow* WxWindowOf(const Window& window) { return Live(window); }
wxGLCanvas* GlCanvasOf(const Window& window) { return window.canvas; }
wxWindow* ProgramFrame() { return FirstFrame().get(); }

Window* CreateFrame(const char* title, int width, int height, const MenuResource& menu,
                    Handler handler) {
    if (!wxTheApp) return nullptr;
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title ? title : ""),
                              wxDefaultPosition, wxSize(std::max(0, width), std::max(0, height)));
    frame->SetMenuBar(BuildMenuBar(menu));
    SetProgramIcon(*frame);
    frame->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    // True for the first frame and again once that one has been deleted.
    if (!FirstFrame()) FirstFrame() = frame;
    // The record comes before the bindings, since their handlers look it up.
    Window& window = Adopt(frame, WindowKind::Frame, handler);
    BindEvents(frame);
    frame->SetDropTarget(new FileDrop(frame));
    // The handler gets its first Resized here, before the caller has the returned pointer.
    TellClientSize(window);
    return &window;
}

Window* CreatePane(Window& parent, Rect rect, Fill fill, Handler handler) {
    if (!Live(parent)) return nullptr;
    // Built in two steps so that the background style is set before the native window exists.
    // Fill::None leaves the whole background to the paint handler.
    auto* pane = new wxWindow;
    if (fill == Fill::None) pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!pane->Create(parent.wx, wxID_ANY, wxPoint(rect.x, rect.y),
                      wxSize(std::max(0, rect.width), std::max(0, rect.height)),
                      wxBORDER_RAISED | wxFULL_REPAINT_ON_RESIZE)) {
        // A pane that was not created has no parent to delete it.
        delete pane;
        return nullptr;
    }
    switch (fill) {
        case Fill::None: break;
        case Fill::Workspace:
            pane->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
            break;
        case Fill::Panel:
            pane->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
            break;
        case Fill::Highlight:
            pane->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
            break;
    }
    Window& window = Adopt(pane, WindowKind::Pane, handler);
    BindEvents(pane);
    TellClientSize(window);
    return &window;
}

bool DestroyWindow(Window& window) {
    if (!Live(window)) return false;
    // Deletion comes later, so the whole subtree is marked and silenced now. This precedes Hide(),
    // whose events would otherwise still reach the handlers.
    for (auto& [wx, record] : Records()) {
        if (IsWithin(wx, window.wx)) {
            record->destroyed = true;
            record->handler = nullptr;
        }
    }
    wxWindow* wx = window.wx;
    wx->Hide();
    // Deleted when the loop is idle: the window may be inside its own event.
    if (wx->IsTopLevel()) {
        wx->Destroy();
    } else {
        // The parent may be deleted before this runs and take the pane with it; the weak reference
        // is then empty and nothing is destroyed twice.
        wxTheApp->CallAfter([weak = wxWeakRef<wxWindow>(wx)] {
            if (weak) weak->Destroy();
        });
    }
    return true;
}

void MoveWindow(Window& window, Rect rect) {
    if (!Live(window)) return;
    // The flag makes -1 a real coordinate instead of "leave unchanged".
    window.wx->SetSize(rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height),
                       wxSIZE_ALLOW_MINUS_ONE);
    FitSurface(window);
    TellClientSize(window);
    // The handler told just above may have destroyed the window, which Repaint checks for itself.
    Repaint(window);
}

void ShowWindow(Window& window, bool shown) {
    if (Live(window)) window.wx->Show(shown);
}

void FocusWindow(Window& window) {
    if (!Live(window)) return;
    // Raised first, so that the focus lands in a frame the user can see.
    if (wxWindow* top = wxGetTopLevelParent(window.wx)) top->Raise();
    if (window.canvas) {
        window.canvas->SetFocus();
    } else {
        window.wx->SetFocus();
    }
}

Rect ClientRect(const Window& window) {
    if (!Live(window)) return {0, 0, 0, 0};
    const wxSize size = ClampedClientSize(*window.wx);
    return {0, 0, size.GetWidth(), size.GetHeight()};
}

// Measures from the window's origin to the furthest right and bottom edges of its children, hidden
// ones included. With no children it is 0 by 0.
Rect ChildrenExtent(const Window& window) {
    Rect extent{0, 0, 0, 0};
    if (!Live(window)) return extent;
    for (const wxWindow* child : window.wx->GetChildren()) {
        const wxRect r = child->GetRect();
        // GetRight() is the last pixel inside: a child at x 10 and 20 wide gives 29, and the
        // extent is 30.
        extent.width = std::max(extent.width, r.GetRight() + 1);
        extent.height = std::max(extent.height, r.GetBottom() + 1);
    }
    return extent;
}

void SetMinimumClientSize(Window& frame, int width, int height) {
    if (!Live(frame)) return;
    const wxSize minimum(std::max(0, width), std::max(0, height));
    frame.wx->SetMinClientSize(minimum);
    wxSize client = frame.wx->GetClientSize();
    if (client.GetWidth() < minimum.GetWidth() || client.GetHeight() < minimum.GetHeight()) {
        // Each side grows only where it is too small: a client area of 500 by 900 with a minimum
        // of 800 by 600 becomes 800 by 900.
        client.IncTo(minimum);
        frame.wx->SetClientSize(client);
    }
}

// Only queues the painting; PaintPending carries it out at once.
void Repaint(Window& window) {
    if (!Live(window)) return;
    window.wx->Refresh();
    if (window.canvas) window.canvas->Refresh(false);
}

void PaintPending(Window& window) {
    if (!Live(window)) return;
    window.wx->Update();
    if (window.canvas) window.canvas->Update();
}

}  // namespace platform
