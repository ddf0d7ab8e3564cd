// "Fichiers récents" through the toolkit's file history, kept by its file
// configuration, $XDG_CONFIG_HOME/kelvarion.conf.
#include <memory>

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/stdpaths.h>

#include "platform/recent_files.h"
#include "platform/wx/backend.h"

namespace platform {
namespace {

// Keeps one process-wide list of recently opened files, read from the configuration when a window
// attaches and written back after an addition, a removal or a detach. Attaching swaps a
// placeholder menu item for a submenu that the history fills, and choosing an entry there sends
// the window a FilesToOpen event. Adding, forgetting and listing find no history before the first
// attach or after a detach, and then change nothing or return an empty list.
struct Recent {
    std::unique_ptr<wxFileConfig> config;
    std::unique_ptr<wxFileHistory> history;
    // Owned by the menu it is inserted into; kept here only so that a detach can take it out of
    // the history.
    wxMenu* menu = nullptr;
};

Recent& State() {
    // Never deleted, so no static destructor touches toolkit objects at exit.
    static auto* recent = new Recent;
    return *recent;
}

constexpr long kStyle = wxCONFIG_USE_LOCAL_FILE;

// Read afresh on every attach, so that a new window sees what the last one kept.
std::unique_ptr<wxFileConfig> OpenConfiguration() {
    // Must come before the configuration is made, which works out its path at once. Keep() relies
    // on the same layout when it asks for the file's folder.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // A configuration that cannot be read or written costs the list, not a box.
    wxLogNull quiet;
    return std::make_unique<wxFileConfig>("kelvarion", wxEmptyString, wxEmptyString, wxEmptyString,
                                          kStyle);
}

void Keep() {
    Recent& recent = State();
    if (!recent.config || !recent.history) return;
    // Dropped first, so that no entry of an earlier, longer list outlasts the save.
    recent.config->DeleteGroup("/RecentFiles");
    recent.config->SetPath("/RecentFiles");
    recent.history->Save(*recent.config);
    recent.config->SetPath("/");
    wxLogNull quiet;
    // The toolkit writes the file but makes no folder for it.
    const wxFileName file = wxFileConfig::GetLocalFile("kelvarion", kStyle);
    wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    recent.config->Flush();
}

}  // namespace

void AttachRecentFiles(Window& frame, int placeholderId, int count) {
    auto* wxframe = dynamic_cast<wxFrame*>(Live(frame));
    wxMenuBar* bar = wxframe ? wxframe->GetMenuBar() : nullptr;
    wxMenu* parent = nullptr;
    wxMenuItem* placeholder = bar ? bar->FindItem(placeholderId, &parent) : nullptr;
    if (!placeholder || !parent) return;
    // Comes before the configuration is opened, so that the list of the earlier attach is on disk
    // when it is read again. The checks above come first, so a failed attach leaves the earlier
    // one in place.
    DetachRecentFiles();

    Recent& recent = State();
    recent.config = OpenConfiguration();
    recent.history = std::make_unique<wxFileHistory>(count);
    recent.config->SetPath("/RecentFiles");
    recent.history->Load(*recent.config);
    recent.config->SetPath("/");

    // The submenu takes the placeholder's place and label.
    std::size_t position = 0;
    parent->FindChildItem(placeholderId, &position);
    const wxString label = placeholder->GetItemLabel();
    // Position and label had to be read before this, which deletes the item.
    parent->Destroy(placeholder);
    recent.menu = new wxMenu;
    // The submenu keeps the placeholder's id, so a later attach to the same frame finds it and
    // replaces it in turn.
    parent->Insert(position, placeholderId, label, recent.menu);
    recent.history->UseMenu(recent.menu);
    recent.history->AddFilesToMenu();

    const int first = recent.history->GetBaseId();
    // Bound after the frame's general menu handler, so it is tried first; as it does not skip the
    // event, the choice does not also arrive as MenuChosen.
    wxframe->Bind(
        wxEVT_MENU,
        [wxframe, first](wxCommandEvent& event) {
            Recent& state = State();
            // Ids run from the base upwards: first + 2 is entry 2, the third in the list.
            const std::size_t index = static_cast<std::size_t>(event.GetId() - first);
            Window* window = RecordOf(wxframe);
            // The binding outlives a detach, so the history is looked up at each choice and may be
            // gone or shorter.
            if (!window || !state.history || index >= state.history->GetCount()) return;
            Tell(*window, FilesToOpen{{state.history->GetHistoryFile(index).utf8_string()}});
        },
        first, first + count - 1);
}

void AddRecentFile(const std::string& path) {
    Recent& recent = State();
    if (!recent.history) return;
    // Absolute, so that it opens again from wherever the program starts next.
    wxFileName name(wxString::FromUTF8(path));
    name.MakeAbsolute();
    // A path already listed moves to the front, and a full history drops its oldest.
    recent.history->AddFileToHistory(name.GetFullPath());
    Keep();
}

void ForgetRecentFile(const std::string& path) {
    Recent& recent = State();
    if (!recent.history) return;
    const wxFileName name(wxString::FromUTF8(path));
    for (std::size_t i = 0; i < recent.history->GetCount(); ++i) {
        // SameAs compares normalised paths, so a relative spelling still finds the absolute one
        // stored.
        if (wxFileName(recent.history->GetHistoryFile(i)).SameAs(name)) {
            recent.history->RemoveFileFromHistory(i);
            Keep();
            return;
        }
    }
}

std::vector<std::string> RecentFiles() {
    std::vector<std::string> files;
    const Recent& recent = State();
    if (!recent.history) return files;
    for (std::size_t i = 0; i < recent.history->GetCount(); ++i)
        files.push_back(recent.history->GetHistoryFile(i).utf8_string());
    return files;
}

void DetachRecentFiles() {
    Recent& recent = State();
    // Saved while the history and configuration still exist; after the resets there would be
    // nothing to write.
    Keep();
    if (recent.history && recent.menu) recent.history->RemoveMenu(recent.menu);
    recent.history.reset();
    recent.config.reset();
    recent.menu = nullptr;
}

}  // namespace platform
