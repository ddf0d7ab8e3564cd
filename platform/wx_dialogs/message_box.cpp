// Message boxes and the yes/no question as wxWidgets' native message dialogs.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "platform/message_box.h"
#include "platform/translation.h"
#include "platform/wx/wx_window.h"

namespace platform {

void ShowMessage(const char* text, const char* caption, BoxIcon icon) {
    // Without a wx application there is nothing to show a box with, so the message is dropped.
    if (!wxTheApp) return;
    long style = wxOK;
    switch (icon) {
        case BoxIcon::None: style |= wxICON_NONE; break;
        case BoxIcon::Error: style |= wxICON_ERROR; break;
        case BoxIcon::Warning: style |= wxICON_WARNING; break;
        case BoxIcon::Information: style |= wxICON_INFORMATION; break;
    }
    // Must be alive while ShowModal runs: it gives back the ordinary cursor during the box, and
    // the busy one returns when it goes.
    wxBusyCursorSuspender ordinaryCursor;
    // No parent: wx makes the box modal to the active frame itself.
    wxMessageDialog box(nullptr, wxString::FromUTF8(text ? text : ""),
                        wxString::FromUTF8(caption ? caption : _("Erreur")), style);
    box.ShowModal();
}

bool AskYesNo(const char* text, const char* caption) {
    // With no application to ask through, the answer is the same as No.
    if (!wxTheApp) return false;
    wxBusyCursorSuspender ordinaryCursor;
    // No is the default: the question is whether to replace a file.
    wxMessageDialog box(nullptr, wxString::FromUTF8(text ? text : ""),
                        wxString::FromUTF8(caption ? caption : ""),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Only the Yes button counts as consent; any other way out of the box gives false.
    return box.ShowModal() == wxID_YES;
}

void ShowLongText(const char* text, const char* caption) {
    if (!wxTheApp) return;
    wxBusyCursorSuspender ordinaryCursor;
    wxDialog dialog(ProgramFrame(), wxID_ANY, wxString::FromUTF8(caption ? caption : ""),
                    wxDefaultPosition, wxSize(600, 520), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The sizer and the controls are made with new but never deleted here: SetSizer hands the
    // sizer to the dialog, and the dialog destroys its child windows with itself.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* page =
        new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(text ? text : ""), wxDefaultPosition,
                       wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // Proportion 1 gives the text all the spare height when the dialog is resized; the button row,
    // at 0, keeps its own.
    sizer->Add(page, 1, wxEXPAND | wxALL, 8);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
               8);
    dialog.SetSizer(sizer);
    dialog.SetSize(wxSize(600, 520));
    dialog.CentreOnParent();
    // Focus starts on the OK button rather than in the text, so the keyboard can close the box
    // straight away.
    if (wxWindow* ok = dialog.FindWindow(wxID_OK)) ok->SetFocus();
    dialog.ShowModal();
}

}  // namespace platform
