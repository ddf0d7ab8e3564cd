/*
 * Starts the toolkit for the window tests, drives its event loop by hand and reads results back
 * from the X server. Tests first ask whether the window system started, then act on a window and
 * pump until a condition holds. Pixels are taken from the screen itself, while icons and close
 * requests go through X properties and messages. Helpers that find no toolkit window return an
 * empty result or do nothing.
 */
#include "tests/window/window_test_support.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "platform/wx/wx_window.h"

bool WindowSystemStarted() {
    // The initialiser runs on the first call only and its answer is kept, so after a failed start
    // every later call gives false too.
    static const bool started = [] {
        // The file dialogs keep their settings; on a test display there is
        // no settings service to keep them in.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        // The recent files and the toolkit's list of them go to a folder of
        // the tests', never into the user's own configuration.
        const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                           ("kelvarion-window-tests-" + std::to_string(getpid()));
        // Process ids get reused, so a folder left by an earlier run may bear the same name.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "data");
        // The 1 replaces a value already set, which keeps the user's folders out of it. This has
        // to come before StartWindowSystem, so that the toolkit sees these paths from the start.
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        // Static, so the argument strings stay valid if the toolkit keeps pointers to them after
        // the start.
        static char name[] = "window_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        return platform::StartWindowSystem(argc, argv);
    }();
    return started;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so one that already holds returns true without
    // running any event. The deadline is looked at only between rounds, so a slow handler can
    // overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // With true, a Yield inside another Yield returns false instead of asserting; the short
        // sleep then keeps the loop from spinning.
        if (!wxTheApp->Yield(true)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Drains the GLib sources that are ready; false means it does not block when there are
        // none.
        while (g_main_context_iteration(nullptr, false)) {
        }
    }
    return true;
}

void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The extra second keeps PumpUntil's own limit behind the condition: for 20 ms the limit is
    // 1020 ms.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, milliseconds + 1000);
}

Colour Capture::At(int x, int y) const {
    // Rows are packed with three bytes per pixel: at width 100, pixel (50, 2) starts at (2 * 100 +
    // 50) * 3 = 750. Nothing is range-checked here, so x and y must lie inside the capture.
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

int Capture::Count(Colour c, int x, int y, int w, int h, int tolerance) const {
    int count = 0;
    // The rectangle is clipped to the capture: x = -5 with w = 20 covers columns 0 to 14. An empty
    // capture counts 0.
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
            if (Near(At(column, row), c, tolerance)) ++count;
        }
    }
    return count;
}

Capture CaptureClientArea(const platform::Window& window) {
    Capture capture;
    wxWindow* wxWin = platform::WxWindowOf(window);
    // On failure the capture keeps width 0, which callers can test before reading pixels.
    if (!wxWin || !wxWin->IsShownOnScreen()) return capture;
    const wxSize size = wxWin->GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return capture;
    // Straight from the screen as the X server holds it, with whatever lies
    // over the window (siblings, the GL surface) as it is shown.
    Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // Waits until the server has processed the drawing requests sent so far, so the image includes
    // them.
    XSync(x, False);
    // The image is read from the root window, so the client origin is needed in screen
    // coordinates.
    const wxPoint origin = wxWin->ClientToScreen(wxPoint(0, 0));
    XImage* image = XGetImage(x, DefaultRootWindow(x), origin.x, origin.y, size.GetWidth(),
                              size.GetHeight(), AllPlanes, ZPixmap);
    if (!image) return capture;
    capture.width = size.GetWidth();
    capture.height = size.GetHeight();
    capture.rgb.resize(static_cast<std::size_t>(capture.width) * capture.height * 3);
    std::uint8_t* out = capture.rgb.data();
    for (int y = 0; y < capture.height; ++y) {
        for (int column = 0; column < capture.width; ++column, out += 3) {
            const unsigned long pixel = XGetPixel(image, column, y);
            // The shifts fit masks of 0xff0000, 0xff00 and 0xff: pixel 0x336699 gives 0x33, 0x66
            // and 0x99.
            out[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return capture;
}

void SavePng(const Capture& capture, const char* path) {
    if (capture.width <= 0) return;
    // The pixbuf borrows the capture's bytes without copying or freeing them, so the capture must
    // outlive it. The row stride is width * 3 because rows have no padding.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_data(capture.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, capture.width,
                                 capture.height, capture.width * 3, nullptr, nullptr);
    gdk_pixbuf_save(pixbuf, path, "png", nullptr, nullptr);
    g_object_unref(pixbuf);
}

bool Near(Colour a, Colour b, int tolerance) {
    // Each channel is compared by itself: with tolerance 24, 100 and 124 are near, 100 and 125 are
    // not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Colour ColourOf(platform::Fill fill) {
    // Stays the answer for a fill that is neither Highlight nor Panel.
    wxSystemColour index = wxSYS_COLOUR_APPWORKSPACE;
    if (fill == platform::Fill::Highlight) index = wxSYS_COLOUR_HIGHLIGHT;
    if (fill == platform::Fill::Panel) index = wxSYS_COLOUR_MENU;
    const wxColour c = wxSystemSettings::GetColour(index);
    return {c.Red(), c.Green(), c.Blue()};
}

bool ShownOnScreen(const platform::Window& window) {
    const wxWindow* wx = platform::WxWindowOf(window);
    return wx && wx->IsShownOnScreen();
}

platform::Rect ToolkitRect(const platform::Window& window) {
    const wxWindow* wx = platform::WxWindowOf(window);
    if (!wx) return {0, 0, 0, 0};
    const wxRect r = wx->GetRect();
    return {r.x, r.y, r.width, r.height};
}

void CloseLikeTheUser(const platform::Window& frame) {
    wxWindow* toolkit = platform::WxWindowOf(frame);
    if (!toolkit) return;
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(toolkit->GetHandle()));
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = GDK_WINDOW_XID(gdkWindow);
    // The form a window manager uses: a WM_PROTOCOLS message of 32-bit items whose first item
    // names the protocol, here WM_DELETE_WINDOW.
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // here the test process itself.
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(display);
}

std::vector<WindowIcon> WindowManagerIcons(const platform::Window& frame) {
    std::vector<WindowIcon> icons;
    wxWindow* toolkit = platform::WxWindowOf(frame);
    GdkWindow* gdkWindow =
        toolkit ? gtk_widget_get_window(static_cast<GtkWidget*>(toolkit->GetHandle())) : nullptr;
    if (!gdkWindow) return icons;
    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    XSync(display, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so up to 64 MiB is read. A property that is not set still
    // returns Success, with format 0, and the loop below then does not run.
    if (XGetWindowProperty(display, GDK_WINDOW_XID(gdkWindow),
                           XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 24, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) != Success) {
        return icons;
    }
    // Format 32 comes as longs, whatever their width.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // Icons follow one another as width, height and width * height pixels: a 16 by 16 icon takes
    // 258 values, so the next starts at 258.
    for (unsigned long i = 0; data && format == 32 && i + 2 <= count;) {
        WindowIcon icon{static_cast<int>(values[i]), static_cast<int>(values[i + 1]), {}};
        const unsigned long pixels = static_cast<unsigned long>(icon.width) * icon.height;
        // An icon cut short by the end of the data is dropped; those already read are kept.
        if (i + 2 + pixels > count) break;
        // Narrows each long to the 32 bits that hold the pixel.
        icon.argb.assign(values + i + 2, values + i + 2 + pixels);
        icons.push_back(std::move(icon));
        i += 2 + pixels;
    }
    if (data) XFree(data);
    return icons;
}
