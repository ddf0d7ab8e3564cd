#include "shell/work_status.h"

#include "export/export_formats.h"
#include "platform/status_bar.h"
#include "resources/menu_resource.h"
#include "shell/status_line.h"

namespace {

// What would take the document from under the work, or start more of it.
// The fields and check boxes keep answering, and the keyboard's focus with
// them: what they hold is only read by "Mise à jour", greyed meanwhile.
void EnableConflicting(Shell& shell, bool enabled) {
    if (platform::Window* frame = shell.mainWindow) {
        for (int id : {ID_FILE_NEW, ID_FILE_OPEN_IMAGE, ID_FILE_DRAPE, ID_FILE_RECENT})
            platform::EnableMenuItem(*frame, id, enabled);
        for (const ExportFormatInfo& format : ExportFormats())
            platform::EnableMenuItem(*frame, format.commandId, enabled);
    }
    if (platform::Window* update = shell.panel.updateButton)
        platform::EnableControl(*update, enabled);
}

}  // namespace

void ShowWorkBegun(Shell& shell, const std::string& phase) {
    EnableConflicting(shell, false);
    ShowWorkProgress(shell, phase, 0.0);
}

void ShowWorkProgress(Shell& shell, const std::string& phase, double fraction) {
    if (!shell.mainWindow) return;
    platform::SetStatusText(*shell.mainWindow, phase.c_str());
    platform::ShowStatusProgress(*shell.mainWindow, fraction);
}

void ShowWorkEnded(Shell& shell) {
    EnableConflicting(shell, true);
    if (shell.mainWindow) platform::ShowStatusProgress(*shell.mainWindow, -1.0);
    ShowTerrainSummary(shell);
}
