// Windows of the program's classes: a top-level window is a wxFrame with the
// class menu, a child a plain wxWindow; each one's events reach its class
// procedure as messages.
#include <algorithm>
#include <unordered_map>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// Never destroyed: the toolkit still tells of windows it deletes at exit,
// after this file's statics would be gone.
std::unordered_map<const wxWindow*, WindowRecord*>& ByWxWindow() {
    static auto* map = new std::unordered_map<const wxWindow*, WindowRecord*>;
    return *map;
}

std::uint64_t nextCreationOrder = 1;

wxColour SystemColour(int index) {
    switch (index) {
    case COLOR_APPWORKSPACE: return wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    case COLOR_HIGHLIGHT: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    case COLOR_MENU: return wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    default: return wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
    }
}

long FrameStyle(std::uint32_t style) {
    if ((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW) return wxDEFAULT_FRAME_STYLE;
    long wxStyle = wxCAPTION;
    if (style & WS_SYSMENU) wxStyle |= wxSYSTEM_MENU | wxCLOSE_BOX;
    return wxStyle;
}

// Windows in the order a destruction tells them: the window, then its
// descendants.
void CollectTree(WindowHandle root, std::vector<WindowRecord*>& out) {
    out.push_back(root);
    for (const auto& record : AllWindows()) {
        if (record->window && record->parent == root) CollectTree(record.get(), out);
    }
}

void BindClassEvents(WindowRecord& record) {
    WindowRecord* r = &record;
    wxWindow* window = record.window;
    window->Bind(wxEVT_SIZE, [r](wxSizeEvent& event) {
        if (r->window && event.GetEventObject() == r->window) {
            if (r->canvas) r->canvas->SetSize(r->window->GetClientSize());
            if (r->created) ReportClientSize(*r);
        }
        // A frame lays out nothing by itself: the procedure places its children.
        if (r->kind != WindowKind::Frame) event.Skip();
    });
    window->Bind(wxEVT_PAINT, [r](wxPaintEvent& event) {
        if (r->window && event.GetEventObject() == r->window && !r->canvas) {
            PaintThroughProc(*r, r->window);
        } else {
            wxPaintDC validate(static_cast<wxWindow*>(event.GetEventObject()));
        }
    });
    if (record.kind == WindowKind::Frame) {
        window->Bind(wxEVT_CLOSE_WINDOW, [r](wxCloseEvent&) {
            if (r->window) SendMessage(r, WM_CLOSE, 0, 0);
        });
        window->Bind(wxEVT_MENU, [r](wxCommandEvent& event) {
            if (r->window) SendMessage(r, WM_COMMAND, static_cast<WParam>(event.GetId() & 0xFFFF), 0);
        });
    }
}

}  // namespace

std::vector<std::unique_ptr<WindowRecord>>& AllWindows() {
    static auto* windows = new std::vector<std::unique_ptr<WindowRecord>>;
    return *windows;
}

WindowRecord* LiveRecord(WindowHandle window) {
    if (!window) return nullptr;
    // Handles are our own records; a destroyed one keeps its memory, so it
    // can be read here.
    auto found = ByWxWindow().find(window->window);
    return found != ByWxWindow().end() && found->second == window ? window : nullptr;
}

WindowHandle RecordOfWxWindow(const wxWindow* window) {
    auto found = ByWxWindow().find(window);
    return found == ByWxWindow().end() ? nullptr : found->second;
}

wxWindow* WxWindowOf(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    return record ? record->window : nullptr;
}

wxGLCanvas* GlCanvasOf(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    return record ? record->canvas : nullptr;
}

WindowRecord& NewWindowRecord(WindowKind kind, WindowHandle parent, int id) {
    auto record = std::make_unique<WindowRecord>();
    record->kind = kind;
    record->parent = parent;
    record->id = id;
    record->creationOrder = nextCreationOrder++;
    AllWindows().push_back(std::move(record));
    return *AllWindows().back();
}

void TrackWxWindow(WindowRecord& record, wxWindow* window) {
    record.window = window;
    ByWxWindow()[window] = &record;
    WindowRecord* r = &record;
    window->Bind(wxEVT_DESTROY, [r, window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window) {
            auto found = ByWxWindow().find(window);
            if (found != ByWxWindow().end() && found->second == r) ByWxWindow().erase(found);
            if (r->window == window) {
                r->window = nullptr;
                r->canvas = nullptr;
            }
        }
        event.Skip();
    });
}

void PaintThroughProc(WindowRecord& record, wxWindow* target) {
    wxWindow* outerTarget = record.paintTarget;
    const bool outerBegun = record.paintBegun;
    record.paintTarget = target;
    record.paintBegun = false;
    SendMessage(&record, WM_PAINT, 0, 0);
    // A procedure that did not paint still validates the window.
    if (!record.paintBegun) wxPaintDC validate(target);
    record.paintTarget = outerTarget;
    record.paintBegun = outerBegun;
}

