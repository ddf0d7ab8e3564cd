// Starting wxWidgets, the loop and quitting, and the screen's resolution.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/glcanvas.h>
#include <wx/init.h>

#include "platform/screen.h"
#include "platform/window_system.h"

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

}  // namespace

bool StartWindowSystem(int& argc, char** argv) {
    if (started) return true;
    if (!HasDisplay()) return false;
#if !wxUSE_GLCANVAS_EGL
    // This wx speaks GLX, which needs GDK on X11 (XWayland on Wayland).
    gdk_set_allowed_backends("x11");
#endif
    // The program takes nothing from its command line; keep GTK from reading it.
    static char programName[] = "kelvarion";
    static char* toolkitArgv[] = {argc > 0 && argv && argv[0] ? argv[0] : programName, nullptr};
    int toolkitArgc = 1;
    wxApp::SetInstance(new KelvarionApp);
    if (!wxEntryStart(toolkitArgc, toolkitArgv)) return false;
    wxSetAssertHandler(AssertToStandardError);
    // Windows go when the program destroys them; the loop ends on Quit only.
    wxTheApp->SetExitOnFrameDelete(false);
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return false;
    }
    started = true;
    std::atexit(EndWindowSystem);
    return true;
}

int RunLoop() {
    if (!started) return 0;
    if (!quitPosted) wxTheApp->MainLoop();
    quitPosted = false;
    return quitCode;
}

void Quit(int exitCode) {
    quitCode = exitCode;
    quitPosted = true;
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

void CallSoon(std::function<void()> task) {
    // CallAfter queues an event, which wxWidgets allows from any thread.
    if (wxTheApp && task) wxTheApp->CallAfter([task = std::move(task)] { task(); });
}

int ScreenDotsPerInch() {
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1.0;
    return resolution > 0 ? static_cast<int>(std::lround(resolution)) : 96;
}

}  // namespace platform
