// The Open and Save dialogs as wxWidgets' native file dialogs, on the
// program's persistent records.
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "platform/file_dialogs.h"
#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// GTK matches file patterns by case: "*.jpg" must also show a camera's
// "IMG_0001.JPG".
std::string Caseless(const char* patterns) {
    std::string out;
    for (const char* p = patterns; *p; ++p) {
        const char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += '[';
            out += static_cast<char>(c | 0x20);
            out += static_cast<char>(c & ~0x20);
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// "desc\0pat1;pat2\0...\0\0" to "desc|pat1;pat2|...".
wxString WildcardOf(const char* filter, int& count) {
    wxString wildcard;
    count = 0;
    for (const char* p = filter; p && *p;) {
        const char* description = p;
        p += std::strlen(p) + 1;
        if (!*p) break;
        const char* patterns = p;
        p += std::strlen(p) + 1;
        if (count++) wildcard += '|';
        wildcard += wxString::FromUTF8(description) + '|' +
                    wxString::FromUTF8(Caseless(patterns).c_str());
    }
    return wildcard;
}

int RunFileDialog(FileDialogRecord& record, bool save) {
    if (!wxTheApp || !record.lpstrFile) return 0;
    int filterCount = 0;
    const wxString wildcard = WildcardOf(record.lpstrFilter, filterCount);
    const wxFileName initial(wxString::FromUTF8(record.lpstrFile->c_str()));
    const wxString directory = record.lpstrInitialDir && *record.lpstrInitialDir
                                   ? wxString::FromUTF8(record.lpstrInitialDir)
                                   : initial.GetPath();
    long style = save ? wxFD_SAVE : wxFD_OPEN;
    if (save && (record.Flags & OFN_OVERWRITEPROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    // Without a title of the program's, the dialog's own, in the program's language.
    const wxString title = wxString::FromUTF8(record.lpstrTitle ? record.lpstrTitle
                                              : save             ? "Enregistrer sous"
                                                                 : "Ouvrir");
    wxFileDialog dialog(WxWindowOf(record.hwndOwner), title, directory, initial.GetFullName(),
                        wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard,
                        style);
    int index = record.nFilterIndex > 0 ? static_cast<int>(record.nFilterIndex) - 1 : 0;
    if (index >= filterCount) index = 0;
    dialog.SetFilterIndex(index);
    if (dialog.ShowModal() != wxID_OK) return 0;

    wxFileName chosen(dialog.GetPath());
    if (record.lpstrDefExt && *record.lpstrDefExt && !chosen.HasExt()) {
        chosen.SetExt(wxString::FromUTF8(record.lpstrDefExt));
    }
    *record.lpstrFile = chosen.GetFullPath().utf8_string();
    if (record.lpstrFileTitle) *record.lpstrFileTitle = chosen.GetFullName().utf8_string();
    record.nFilterIndex = static_cast<std::uint32_t>(dialog.GetFilterIndex() + 1);
    return 1;
}

}  // namespace

int GetOpenFileName(FileDialogRecord& record) { return RunFileDialog(record, false); }
int GetSaveFileName(FileDialogRecord& record) { return RunFileDialog(record, true); }

}  // namespace platform
