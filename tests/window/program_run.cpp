#include "tests/window/program_run.h"

#include <wx/app.h>
#include <wx/timer.h>

#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "terrain/face_normals.h"
#include "tests/doubles/answers.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

// What the process would give back at its end, so that the next run starts
// as a fresh process does.
void ForgetProgram() {
    EmptyDocument();
    FreeFaceNormals(document.mesh);
    document = TerrainDocument{};
    DestroyGlView();
    if (mainWindow) DestroyWindow(*mainWindow);
    mainWindow = previewPanel = settingsPanel = nullptr;
    heightEdit = divisionsXEdit = divisionsZEdit = nullptr;
    updateButton = quadsCheckBox = rotationButton = gridCheckBox = nullptr;
    commandInProgress = 0;
    imageDialog = FileDialogState{};
    exportDialog = FileDialogState{};
    PumpFor(20);
}

}  // namespace

int RunProgramWith(const std::function<void()>& script, const char* fileToOpen) {
    doubles::ResetAnswers();
    document = TerrainDocument{};
    wxTheApp->CallAfter([script] { script(); });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) { Quit(99); });
    watchdog.StartOnce(30000);
    const int exitCode = RunProgram(fileToOpen);
    watchdog.Stop();
    ForgetProgram();
    return exitCode;
}
