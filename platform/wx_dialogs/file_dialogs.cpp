// The Open and Save dialogs as wxWidgets' native file dialogs.
#include <string>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "platform/file_dialogs.h"
#include "platform/translation.h"
#include "platform/wx/wx_window.h"

namespace platform {
namespace {

// GTK matches file patterns by case: "*.jpg" must also show a camera's
// "IMG_0001.JPG".
std::string Caseless(const char* patterns) {
    // Letters become two-character sets and the rest is copied as it is, so "*.jpg" comes out as
    // "*.[jJ][pP][gG]" and a list's separators survive.
    std::string out;
    for (const char* p = patterns; *p; ++p) {
        const char c = *p;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += '[';
            // In ASCII, bit 0x20 is all that separates the two cases: set, it gives 'j'; cleared,
            // 'J'.
            out += static_cast<char>(c | 0x20);
            out += static_cast<char>(c & ~0x20);
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// Joins the filters as wx wants them, "description|patterns|description|patterns", in their own
// order, so that the dialog's filter index is also an index into filters.
wxString WildcardOf(const FileFilter* filters, int filterCount) {
    wxString wildcard;
    for (int i = 0; i < filterCount; ++i) {
        if (i) wildcard += '|';
        wildcard += wxString::FromUTF8(filters[i].description ? filters[i].description : "") + '|' +
                    wxString::FromUTF8(Caseless(filters[i].patterns ? filters[i].patterns : "*"));
    }
    return wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard;
}

}  // namespace

bool RunFileDialog(FileDialogKind kind, const FileFilter* filters, int filterCount,
                   FileDialogState& state) {
    if (!wxTheApp) return false;
    // With a count of 0, neither WildcardOf nor the index check below reads a null array.
    if (!filters) filterCount = 0;
    // Lifts a busy cursor for as long as this object lives, which covers the modal loop.
    wxBusyCursorSuspender ordinaryCursor;
    const bool save = kind == FileDialogKind::Save;
    const wxFileName initial(wxString::FromUTF8(state.path));
    wxFileDialog dialog(ProgramFrame(),
                        wxString::FromUTF8(save ? _("Enregistrer sous") : _("Ouvrir")),
                        initial.GetPath(), initial.GetFullName(), WildcardOf(filters, filterCount),
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN);
    // An index outside the list falls back to the first filter: 5 with three filters selects 0.
    dialog.SetFilterIndex(
        state.filterIndex >= 0 && state.filterIndex < filterCount ? state.filterIndex : 0);
    // Cancelling leaves state as the caller passed it.
    if (dialog.ShowModal() != wxID_OK) return false;
    state.path = dialog.GetPath().utf8_string();
    state.filterIndex = dialog.GetFilterIndex();
    return true;
}

}  // namespace platform
