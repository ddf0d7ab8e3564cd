// The frame's wxStatusBar: the text in its first field, a wxGauge and the
// "Annuler" button in the two after it, shown only while work runs.
#include "platform/status_bar.h"

#include <algorithm>
#include <cmath>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "platform/translation.h"
#include "platform/wx/backend.h"

namespace platform {
namespace {

constexpr int kGaugeRange = 1000;
constexpr int kGaugeWidth = 160;
constexpr int kButtonWidth = 100;

wxFrame* FrameOf(const Window& frame) {
    return frame.kind == WindowKind::Frame ? dynamic_cast<wxFrame*>(Live(frame)) : nullptr;
}

wxGauge* GaugeOf(wxStatusBar& bar) { return dynamic_cast<wxGauge*>(bar.FindWindow("progress")); }

wxButton* CancelOf(wxStatusBar& bar) { return dynamic_cast<wxButton*>(bar.FindWindow("cancel")); }

void PlaceInField(wxStatusBar& bar, wxWindow* child, int field) {
    wxRect rect;
    // A field of no width, while no work runs, comes out narrower than
    // nothing, which GTK refuses with a warning on the terminal.
    if (!child || !bar.GetFieldRect(field, rect) || rect.width <= 0 || rect.height <= 0) return;
    // Centred across the field at its own height: GTK draws a thin gauge at
    // the bottom of whatever height it is given.
    const int height = std::min(rect.height, child->GetBestSize().GetHeight());
    rect.y += (rect.height - height) / 2;
    rect.height = height;
    child->SetSize(rect);
}

void TellCancel(wxFrame* wx, int cancelId) {
    if (Window* window = RecordOf(wx)) Tell(*window, MenuChosen{cancelId});
}

}  // namespace

bool CreateStatusBar(Window& frame, int cancelId) {
    wxFrame* wx = FrameOf(frame);
    if (!wx || wx->GetStatusBar()) return false;
    const wxSize client = wx->GetClientSize();
    wxStatusBar* bar = wx->CreateStatusBar(3);
    if (!bar) return false;
    const int widths[] = {-1, 0, 0};
    bar->SetStatusWidths(3, widths);
    auto* gauge = new wxGauge(bar, wxID_ANY, kGaugeRange, wxDefaultPosition, wxDefaultSize,
                              wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "progress");
    auto* cancel = new wxButton(bar, wxID_ANY, wxString::FromUTF8(_("Annuler")), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "cancel");
    gauge->Hide();
    cancel->Hide();
    cancel->Bind(wxEVT_BUTTON, [wx, cancelId](wxCommandEvent&) { TellCancel(wx, cancelId); });
    bar->Bind(wxEVT_SIZE, [bar](wxSizeEvent& event) {
        PlaceInField(*bar, GaugeOf(*bar), 1);
        PlaceInField(*bar, CancelOf(*bar), 2);
        event.Skip();
    });
    // Escape wherever the focus is in the frame; a dialog takes its own.
    wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, cancelId);
    wx->SetAcceleratorTable(wxAcceleratorTable(1, &escape));
    wx->SetClientSize(client);
    return true;
}

void SetStatusText(Window& frame, const char* text) {
    wxFrame* wx = FrameOf(frame);
    if (wx && wx->GetStatusBar()) wx->SetStatusText(wxString::FromUTF8(text ? text : ""), 0);
}

void ShowStatusProgress(Window& frame, double fraction) {
    wxFrame* wx = FrameOf(frame);
    wxStatusBar* bar = wx ? wx->GetStatusBar() : nullptr;
    if (!bar) return;
    wxGauge* gauge = GaugeOf(*bar);
    wxButton* cancel = CancelOf(*bar);
    const bool shown = fraction >= 0.0;
    if (gauge && shown)
        gauge->SetValue(static_cast<int>(std::lround(std::min(fraction, 1.0) * kGaugeRange)));
    if (gauge && gauge->IsShown() == shown && cancel && cancel->IsShown() == shown) return;
    const int widths[] = {-1, shown ? kGaugeWidth : 0, shown ? kButtonWidth : 0};
    bar->SetStatusWidths(3, widths);
    if (gauge) gauge->Show(shown);
    if (cancel) cancel->Show(shown);
    PlaceInField(*bar, gauge, 1);
    PlaceInField(*bar, cancel, 2);
}

void EnableMenuItem(Window& frame, int id, bool enabled) {
    wxFrame* wx = FrameOf(frame);
    wxMenuBar* menus = wx ? wx->GetMenuBar() : nullptr;
    if (menus && menus->FindItem(id)) menus->Enable(id, enabled);
}

void EnableControl(Window& control, bool enabled) {
    if (wxWindow* wx = Live(control)) wx->Enable(enabled);
}

}  // namespace platform
