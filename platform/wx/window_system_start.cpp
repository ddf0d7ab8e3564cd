// Starting wxWidgets, the message loop and quitting, and what the screen
// tells: its resolution and the program's module handle.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/wx/wx_records.h"

namespace platform {
namespace {

class KelvarionApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

bool started = false;
bool quitPosted = false;
int quitCode = 0;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A failed toolkit check must not open a modal box nobody answers.
void AssertToStandardError(const wxString& file, int line, const wxString& function,
                           const wxString& condition, const wxString& message) {
    std::fprintf(stderr, "wx assertion %s failed in %s (%s:%d): %s\n",
                 static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(function.utf8_str()),
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(message.utf8_str()));
}

void EndWindowSystem() {
    if (!started) return;
    started = false;
    wxEntryCleanup();
}

int DotsPerInch() {
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

}  // namespace

int InitWindowSystem(int& argc, char** argv) {
    if (started) return 1;
    if (!HasDisplay()) return 0;
    // The GL view speaks GLX and draws outside paint events: X11 only.
    gdk_set_allowed_backends("x11");
    // The program takes nothing from its command line; keep GTK from reading it.
    static char programName[] = "kelvarion";
    static char* toolkitArgv[] = {argc > 0 && argv && argv[0] ? argv[0] : programName, nullptr};
    int toolkitArgc = 1;
    wxApp::SetInstance(new KelvarionApp);
    if (!wxEntryStart(toolkitArgc, toolkitArgv)) return 0;
    wxSetAssertHandler(AssertToStandardError);
    // Windows go when the program destroys them, and the loop ends only on a
    // quit message.
    wxTheApp->SetExitOnFrameDelete(false);
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 0;
    }
    started = true;
    std::atexit(EndWindowSystem);
    return 1;
}

int RunMessageLoop() {
    if (!started) return 0;
    if (!quitPosted) wxTheApp->MainLoop();
    quitPosted = false;
    return quitCode;
}

void PostQuitMessage(int exitCode) {
    quitCode = exitCode;
    quitPosted = true;
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

int ScreenDotsPerInchX() { return DotsPerInch(); }
int ScreenDotsPerInchY() { return DotsPerInch(); }

InstanceHandle GetModuleHandle() {
    static char module;
    return &module;
}

}  // namespace platform
