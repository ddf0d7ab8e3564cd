// The recent files as a list in memory, and the configuration that keeps it
// across runs as a list that lives until Reset.
#include <algorithm>

#include "platform/recent_files.h"
#include "tests/doubles/state.h"

namespace doubles {
namespace {

// Holds the recent files in one static Recent with two lists: kept stands for the stored
// configuration, shown for what the running program lists. AttachRecentFiles begins a run by
// copying kept to shown, and adding or forgetting a path changes shown and writes it back. Without
// an attachment those changes are ignored and the list reads as empty, while kept survives a
// detach for the next run.
struct Recent {
    std::vector<std::string> kept;  // the configuration
    std::vector<std::string> shown;
    int placeholder = 0;
    int count = 0;
    bool attached = false;
};

Recent& R() {
    static Recent recent;
    return recent;
}

}  // namespace

void ResetRecentFiles() { R() = Recent{}; }

std::vector<std::string>& KeptRecentFiles() { return R().kept; }
int RecentFilesPlaceholder() { return R().attached ? R().placeholder : 0; }
int RecentFilesCount() { return R().attached ? R().count : 0; }

void ChooseRecentFile(Window& frame, int index) {
    if (!R().attached || index < 0 || index >= static_cast<int>(R().shown.size())) return;
    if (frame.destroyed) return;
    if (const platform::Handler handler = frame.handler)
        handler(frame, platform::FilesToOpen{{R().shown[index]}});
}

}  // namespace doubles

namespace platform {

using doubles::R;

void AttachRecentFiles(Window&, int placeholderId, int count) {
    R().placeholder = placeholderId;
    R().count = count;
    R().attached = true;
    R().shown = R().kept;
    // Only shown is cut here; kept loses its entries beyond count when a path is next added or
    // forgotten.
    if (static_cast<int>(R().shown.size()) > count) R().shown.resize(count);
}

void AddRecentFile(const std::string& path) {
    if (!R().attached) return;
    auto& shown = R().shown;
    // Removed before it is inserted, so that a path opened again moves to the front instead of
    // appearing twice: a, b, c becomes b, a, c when b is added.
    shown.erase(std::remove(shown.begin(), shown.end(), path), shown.end());
    shown.insert(shown.begin(), path);
    if (static_cast<int>(shown.size()) > R().count) shown.resize(R().count);
    R().kept = shown;
}

void ForgetRecentFile(const std::string& path) {
    if (!R().attached) return;
    auto& shown = R().shown;
    shown.erase(std::remove(shown.begin(), shown.end(), path), shown.end());
    R().kept = shown;
}

std::vector<std::string> RecentFiles() {
    return R().attached ? R().shown : std::vector<std::string>{};
}

void DetachRecentFiles() { R().attached = false; }

}  // namespace platform
