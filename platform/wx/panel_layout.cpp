// The panel's layout by sizers: a wxScrolledWindow holding a vertical
// sizer, a wxStaticBoxSizer per group, a wxFlexGridSizer per run of rows
// with a label or a unit.
#include "platform/panel_layout.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "platform/wx/backend.h"

namespace platform {
namespace {

// Builds a scrolling panel whose rows are placed by sizers instead of fixed positions. Groups and
// labels are created as children of the panel, then AddRow files each control either straight into
// a vertical sizer or into a three-column grid of label, control and unit. Adding rows does not
// place them: LayOutPanel has to follow, while SetLabelText lays out again by itself.
// PanelBestSize reads the size the rows need from the same sizers, and GrowClientSize can widen a
// frame to hold it.
constexpr int kGap = 4;     // between columns, and around the groups
constexpr int kRowGap = 2;  // around a row
constexpr int kScrollStep = 8;

// Panel and None share the menu colour after the switch.
wxColour FillColour(Fill fill) {
    switch (fill) {
        case Fill::Workspace: return wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
        case Fill::Highlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        case Fill::Panel:
        case Fill::None: break;
    }
    return wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
}

// The vertical sizer is made on first use, and the panel owns it from SetSizer on.
wxSizer* PanelSizer(wxWindow& panel) {
    if (!panel.GetSizer()) panel.SetSizer(new wxBoxSizer(wxVERTICAL));
    return panel.GetSizer();
}

// A group keeps its box's sizer as the box's client data.
wxSizer* RowsOf(Window& into) {
    if (into.kind == WindowKind::Group) return static_cast<wxSizer*>(into.wx->GetClientData());
    return PanelSizer(*into.wx);
}

// The run of lined-up rows that ends the sizer, or a new one.
wxFlexGridSizer* LastRun(wxSizer& rows) {
    // Only the last item counts. A full-width row or a group added after a grid ends that run, so
    // the next labelled row starts a new grid with column widths of its own.
    const std::size_t count = rows.GetItemCount();
    if (count > 0)
        if (auto* run = dynamic_cast<wxFlexGridSizer*>(rows.GetItem(count - 1)->GetSizer()))
            return run;
    auto* run = new wxFlexGridSizer(3, 2 * kRowGap, 2 * kGap);
    rows.Add(run, 0, wxALL, kRowGap);
    return run;
}

// Controls were made at their given size, 0 where the toolkit is to choose.
void KeepGivenOrBestSize(wxWindow& control) {
    // Each dimension is chosen separately: a control made 120 x 0 with a best size of 80 x 26 gets
    // a minimum of 120 x 26.
    const wxSize given = control.GetSize();
    const wxSize best = control.GetBestSize();
    control.SetMinSize({given.GetWidth() > 0 ? given.GetWidth() : best.GetWidth(),
                        given.GetHeight() > 0 ? given.GetHeight() : best.GetHeight()});
}

void AddCell(wxFlexGridSizer& run, Window* window) {
    if (wxWindow* wx = window ? Live(*window) : nullptr) {
        run.Add(wx, 0, wxALIGN_CENTER_VERTICAL);
    } else {
        // An empty cell holds the column's place; without it the later cells of the grid would
        // shift left.
        run.Add(0, 0);
    }
}

wxWindow* Prepared(Window* window) {
    wxWindow* wx = window ? Live(*window) : nullptr;
    // Labels are left out because their text can change, and a fixed minimum would keep the room
    // of the old one.
    if (wx && window->kind != WindowKind::Label && window->kind != WindowKind::Group)
        KeepGivenOrBestSize(*wx);
    return wx;
}

void Relayout(wxWindow& panel) {
    // The virtual size is taken from the sizer first, as Layout spreads the rows over it.
    panel.FitInside();
    panel.Layout();
}

}  // namespace

Window* CreateScrolledPane(Window& parent, Rect rect, Fill fill, Handler handler) {
    if (!Live(parent)) return nullptr;
    auto* pane = new wxScrolledWindow;
    if (!pane->Create(parent.wx, wxID_ANY, wxPoint(rect.x, rect.y),
                      wxSize(std::max(0, rect.width), std::max(0, rect.height)),
                      wxBORDER_RAISED | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE)) {
        delete pane;
        return nullptr;
    }
    // Down only: the panel is made as wide as its rows.
    pane->SetScrollRate(0, kScrollStep);
    pane->SetBackgroundColour(FillColour(fill));
    Window& window = Adopt(pane, WindowKind::Pane, handler);
    pane->Bind(wxEVT_SIZE, [pane](wxSizeEvent& event) {
        if (Window* record = RecordOf(pane); record && event.GetEventObject() == pane)
            TellClientSize(*record);
        // The scrolled window fits its rows to the new size.
        event.Skip();
    });
    pane->Bind(wxEVT_PAINT, [pane](wxPaintEvent&) {
        if (Window* record = RecordOf(pane)) {
            PaintThrough(*record, *pane);
        } else {
            // wx requires a paint handler to create a wxPaintDC even when there is nothing to
            // draw.
            wxPaintDC validate(pane);
        }
    });
    // Any size event sent during Create came before the Bind above, so the first size is told
    // here.
    TellClientSize(window);
    return &window;
}

Window* CreateGroup(Window& panel, const char* title) {
    if (!Live(panel)) return nullptr;
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel.wx, wxString::FromUTF8(title ? title : ""));
    // Cast to wxSizer before it becomes a void pointer, because RowsOf reads it back as exactly
    // that type.
    box->GetStaticBox()->SetClientData(static_cast<wxSizer*>(box));
    PanelSizer(*panel.wx)->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
    return &Adopt(box->GetStaticBox(), WindowKind::Group, nullptr);
}

