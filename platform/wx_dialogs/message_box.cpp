// Message boxes and the yes/no question as wxWidgets' native message dialogs.
#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/message_box.h"

namespace platform {

void ShowMessage(const char* text, const char* caption, BoxIcon icon) {
    if (!wxTheApp) return;
    long style = wxOK;
    switch (icon) {
        case BoxIcon::None: style |= wxICON_NONE; break;
        case BoxIcon::Error: style |= wxICON_ERROR; break;
        case BoxIcon::Warning: style |= wxICON_WARNING; break;
        case BoxIcon::Information: style |= wxICON_INFORMATION; break;
    }
    // No parent: wx makes the box modal to the active frame itself.
    wxMessageDialog box(nullptr, wxString::FromUTF8(text ? text : ""),
                        caption ? wxString::FromUTF8(caption) : wxString("Erreur"), style);
    box.ShowModal();
}

bool AskYesNo(const char* text, const char* caption) {
    if (!wxTheApp) return false;
    // No is the default: the question is whether to replace a file.
    wxMessageDialog box(nullptr, wxString::FromUTF8(text ? text : ""),
                        wxString::FromUTF8(caption ? caption : ""),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return box.ShowModal() == wxID_YES;
}

}  // namespace platform
