// Text straight over what a GL surface shows, drawn into its front buffer
// with glDrawPixels, where it stays until the next frame is swapped in; no
// message needs to run for it to show.
//
// Mesa's software rasteriser (Xvfb and other GPU-less X servers) does not
// start the front buffer from what the window shows, and presents all of it
// on a flush. So the picture on screen is read back and drawn whole, with the
// text laid over it; where a driver keeps the front buffer itself, this
// redraws the same picture.
#include <algorithm>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "platform/gl_context.h"
#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// Rows from the top, three bytes a pixel unless said otherwise.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The text rasterised by wx in the default font: its coverage, 0 to 255.
Pixels TextCoverage(const wxString& text, const wxFont& font) {
    Pixels coverage;
    wxBitmap measureTarget(1, 1, 24);
    wxMemoryDC measure(measureTarget);
    measure.SetFont(font);
    const wxSize size = measure.GetTextExtent(text);
    measure.SelectObject(wxNullBitmap);
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return coverage;

    wxBitmap mask(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(mask);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, 0, 0);
    }
    const wxImage image = mask.ConvertToImage();
    coverage.width = image.GetWidth();
    coverage.height = image.GetHeight();
    const unsigned char* data = image.GetData();
    coverage.rgb.assign(data, data + static_cast<std::size_t>(coverage.width) * coverage.height * 3);
    return coverage;
}

// What the surface shows now, as the X server holds it.
Pixels ShownPixels(wxGLCanvas& canvas, int width, int height) {
    Pixels shown;
    GdkWindow* window = gtk_widget_get_window(static_cast<GtkWidget*>(canvas.GetHandle()));
    GdkPixbuf* pixbuf = window ? gdk_pixbuf_get_from_window(window, 0, 0, width, height) : nullptr;
    if (!pixbuf) return shown;
    shown.width = gdk_pixbuf_get_width(pixbuf);
    shown.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    shown.rgb.resize(static_cast<std::size_t>(shown.width) * shown.height * 3);
    std::uint8_t* out = shown.rgb.data();
    for (int y = 0; y < shown.height; ++y) {
        const guchar* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < shown.width; ++x, out += 3) std::copy_n(row + x * channels, 3, out);
    }
    g_object_unref(pixbuf);
    return shown;
}

void LayText(Pixels& picture, const Pixels& coverage, int x, int y, std::uint32_t colour) {
    const int rgb[3] = {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>((colour >> 16) & 0xFF)};
    for (int row = 0; row < coverage.height; ++row) {
        const int py = y + row;
        if (py < 0 || py >= picture.height) continue;
        for (int column = 0; column < coverage.width; ++column) {
            const int px = x + column;
            if (px < 0 || px >= picture.width) continue;
            const std::uint8_t* c =
                &coverage.rgb[(static_cast<std::size_t>(row) * coverage.width + column) * 3];
            const int alpha = std::max({c[0], c[1], c[2]});
            std::uint8_t* p = &picture.rgb[(static_cast<std::size_t>(py) * picture.width + px) * 3];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((p[i] * (255 - alpha) + rgb[i] * alpha) / 255);
        }
    }
}

// Draws the picture (three bytes a pixel, or four with alpha, blended) with
// its top-left pixel at (x, y) of a surface height pixels high, clipped to
// the surface.
void DrawIntoFrontBuffer(const Pixels& picture, int channels, int x, int y, int width, int height) {
    std::vector<std::uint8_t> bottomUp(picture.rgb.size());
    const std::size_t row = static_cast<std::size_t>(picture.width) * channels;
    for (int r = 0; r < picture.height; ++r) {
        std::copy_n(&picture.rgb[r * row], row, &bottomUp[(picture.height - 1 - r) * row]);
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_FOG, GL_STENCIL_TEST,
                              GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_BLEND, GL_DITHER}) {
        glDisable(capability);
    }
    if (channels == 4) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDrawBuffer(GL_FRONT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelZoom(1.0f, 1.0f);
    // A valid raster position at the origin, then moved in window pixels, so
    // a picture that starts outside the surface is clipped, not dropped.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x),
             static_cast<GLfloat>(height - y - picture.height), nullptr);
    glDrawPixels(picture.width, picture.height, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    glFlush();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void DrawTextOverGl(WindowHandle window, int x, int y, const char* text, std::uint32_t colour) {
    WindowRecord* record = LiveRecord(window);
    if (!record || !record->canvas || !text || !*text) return;
    if (!record->canvas->IsShownOnScreen() || !glXGetCurrentContext()) return;
    const wxSize size = record->canvas->GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return;

    const Pixels coverage = TextCoverage(wxString::FromUTF8(text), record->window->GetFont());
    if (coverage.rgb.empty()) return;
    Pixels picture = ShownPixels(*record->canvas, size.GetWidth(), size.GetHeight());
    if (!picture.rgb.empty()) {
        LayText(picture, coverage, x, y, colour);
        DrawIntoFrontBuffer(picture, 3, 0, 0, size.GetWidth(), size.GetHeight());
        return;
    }
    // Nothing to read back: the text alone, blended over whatever the front
    // buffer holds.
    Pixels alone;
    alone.width = coverage.width;
    alone.height = coverage.height;
    alone.rgb.resize(static_cast<std::size_t>(alone.width) * alone.height * 4);
    for (std::size_t i = 0, j = 0; j < coverage.rgb.size(); i += 4, j += 3) {
        alone.rgb[i] = colour & 0xFF;
        alone.rgb[i + 1] = (colour >> 8) & 0xFF;
        alone.rgb[i + 2] = (colour >> 16) & 0xFF;
        alone.rgb[i + 3] = std::max({coverage.rgb[j], coverage.rgb[j + 1], coverage.rgb[j + 2]});
    }
    DrawIntoFrontBuffer(alone, 4, x, y, size.GetWidth(), size.GetHeight());
}

}  // namespace platform
