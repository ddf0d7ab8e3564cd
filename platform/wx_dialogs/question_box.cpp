// The yes/no question as wxWidgets' native message dialog.
#include <wx/app.h>
#include <wx/msgdlg.h>

#include "platform/message_box.h"
#include "platform/wx/wx_records.h"

namespace platform {

int AskYesNo(WindowHandle owner, const char* text, const char* caption) {
    if (!wxTheApp) return 0;
    // No is the default: the question is whether to replace a file.
    wxMessageDialog box(WxWindowOf(owner), wxString::FromUTF8(text ? text : ""),
                        wxString::FromUTF8(caption ? caption : ""),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return box.ShowModal() == wxID_YES ? 1 : 0;
}

}  // namespace platform