void ReportClientSize(WindowRecord& record) {
    if (!record.window) return;
    const wxSize size = record.window->GetClientSize();
    const int width = std::max(0, size.GetWidth());
    const int height = std::max(0, size.GetHeight());
    if (record.sizeReported && width == record.clientWidth && height == record.clientHeight) return;
    record.sizeReported = true;
    record.clientWidth = width;
    record.clientHeight = height;
    const LParam packed = static_cast<LParam>((width & 0xFFFF) | (height & 0xFFFF) << 16);
    SendMessage(&record, WM_SIZE, 0, packed);
}

WindowHandle CreateWindow(const char* className, const char* text, std::uint32_t style, int x,
                          int y, int width, int height, WindowHandle parent, int id) {
    if (!wxTheApp || !className) return nullptr;
    const WindowClass* windowClass = FindWindowClass(className);
    if (!windowClass) return CreateControl(className, text, style, x, y, width, height, parent, id);
    WindowRecord* parentRecord = nullptr;
    if (parent && !(parentRecord = LiveRecord(parent))) return nullptr;

    const wxString label = wxString::FromUTF8(text ? text : "");
    wxWindow* window = nullptr;
    WindowRecord& record =
        NewWindowRecord(parent ? WindowKind::Child : WindowKind::Frame, parent, id);
    record.proc = windowClass->proc;
    record.className = windowClass->name;
    record.classStyle = windowClass->style;
    record.text = text ? text : "";
    record.wantVisible = (style & WS_VISIBLE) != 0;
    if (!parent) {
        const wxPoint position = x == CW_USEDEFAULT ? wxDefaultPosition : wxPoint(x, y);
        const wxSize size = width == CW_USEDEFAULT
                                ? wxDefaultSize
                                : wxSize(std::max(0, width), std::max(0, height));
        auto* frame = new wxFrame(nullptr, wxID_ANY, label, position, size, FrameStyle(style));
        if (windowClass->menu) frame->SetMenuBar(BuildMenuBar(*windowClass->menu));
        window = frame;
    } else {
        window = new wxWindow;
        if (!record.wantVisible) window->Hide();
        if (windowClass->background == 0) window->SetBackgroundStyle(wxBG_STYLE_PAINT);
        long wxStyle = (style & WS_DLGFRAME) ? wxBORDER_RAISED : wxBORDER_NONE;
        if (windowClass->style & (CS_HREDRAW | CS_VREDRAW)) wxStyle |= wxFULL_REPAINT_ON_RESIZE;
        window->Create(parentRecord->window, wxID_ANY, wxPoint(x, y),
                       wxSize(std::max(0, width), std::max(0, height)), wxStyle);
    }
    if (windowClass->background > 0) {
        window->SetBackgroundColour(SystemColour(windowClass->background - 1));
    }
    TrackWxWindow(record, window);
    BindClassEvents(record);

    CreateParams params{className, text, style, x, y, width, height, parent, id};
    if (SendMessage(&record, WM_CREATE, 0, reinterpret_cast<LParam>(&params)) == -1) {
        DestroyWindow(&record);
        return nullptr;
    }
    if (!record.window) return nullptr;
    record.created = true;
    ReportClientSize(record);
    if (parent) {
        ApplySiblingStacking(parent);
    } else if (record.wantVisible) {
        window->Show();
    }
    return record.window ? &record : nullptr;
}

int DestroyWindow(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    std::vector<WindowRecord*> tree;
    CollectTree(record, tree);
    for (WindowRecord* member : tree) {
        if (member->window && member->proc) SendMessage(member, WM_DESTROY, 0, 0);
    }
    wxWindow* wxWin = record->window;
    if (!wxWin) return 1;  // a procedure destroyed it on the way
    for (WindowRecord* member : tree) {
        ByWxWindow().erase(member->window);
        member->window = nullptr;
        member->canvas = nullptr;
    }
    const WindowHandle parent = record->parent;
    // Deleted when the loop is idle: the window may be inside its own event.
    wxWin->Hide();
    if (wxWin->IsTopLevel()) {
        wxWin->Destroy();
    } else {
        wxTheApp->CallAfter([weak = wxWeakRef<wxWindow>(wxWin)] {
            if (weak) weak->Destroy();
        });
    }
    if (parent) ApplySiblingStacking(parent);
    return 1;
}

Result DefWindowProc(WindowHandle window, unsigned message, WParam, LParam) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

Result SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    if (record->proc) return record->proc(window, message, wParam, lParam);
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace platform
