#include "tests/window/program_run.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "picture/picture_loading.h"
#include "platform/gl_context.h"
#include "platform/scripted.h"
#include "platform/wx/wx_records.h"
#include "shell/main_window.h"
#include "terrain/terrain_document.h"
#include "view/gl_view.h"

using namespace platform;

int RunProgram(const std::function<void()>& script) {
    scripted::Reset();
    document = TerrainDocument{};
    wxTheApp->CallAfter([script] { script(); });
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) { PostQuitMessage(99); });
    watchdog.StartOnce(30000);
    const int exitCode = WinMain(GetModuleHandle(), nullptr, "", SW_SHOWDEFAULT);
    watchdog.Stop();

    // What the process would give back at its end, so that the next run
    // starts as a fresh process does.
    ReleasePicture(document.previewPicture);
    ReleasePicture(document.terrainPicture);
    if (glViewContext) {
        MakeCurrent(nullptr, nullptr);
        DeleteGlContext(glViewContext);
    }
    if (glViewDC) ReleaseDC(glView, glViewDC);
    if (mainWindow) DestroyWindow(mainWindow);
    for (const char* name : {"MainWindow", "OpenGL", "BitmapWindow", "SettingWindow"}) {
        UnregisterWindowClass(name);
    }
    glViewContext = nullptr;
    glViewDC = nullptr;
    glView = mainWindow = previewPanel = settingsPanel = nullptr;
    PumpFor(20);
    return exitCode;
}

void CloseLikeTheUser(WindowHandle window) {
    wxWindow* toolkit = WxWindowOf(window);
    if (!toolkit) return;
    GdkWindow* gdkWindow = gtk_widget_get_window(toolkit->m_widget);
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(gdkWindow);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
}

Rect ToolkitRect(WindowHandle window) {
    const wxWindow* toolkit = WxWindowOf(window);
    if (!toolkit) return {0, 0, 0, 0};
    const wxRect r = toolkit->GetRect();
    return {r.x, r.y, r.width, r.height};
}

void SavePng(const Capture& capture, const std::string& path) {
    if (capture.width <= 0) return;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(capture.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8,
                                                 capture.width, capture.height, capture.width * 3,
                                                 nullptr, nullptr);
    gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(pixbuf);
}
