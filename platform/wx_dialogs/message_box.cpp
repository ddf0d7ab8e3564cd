// Message boxes as wxWidgets' native message dialogs: the caption, one OK
// button and the icon of the style.
#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/message_box.h"
#include "platform/wx/wx_records.h"

namespace platform {

int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style) {
    if (!wxTheApp) return 0;
    long icon = wxICON_NONE;
    switch (style & 0xF0) {
    case MB_ICONERROR: icon = wxICON_ERROR; break;
    case MB_ICONEXCLAMATION: icon = wxICON_WARNING; break;
    case MB_ICONINFORMATION: icon = wxICON_INFORMATION; break;
    case MB_ICONQUESTION: icon = wxICON_QUESTION; break;
    default: break;
    }
    wxMessageDialog box(WxWindowOf(owner), wxString::FromUTF8(text ? text : ""),
                        caption ? wxString::FromUTF8(caption) : wxString("Erreur"), wxOK | icon);
    box.ShowModal();
    return 1;  // the one button, OK
}

}  // namespace platform