Window* CreateLabel(Window& panel, const char* text) {
    if (!Live(panel)) return nullptr;
    auto* label = new wxStaticText(panel.wx, wxID_ANY, wxString());
    // SetLabelText shows an '&' literally, where the constructor would take it as a mnemonic mark.
    label->SetLabelText(wxString::FromUTF8(text ? text : ""));
    // Hidden, the sizers leave it no room.
    label->Show(!label->GetLabel().empty());
    return &Adopt(label, WindowKind::Label, nullptr);
}

void SetLabelText(Window& label, const char* text) {
    wxWindow* wx = Live(label);
    // The kind check is what makes the cast below valid.
    if (!wx || label.kind != WindowKind::Label) return;
    auto* shown = static_cast<wxStaticText*>(wx);
    shown->SetLabelText(wxString::FromUTF8(text ? text : ""));
    shown->Show(!shown->GetLabel().empty());
    if (wxWindow* panel = wx->GetParent()) Relayout(*panel);
}

void AddRow(Window& into, Window* label, Window* control, Window* unit) {
    if (!Live(into)) return;
    wxSizer* rows = RowsOf(into);
    if (!rows) return;
    wxWindow* middle = Prepared(control);
    // A lone control goes in as an item of its own, centred in a panel but at the left in a group.
    if (!label && !unit) {
        const int align = into.kind == WindowKind::Group ? 0 : wxALIGN_CENTER_HORIZONTAL;
        if (middle) rows->Add(middle, 0, wxALL | align, kRowGap);
        return;
    }
    // Called for the minimum size they may set; AddCell looks the windows up again.
    Prepared(label);
    Prepared(unit);
    wxFlexGridSizer* run = LastRun(*rows);
    // Three cells are added each time, filled or empty, so the grid always ends on a complete row.
    AddCell(*run, label);
    AddCell(*run, control);
    AddCell(*run, unit);
}

void LayOutPanel(Window& panel) {
    if (wxWindow* wx = Live(panel)) Relayout(*wx);
}

Size PanelBestSize(const Window& panel) {
    wxWindow* wx = Live(panel);
    if (!wx || !wx->GetSizer()) return {0, 0};
    const wxSize rows = wx->GetSizer()->GetMinSize();
    const wxSize border = wx->GetWindowBorderSize();
    // The bar's width is counted whether or not it shows, so its appearing takes no room from the
    // rows. Rows of 200 x 300 with a 4 x 4 border and a bar of 15 give 219 x 304. An unknown
    // metric is negative and counts as 0.
    const int bar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, wx));
    return {rows.GetWidth() + border.GetWidth() + bar, rows.GetHeight() + border.GetHeight()};
}

void GrowClientSize(Window& frame, int width, int height) {
    wxWindow* wx = Live(frame);
    if (!wx) return;
    const wxSize client = wx->GetClientSize();
    if (client.GetWidth() >= width && client.GetHeight() >= height) return;
    // Neither side shrinks: a 640 x 480 client area asked for 300 x 600 becomes 640 x 600.
    wx->SetClientSize(std::max(client.GetWidth(), width), std::max(client.GetHeight(), height));
}

}  // namespace platform
