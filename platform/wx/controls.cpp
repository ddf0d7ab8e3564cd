// Edit fields, push buttons, check boxes and choices; clicks go to the
// parent's handler.
#include <algorithm>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "platform/wx/backend.h"

namespace platform {
namespace {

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
        if (label && GTK_IS_LABEL(label))
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    }
}

// The controls were laid out for a smaller system font than GTK's: buttons
// and check boxes take their labels two points smaller, so that each fits.
void UseLabelFont(wxWindow* control) {
    wxFont font = control->GetFont();
    font.SetPointSize(std::max(7, font.GetPointSize() - 2));
    control->SetFont(font);
}

// Digits-only fields take no other character typed; a paste comes in whole,
// so that the program sees it and can refuse it rather than a changed number.
void KeepTypedDigitsOnly(wxTextCtrl* edit) {
    edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        const bool printable = c != WXK_NONE && c >= ' ' && c != WXK_DELETE;
        if (printable && !event.HasAnyModifiers() && (c < '0' || c > '9')) return;
        event.Skip();
    });
}

void TellParent(wxWindow* control) {
    Window* window = RecordOf(control);
    Window* parent = RecordOf(control->GetParent());
    if (window && parent) Tell(*parent, Clicked{*window});
}

wxPoint PositionOf(Rect rect) { return {rect.x, rect.y}; }
wxSize SizeOf(Rect rect) { return {std::max(0, rect.width), std::max(0, rect.height)}; }

Window* Finish(wxWindow* control, WindowKind kind, Rect rect) {
    if (kind != WindowKind::EditField) UseLabelFont(control);
    LetTakeGivenSize(control);
    // Again, now that the theme no longer widens it.
    control->SetSize(rect.x, rect.y, SizeOf(rect).GetWidth(), SizeOf(rect).GetHeight(),
                     wxSIZE_ALLOW_MINUS_ONE);
    return &Adopt(control, kind, nullptr);
}

}  // namespace

Window* CreateEditField(Window& parent, Rect rect, const char* text, bool digitsOnly) {
    if (!Live(parent)) return nullptr;
    auto* edit =
        new wxTextCtrl(parent.wx, wxID_ANY, wxString::FromUTF8(text ? text : ""), PositionOf(rect),
                       SizeOf(rect), wxBORDER_THEME | wxTE_RIGHT | wxTE_PROCESS_ENTER);
    if (digitsOnly) KeepTypedDigitsOnly(edit);
    edit->Bind(wxEVT_TEXT_ENTER, [edit](wxCommandEvent&) {
        Window* window = RecordOf(edit);
        Window* parent = RecordOf(edit->GetParent());
        if (window && parent) Tell(*parent, Entered{*window});
    });
    return Finish(edit, WindowKind::EditField, rect);
}

Window* CreateButton(Window& parent, Rect rect, const char* label) {
    if (!Live(parent)) return nullptr;
    auto* button = new wxButton(parent.wx, wxID_ANY, wxString::FromUTF8(label ? label : ""),
                                PositionOf(rect), SizeOf(rect));
    button->Bind(wxEVT_BUTTON, [button](wxCommandEvent&) { TellParent(button); });
    return Finish(button, WindowKind::Button, rect);
}

Window* CreateCheckBox(Window& parent, Rect rect, const char* label, bool checked) {
    if (!Live(parent)) return nullptr;
    auto* checkBox = new wxCheckBox(parent.wx, wxID_ANY, wxString::FromUTF8(label ? label : ""),
                                    PositionOf(rect), SizeOf(rect));
    checkBox->SetValue(checked);
    // The toolkit flips the mark on a click; only the program may.
    checkBox->Bind(wxEVT_CHECKBOX, [checkBox](wxCommandEvent&) {
        if (Window* window = RecordOf(checkBox)) checkBox->SetValue(window->checked);
        TellParent(checkBox);
    });
    Window* window = Finish(checkBox, WindowKind::CheckBox, rect);
    window->checked = checked;
    return window;
}

std::string FieldText(const Window& field) {
    if (!Live(field) || field.kind != WindowKind::EditField) return {};
    return static_cast<const wxTextCtrl*>(field.wx)->GetValue().utf8_string();
}

void SetFieldText(Window& field, const char* text) {
    if (!Live(field) || field.kind != WindowKind::EditField) return;
    static_cast<wxTextCtrl*>(field.wx)->ChangeValue(wxString::FromUTF8(text ? text : ""));
}

bool IsChecked(const Window& checkBox) {
    return checkBox.kind == WindowKind::CheckBox && checkBox.checked;
}

void SetChecked(Window& checkBox, bool checked) {
    if (!Live(checkBox) || checkBox.kind != WindowKind::CheckBox) return;
    checkBox.checked = checked;
    static_cast<wxCheckBox*>(checkBox.wx)->SetValue(checked);
}

Window* CreateChoice(Window& parent, Rect rect, const char* const* labels, int selected) {
    if (!Live(parent)) return nullptr;
    wxArrayString items;
    for (const char* const* label = labels; label && *label; ++label)
        items.Add(wxString::FromUTF8(*label));
    auto* choice = new wxChoice(parent.wx, wxID_ANY, PositionOf(rect), SizeOf(rect), items);
    if (selected >= 0 && static_cast<std::size_t>(selected) < items.size())
        choice->SetSelection(selected);
    return Finish(choice, WindowKind::Choice, rect);
}

int ChoiceIndex(const Window& choice) {
    if (!Live(choice) || choice.kind != WindowKind::Choice) return 0;
    return std::max(0, static_cast<const wxChoice*>(choice.wx)->GetSelection());
}

void SetChoiceIndex(Window& choice, int index) {
    if (!Live(choice) || choice.kind != WindowKind::Choice) return;
    auto* shown = static_cast<wxChoice*>(choice.wx);
    if (index >= 0 && static_cast<unsigned>(index) < shown->GetCount()) shown->SetSelection(index);
}

}  // namespace platform
