/*
 * Puts the idle texts into the main window's status bar, and does nothing while there is no main
 * window. The terrain's summary is kept in the shell beside the build number of its mesh and
 * worded again when that number differs; the text for a written file is made afresh at each call.
 */
#include "shell/status_line.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/status_bar.h"
#include "shell/status_texts.h"

void ShowTerrainSummary(Shell& shell) {
    if (!shell.mainWindow) return;
    const TerrainDocument& document = shell.document;
    if (document.terrainLoaded != 1) {
        platform::SetStatusText(*shell.mainWindow, "");
        return;
    }
    if (shell.summaryBuild != document.mesh.build || shell.summary.empty()) {
        shell.summary = TerrainSummary(document);
        shell.summaryBuild = document.mesh.build;
    }
    platform::SetStatusText(*shell.mainWindow, shell.summary.c_str());
}

void ShowWritten(Shell& shell, const std::string& path, const std::string& more) {
    if (!shell.mainWindow) return;
    std::error_code error;
    // A device or a pipe written in place has no size to tell.
    const bool regular = std::filesystem::is_regular_file(path, error);
    const std::uintmax_t bytes = regular ? std::filesystem::file_size(path, error) : 0;
    // A failing file_size sets error and returns the largest uintmax_t, so error is tested again
    // before the number is believed.
    const std::optional<std::uintmax_t> known =
        regular && !error ? std::optional<std::uintmax_t>(bytes) : std::nullopt;
    const std::string text = WrittenText(path, known) + (more.empty() ? "" : " · " + more);
    platform::SetStatusText(*shell.mainWindow, text.c_str());
}
