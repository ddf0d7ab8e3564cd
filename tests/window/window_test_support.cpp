#include "tests/window/window_test_support.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "platform/wx/wx_records.h"

bool WindowSystemStarted() {
    static const bool started = [] {
        static char name[] = "window_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        return platform::InitWindowSystem(argc, argv) != 0;
    }();
    return started;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (!wxTheApp->Yield(true)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        while (g_main_context_iteration(nullptr, false)) {
        }
    }
    return true;
}

void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, milliseconds + 1000);
}

Colour Capture::At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

int Capture::Count(Colour c, int x, int y, int w, int h, int tolerance) const {
    int count = 0;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
            if (Near(At(column, row), c, tolerance)) ++count;
        }
    }
    return count;
}

Capture CaptureClientArea(platform::WindowHandle window) {
    Capture capture;
    wxWindow* wxWin = platform::WxWindowOf(window);
    if (!wxWin) return capture;
    // The client area's own GdkWindow; GDK reads it from the X server, with
    // whatever lies over it (siblings, the GL surface) as it is shown.
    GtkWidget* widget = wxWin->m_wxwindow ? wxWin->m_wxwindow : wxWin->m_widget;
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    const wxSize size = wxWin->GetClientSize();
    if (!gdkWindow || size.GetWidth() <= 0 || size.GetHeight() <= 0) return capture;
    gdk_display_sync(gdk_window_get_display(gdkWindow));
    // A bordered window's client area starts inside its border.
    const wxPoint origin = wxWin->GetClientAreaOrigin();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, origin.x, origin.y,
                                                   size.GetWidth(), size.GetHeight());
    if (!pixbuf) return capture;
    capture.width = gdk_pixbuf_get_width(pixbuf);
    capture.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    capture.rgb.resize(static_cast<std::size_t>(capture.width) * capture.height * 3);
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            std::uint8_t* out = &capture.rgb[(static_cast<std::size_t>(y) * capture.width + x) * 3];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    }
    g_object_unref(pixbuf);
    return capture;
}

bool Near(Colour a, Colour b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Colour SystemColourOf(int colourIndex) {
    wxSystemColour index = wxSYS_COLOUR_APPWORKSPACE;
    if (colourIndex == platform::COLOR_HIGHLIGHT) index = wxSYS_COLOUR_HIGHLIGHT;
    if (colourIndex == platform::COLOR_MENU) index = wxSYS_COLOUR_MENU;
    const wxColour c = wxSystemSettings::GetColour(index);
    return {c.Red(), c.Green(), c.Blue()};
}
