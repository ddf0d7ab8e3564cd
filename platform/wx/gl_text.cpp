// Text straight over what a GL surface shows: rasterised by wx into a mask,
// then drawn with glDrawPixels into the front buffer, where it stays until
// the next frame is swapped in. No message needs to run for it to show.
#include <algorithm>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/glcanvas.h>
#include <wx/image.h>

#include "platform/gl_context.h"
#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// Rows bottom-up as glDrawPixels takes them: the colour everywhere, the
// rasterised coverage as alpha.
std::vector<std::uint8_t> TextPixels(const wxString& text, const wxFont& font,
                                     std::uint32_t colour, wxSize& size) {
    wxBitmap measureTarget(1, 1, 24);
    wxMemoryDC measure(measureTarget);
    measure.SetFont(font);
    size = measure.GetTextExtent(text);
    measure.SelectObject(wxNullBitmap);
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return {};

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
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    size = wxSize(width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* rgb = image.GetData();
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &pixels[static_cast<std::size_t>(height - 1 - row) * width * 4];
        for (int column = 0; column < width; ++column, rgb += 3, out += 4) {
            out[0] = colour & 0xFF;
            out[1] = (colour >> 8) & 0xFF;
            out[2] = (colour >> 16) & 0xFF;
            out[3] = std::max({rgb[0], rgb[1], rgb[2]});
        }
    }
    return pixels;
}

}  // namespace

void DrawTextOverGl(WindowHandle window, int x, int y, const char* text, std::uint32_t colour) {
    WindowRecord* record = LiveRecord(window);
    if (!record || !record->canvas || !text || !*text) return;
    if (!record->canvas->IsShownOnScreen() || !glXGetCurrentContext()) return;
    const wxSize canvasSize = record->canvas->GetClientSize();
    if (canvasSize.GetWidth() <= 0 || canvasSize.GetHeight() <= 0) return;

    wxSize size;
    const std::vector<std::uint8_t> pixels =
        TextPixels(wxString::FromUTF8(text), record->window->GetFont(), colour, size);
    if (pixels.empty()) return;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, canvasSize.GetWidth(), 0, canvasSize.GetHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, canvasSize.GetWidth(), canvasSize.GetHeight());
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_FOG, GL_STENCIL_TEST,
                              GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_DITHER}) {
        glDisable(capability);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawBuffer(GL_FRONT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelZoom(1.0f, 1.0f);
    // A valid raster position at the origin, then moved in window pixels, so
    // text that starts outside the view is still clipped, not dropped.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(x),
             static_cast<GLfloat>(canvasSize.GetHeight() - y - size.GetHeight()), nullptr);
    glDrawPixels(size.GetWidth(), size.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glFlush();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace platform
