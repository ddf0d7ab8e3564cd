/*
 * Runs the program in this process, each time on a new Shell record. The script is queued before
 * the loop starts, so it acts from inside it, and a timer ends a run that lasts 30 seconds.
 * Afterwards the document and windows are given up, but the record stays readable until the next
 * run replaces it.
 */
#include "tests/window/program_run.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <optional>

#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "tests/doubles/answers.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

std::optional<Shell>& Program() {
    static std::optional<Shell> program{std::in_place};
    return program;
}

// What the process would give back at its end, so that the next run starts
// as a fresh process does.
void ForgetProgram() {
    // The document and the view go before the main window, while the record still points to it.
    EmptyDocument(TheShell().document);
    DestroyGlView();
    if (TheShell().mainWindow) DestroyWindow(*TheShell().mainWindow);
    TheShell().mainWindow = TheShell().previewPanel = nullptr;
    TheShell().panel = SettingsPanel{};
    PumpFor(20);
}

}  // namespace

Shell& TheShell() { return *Program(); }

int RunProgramWith(const std::function<void()>& script, const char* fileToOpen) {
    doubles::ResetAnswers();
    Program().emplace();
    wxTheApp->CallAfter([script] { script(); });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) { Quit(99); });
    watchdog.StartOnce(30000);
    const int exitCode = RunProgram(TheShell(), fileToOpen);
    watchdog.Stop();
    ForgetProgram();
    return exitCode;
}
