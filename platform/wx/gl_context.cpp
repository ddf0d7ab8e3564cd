// The GL surface of a window: a wxGLCanvas filling it, made at SetPixelFormat,
// and a compatibility wxGLContext made current once and kept.
#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>

#include "platform/gl_context.h"
#include "platform/wx/wx_records.h"

namespace platform {

struct GlContextRecord {
    wxGLContext* context;
};

namespace {

wxGLAttributes AttributesOf(const PixelFormatDescriptor& format) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA();
    if (format.dwFlags & PFD_DOUBLEBUFFER) attributes.DoubleBuffer();
    if (format.cDepthBits) attributes.Depth(format.cDepthBits);
    attributes.EndList();
    return attributes;
}

WindowRecord* RecordOfDC(DeviceContext dc) { return dc ? LiveRecord(dc->window) : nullptr; }

}  // namespace

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& format) {
    if (!RecordOfDC(dc)) return 0;
    return wxGLCanvas::IsDisplaySupported(AttributesOf(format)) ? 1 : 0;
}

int SetPixelFormat(DeviceContext dc, int index, const PixelFormatDescriptor& format) {
    WindowRecord* record = RecordOfDC(dc);
    // As on the system the program was written for, a window's format is set once.
    if (!record || index != 1 || record->canvas) return 0;
    auto* canvas = new wxGLCanvas(record->window, AttributesOf(format), wxID_ANY, wxPoint(0, 0),
                                  record->window->GetClientSize(), wxFULL_REPAINT_ON_RESIZE);
    if (!canvas->GetHandle()) {
        delete canvas;
        return 0;
    }
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    WindowRecord* r = record;
    canvas->Bind(wxEVT_PAINT, [r, canvas](wxPaintEvent&) {
        if (r->window && r->canvas == canvas) {
            PaintThroughProc(*r, canvas);
        } else {
            wxPaintDC validate(canvas);
        }
    });
    record->canvas = canvas;
    return 1;
}

GlContext CreateGlContext(DeviceContext dc) {
    WindowRecord* record = RecordOfDC(dc);
    if (!record || !record->canvas) return nullptr;
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    auto* context = new wxGLContext(record->canvas, nullptr, &attributes);
    if (!context->IsOK()) {
        delete context;
        return nullptr;
    }
    return new GlContextRecord{context};
}

int MakeCurrent(DeviceContext dc, GlContext context) {
    if (!dc && !context) {
        GdkDisplay* display = gdk_display_get_default();
        if (!display || !GDK_IS_X11_DISPLAY(display)) return 0;
        return glXMakeCurrent(GDK_DISPLAY_XDISPLAY(display), None, nullptr) ? 1 : 0;
    }
    WindowRecord* record = RecordOfDC(dc);
    if (!record || !record->canvas || !context) return 0;
    // The program makes its context current while the main window is still
    // being created and not shown: GLX needs the canvas's X window by then.
    gtk_widget_realize(static_cast<GtkWidget*>(record->canvas->GetHandle()));
    return context->context->SetCurrent(*record->canvas) ? 1 : 0;
}

int DeleteGlContext(GlContext context) {
    if (!context) return 0;
    delete context->context;
    delete context;
    return 1;
}

int SwapBuffers(DeviceContext dc) {
    WindowRecord* record = RecordOfDC(dc);
    if (!record || !record->canvas) return 0;
    return record->canvas->SwapBuffers() ? 1 : 0;
}

}  // namespace platform
