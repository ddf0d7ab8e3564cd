// The mouse and the view's keys over a GL surface, and the menu's marks and
// shown keys.
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/menu.h>

#include "platform/wx/backend.h"

namespace platform {
namespace {

// Turns the toolkit's mouse, wheel and key events into the program's own and sends them to the
// window whose record is found when the event arrives. A press captures the mouse and the release
// of the last held button frees it, so a drag goes on outside the window. A GL canvas gets the
// mouse bindings plus wheel and keys, a pane without one the mouse alone. The menu helpers at the
// end only change marks and labels.
bool ButtonOf(const wxMouseEvent& event, MouseButton& button) {
    switch (event.GetButton()) {
        case wxMOUSE_BTN_LEFT: button = MouseButton::Left; return true;
        case wxMOUSE_BTN_MIDDLE: button = MouseButton::Middle; return true;
        case wxMOUSE_BTN_RIGHT: button = MouseButton::Right; return true;
        default: return false;
    }
}

bool AnyHeld(const wxMouseState& state) {
    return state.LeftIsDown() || state.MiddleIsDown() || state.RightIsDown();
}

}  // namespace

// Events are caught on target but told to the record of wx, with positions relative to target.
// With focus set, a press also takes the keyboard focus.
void BindMouseInput(wxWindow& wx, wxWindow& target, bool focus) {
    auto tell = [owner = &wx](const Event& event) {
        if (Window* window = RecordOf(owner)) Tell(*window, event);
    };
    auto press = [tell, &target, focus](wxMouseEvent& event) {
        MouseButton button;
        if (!ButtonOf(event, button)) return;
        if (focus) target.SetFocus();
        // Captures nest, so a second button pressed during a drag must not take another that one
        // release would leave behind.
        if (!target.HasCapture()) target.CaptureMouse();
        tell(MousePressed{button, event.GetX(), event.GetY()});
    };
    auto release = [tell, &target](wxMouseEvent& event) {
        MouseButton button;
        if (!ButtonOf(event, button)) return;
        // With left and right both down, letting go of left keeps the capture, since right is
        // still held.
        if (target.HasCapture() && !AnyHeld(event)) target.ReleaseMouse();
        tell(MouseReleased{button, event.GetX(), event.GetY()});
    };
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN})
        target.Bind(type, press);
    for (auto type : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP})
        target.Bind(type, release);
    target.Bind(wxEVT_MOTION, [tell](wxMouseEvent& event) {
        if (AnyHeld(event)) tell(MouseMoved{event.GetX(), event.GetY()});
    });
    // The second press of a double click comes as this event instead of a left down, so it is told
    // as DoubleClicked and not as MousePressed.
    target.Bind(wxEVT_LEFT_DCLICK, [tell](wxMouseEvent& event) {
        tell(DoubleClicked{event.GetX(), event.GetY()});
    });
    // The held buttons are let go of when another window takes the mouse.
    target.Bind(wxEVT_MOUSE_CAPTURE_LOST, [tell](wxMouseCaptureLostEvent&) {
        // The event does not say which buttons were down, so all three are released, even ones
        // never pressed. The position 0, 0 is only a filler.
        for (MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right})
            tell(MouseReleased{button, 0, 0});
    });
}

void BindViewInput(wxWindow& wx, wxGLCanvas& canvas) {
    auto tell = [owner = &wx](const Event& event) {
        if (Window* window = RecordOf(owner)) Tell(*window, event);
    };
    BindMouseInput(wx, canvas, true);
    canvas.Bind(wxEVT_MOUSEWHEEL, [tell](wxMouseEvent& event) {
        // A zero delta would divide by zero below. A rotation of 120 with a delta of 120 tells
        // 1.0, and a finer step of 60 tells 0.5.
        if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) return;
        tell(WheelTurned{static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta()});
    });
    canvas.Bind(wxEVT_KEY_DOWN, [tell](wxKeyEvent& event) {
        // Shift is not tested, so Shift+F counts as F.
        const bool plain = !event.ControlDown() && !event.AltDown() && !event.MetaDown();
        if (plain && event.GetKeyCode() == WXK_HOME) {
            tell(KeyPressed{Key::Home});
        } else if (plain && event.GetKeyCode() == 'F') {
            tell(KeyPressed{Key::F});
        } else {
            // Other keys must be skipped, or the toolkit would make no character events from them.
            event.Skip();
        }
    });
}

void TellMouse(Window& pane) {
    if (wxWindow* wx = Live(pane); wx && !pane.canvas) BindMouseInput(*wx, *wx, false);
}

void ShowKeyBeside(wxMenuItem& item, const char* key) {
    // The item must already be in a menu, since this works on its GTK widget.
    GtkWidget* widget = item.GetMenuItem();
    GtkWidget* label = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!label || !GTK_IS_ACCEL_LABEL(label)) return;
    const guint keyval = gdk_keyval_to_lower(gdk_keyval_from_name(key));
    if (keyval != GDK_KEY_VoidSymbol) {
        // Changes only what the label shows; no accelerator is registered, and the canvas's key
        // handler does the work.
        gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyval, GdkModifierType(0));
    }
}

void CheckMenuItem(Window& frame, int id) {
    auto* top = dynamic_cast<wxFrame*>(Live(frame));
    wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
    // Checking an id the bar does not have would raise a toolkit assertion. Checking a radio item
    // also unchecks the others of its group.
    if (bar && bar->FindItem(id)) bar->Check(id, true);
}

}  // namespace platform
