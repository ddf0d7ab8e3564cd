// The standard controls: "EDIT" fields and "button" push buttons and check
// boxes, with their text and marks. Clicks reach the parent's procedure as
// WM_COMMAND (id | BN_CLICKED << 16, the control in lParam).
#include <algorithm>
#include <cctype>
#include <cstring>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "platform/wx/wx_records.h"

namespace platform {
namespace {

bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// GTK's themes give entries and buttons a minimum height above the program's
// 15- and 24-pixel controls; let them take the size they are given.
void LetTakeGivenSize(wxWindow* control) {
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css,
            "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }"
            "button { min-height: 0; padding-top: 0; padding-bottom: 0; }"
            "checkbutton { padding-left: 0; padding-right: 0; }"
            "checkbutton check { margin-left: 0; margin-right: 4px; }",
            -1, nullptr);
        return css;
    }();
    GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
    if (!widget) return;
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // A check box label wider than its control is cut short rather than
    // refused (GTK would warn on every allocation).
    if (GTK_IS_CHECK_BUTTON(widget)) {
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
        if (label && GTK_IS_LABEL(label)) gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    }
}

void NotifyParent(WindowRecord* control) {
    if (!control->window) return;
    const WParam wParam = static_cast<WParam>((control->id & 0xFFFF) | BN_CLICKED << 16);
    SendMessage(control->parent, WM_COMMAND, wParam, reinterpret_cast<LParam>(control));
}

// Whatever reaches a digits-only field, typed or pasted, keeps its digits only.
void KeepDigitsOnly(wxTextCtrl* edit) {
    edit->Bind(wxEVT_TEXT, [edit](wxCommandEvent& event) {
        const wxString value = edit->GetValue();
        wxString digits;
        long insertion = edit->GetInsertionPoint();
        for (std::size_t i = 0; i < value.length(); ++i) {
            const wxUniChar c = value[i];
            if (c >= '0' && c <= '9') {
                digits += c;
            } else if (static_cast<long>(i) < insertion) {
                --insertion;
            }
        }
        if (digits != value) {
            edit->ChangeValue(digits);
            edit->SetInsertionPoint(std::max(0L, insertion));
        }
        event.Skip();
    });
}

// The controls were laid out for a smaller system font than GTK's: buttons
// and check boxes take their labels two points smaller, so that each fits.
void UseLabelFont(wxWindow* control) {
    wxFont font = control->GetFont();
    font.SetPointSize(std::max(7, font.GetPointSize() - 2));
    control->SetFont(font);
}

}  // namespace

WindowHandle CreateControl(const char* className, const char* text, std::uint32_t style, int x,
                           int y, int width, int height, WindowHandle parent, int id) {
    WindowKind kind;
    if (SameName(className, "EDIT")) {
        kind = WindowKind::Edit;
    } else if (SameName(className, "button")) {
        kind = (style & 0x0F) == BS_CHECKBOX ? WindowKind::CheckBox : WindowKind::Button;
    } else {
        return nullptr;
    }
    WindowRecord* parentRecord = LiveRecord(parent);
    if (!parentRecord) return nullptr;

    WindowRecord& record = NewWindowRecord(kind, parent, id);
    record.className = className;
    record.wantVisible = (style & WS_VISIBLE) != 0;
    const wxString label = wxString::FromUTF8(text ? text : "");
    const wxPoint position(x, y);
    const wxSize size(std::max(0, width), std::max(0, height));
    wxWindow* parentWindow = parentRecord->window;
    WindowRecord* r = &record;
    wxWindow* control = nullptr;
    switch (kind) {
    case WindowKind::Edit: {
        auto* edit = new wxTextCtrl;
        if (!record.wantVisible) edit->Hide();
        long wxStyle = wxBORDER_NONE;
        if (style & ES_RIGHT) wxStyle |= wxTE_RIGHT;
        edit->Create(parentWindow, wxID_ANY, label, position, size, wxStyle);
        if (style & ES_NUMBER) KeepDigitsOnly(edit);
        control = edit;
        break;
    }
    case WindowKind::Button: {
        auto* button = new wxButton;
        if (!record.wantVisible) button->Hide();
        button->Create(parentWindow, wxID_ANY, label, position, size);
        button->Bind(wxEVT_BUTTON, [r](wxCommandEvent&) { NotifyParent(r); });
        control = button;
        break;
    }
    default: {
        auto* checkBox = new wxCheckBox;
        if (!record.wantVisible) checkBox->Hide();
        checkBox->Create(parentWindow, wxID_ANY, label, position, size);
        // The toolkit flips the mark on a click; only the program may.
        checkBox->Bind(wxEVT_CHECKBOX, [r, checkBox](wxCommandEvent&) {
            checkBox->SetValue(r->checked != 0);
            NotifyParent(r);
        });
        control = checkBox;
        break;
    }
    }
    if (kind != WindowKind::Edit) UseLabelFont(control);
    LetTakeGivenSize(control);
    control->SetSize(x, y, size.GetWidth(), size.GetHeight(), wxSIZE_ALLOW_MINUS_ONE);
    TrackWxWindow(record, control);
    record.created = true;
    ApplySiblingStacking(parent);
    return &record;
}

int GetWindowText(WindowHandle window, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    buffer[0] = '\0';
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    std::string text;
    switch (record->kind) {
    case WindowKind::Frame:
        text = static_cast<wxFrame*>(record->window)->GetTitle().utf8_string();
        break;
    case WindowKind::Edit:
        text = static_cast<wxTextCtrl*>(record->window)->GetValue().utf8_string();
        break;
    case WindowKind::Button:
    case WindowKind::CheckBox: text = record->window->GetLabel().utf8_string(); break;
    case WindowKind::Child: text = record->text; break;
    }
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    // Never cut a character in two.
    while (count > 0 && count < text.size() && (text[count] & 0xC0) == 0x80) --count;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int SetWindowText(WindowHandle window, const char* text) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return 0;
    const wxString value = wxString::FromUTF8(text ? text : "");
    switch (record->kind) {
    case WindowKind::Frame: static_cast<wxFrame*>(record->window)->SetTitle(value); break;
    case WindowKind::Edit: static_cast<wxTextCtrl*>(record->window)->ChangeValue(value); break;
    case WindowKind::Button:
    case WindowKind::CheckBox: record->window->SetLabel(value); break;
    case WindowKind::Child: record->text = text ? text : ""; break;
    }
    return 1;
}

int GetCheck(WindowHandle checkBox) {
    WindowRecord* record = LiveRecord(checkBox);
    return record && record->kind == WindowKind::CheckBox ? record->checked : 0;
}

void SetCheck(WindowHandle checkBox, int checked) {
    WindowRecord* record = LiveRecord(checkBox);
    if (!record || record->kind != WindowKind::CheckBox) return;
    record->checked = checked ? 1 : 0;
    static_cast<wxCheckBox*>(record->window)->SetValue(record->checked != 0);
}

}  // namespace platform
