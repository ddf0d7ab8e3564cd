// The GL surface of a window: a wxGLCanvas filling it, a compatibility
// wxGLContext, and text laid into the back buffer.
#include <algorithm>
#include <vector>

#include <GL/gl.h>
#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "platform/gl_surface.h"
#include "platform/wx/backend.h"

namespace platform {

struct GlContext : wxGLContext {
    using wxGLContext::wxGLContext;
};

namespace {

// Made current by MakeGlCurrent and not deleted since.
const GlContext* current = nullptr;

wxGLAttributes SurfaceAttributes(int depthBits) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(std::max(0, depthBits)).EndList();
    return attributes;
}

// The text in white on black, rasterised by wx: its coverage in rows from
// the top, three bytes a pixel.
wxImage TextCoverage(const wxString& text, const wxFont& font) {
    wxSize size;
    {
        wxBitmap measureTarget(1, 1, 24);
        wxMemoryDC measure(measureTarget);
        measure.SetFont(font);
        size = measure.GetTextExtent(text);
    }
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return {};
    wxBitmap target(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, 0, 0);
    }
    return target.ConvertToImage();
}

// The text's colour with its coverage as opacity, rows from the bottom as
// glDrawPixels takes them.
std::vector<std::uint8_t> TextPixels(const wxImage& coverage, Colour colour) {
    const int width = coverage.GetWidth();
    const int height = coverage.GetHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* in = coverage.GetData();
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &pixels[static_cast<std::size_t>(height - 1 - row) * width * 4];
        for (int column = 0; column < width; ++column, in += 3, out += 4) {
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
            out[3] = std::max({in[0], in[1], in[2]});
        }
    }
    return pixels;
}

// Blends the pixels in with their top-left corner at (x, y) from the top
// left of a surface of width x height, then gives back every state touched.
void BlendIntoBackBuffer(const std::vector<std::uint8_t>& pixels, int pixelsWidth, int pixelsHeight,
                         int x, int y, int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    for (GLenum capability :
         {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_LIGHTING,
          GL_TEXTURE_1D, GL_TEXTURE_2D, GL_FOG, GL_COLOR_LOGIC_OP, GL_DITHER}) {
        glDisable(capability);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawBuffer(GL_BACK);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelZoom(1.0f, 1.0f);
    // A valid raster position at the origin, then moved in window pixels, so
    // that text starting outside the surface is clipped, not dropped.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x), static_cast<GLfloat>(height - y - pixelsHeight),
             nullptr);
    glDrawPixels(pixelsWidth, pixelsHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

Window* CreateGlWindow(Window& parent, Rect rect, Handler handler) {
    return CreatePane(parent, rect, Fill::None, handler);
}

bool GlFormatAvailable(int depthBits) {
    return wxGLCanvas::IsDisplaySupported(SurfaceAttributes(depthBits));
}

bool AttachGlSurface(Window& window, int depthBits) {
    wxWindow* wx = Live(window);
    if (!wx || window.canvas) return false;
    auto* canvas = new wxGLCanvas(wx, SurfaceAttributes(depthBits), wxID_ANY, wxPoint(0, 0),
                                  wx->GetClientSize(), wxFULL_REPAINT_ON_RESIZE);
    if (!canvas->GetHandle()) {
        delete canvas;
        return false;
    }
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    canvas->Bind(wxEVT_PAINT, [wx, canvas](wxPaintEvent&) {
        Window* owner = RecordOf(wx);
        if (owner && owner->canvas == canvas) {
            PaintThrough(*owner, *canvas);
        } else {
            wxPaintDC validate(canvas);
        }
    });
    BindViewInput(*wx, *canvas);
    window.canvas = canvas;
    return true;
}

GlContext* CreateGlContext(Window& window) {
    if (!Live(window) || !window.canvas) return nullptr;
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().EndList();
    auto* context = new GlContext(window.canvas, nullptr, &attributes);
    if (!context->IsOK()) {
        delete context;
        return nullptr;
    }
    return context;
}

bool MakeGlCurrent(Window& window, GlContext& context) {
    if (!Live(window) || !window.canvas) return false;
    // The program makes its context current while its frame is still hidden:
    // the canvas needs its native window by then.
    gtk_widget_realize(static_cast<GtkWidget*>(window.canvas->GetHandle()));
    if (!context.SetCurrent(*window.canvas)) return false;
    current = &context;
    return true;
}

bool DeleteGlContext(GlContext* context) {
    if (!context) return false;
    if (current == context) current = nullptr;
    // wx releases it first when it is current.
    delete context;
    return true;
}

void SwapGlBuffers(Window& window) {
    if (Live(window) && window.canvas) window.canvas->SwapBuffers();
}

void DrawGlText(Window& window, int x, int y, const char* text, Colour colour) {
    wxWindow* wx = Live(window);
    if (!wx || !window.canvas || !current || !text || !*text) return;
    const wxSize size = window.canvas->GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    const wxImage coverage = TextCoverage(wxString::FromUTF8(text), wx->GetFont());
    if (!coverage.IsOk()) return;
    BlendIntoBackBuffer(TextPixels(coverage, colour), coverage.GetWidth(), coverage.GetHeight(), x,
                        y, size.GetWidth(), size.GetHeight());
}

}  // namespace platform
