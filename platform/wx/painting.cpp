// Text and pictures on a Painter, and drawing outside a paint.
#include <algorithm>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/window.h>

#include "platform/wx/backend.h"

namespace platform {

// Draws text, pictures and outlines through a Painter, which pairs a device context with the
// window whose font and background colour the drawing takes. Each call sets the font, pen, brush
// or text colour it needs before drawing, so none relies on what an earlier one left in the
// context. DrawNow builds such a Painter on a client DC for drawing outside a paint event; it
// lives only for the callback, which must not keep it.
void DrawNow(Window& window, const std::function<void(Painter& painter)>& draw) {
    wxWindow* wx = Live(window);
    // Nothing of a hidden or unrealised window is on screen to draw over.
    if (!wx || !draw || !wx->IsShownOnScreen()) return;
    wxClientDC dc(wx);
    Painter painter{dc, *wx};
    draw(painter);
}

void ClearBackground(Painter& painter) {
    painter.dc.SetBackground(wxBrush(painter.window.GetBackgroundColour()));
    painter.dc.Clear();
}

void DrawText(Painter& painter, int x, int y, const char* text, Colour colour) {
    if (!text || !*text) return;
    painter.dc.SetFont(painter.window.GetFont());
    painter.dc.SetTextForeground(wxColour(colour.red, colour.green, colour.blue));
    painter.dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    painter.dc.DrawText(wxString::FromUTF8(text), x, y);
}

void DrawPicture(Painter& painter, Rect destination, const std::uint8_t* pixels, int width,
                 int height) {
    if (!pixels || width <= 0 || height <= 0 || destination.width <= 0 || destination.height <= 0) {
        return;
    }
    // The image starts uncleared, since the loops write all three bytes of each pixel.
    wxImage image(destination.width, destination.height, false);
    unsigned char* out = image.GetData();
    const long stride = 4L * width;
    for (int dy = 0; dy < destination.height; ++dy) {
        // Nearest pixel by centres: with 4 source rows shown in 2, dy 0 gives 4 / 4 = row 1 and dy
        // 1 gives 12 / 4 = row 3.
        const long sy =
            std::min<long>((2L * dy + 1) * height / (2L * destination.height), height - 1);
        const std::uint8_t* row = pixels + sy * stride;
        for (int dx = 0; dx < destination.width; ++dx) {
            const long sx =
                std::min<long>((2L * dx + 1) * width / (2L * destination.width), width - 1);
            // Source pixels are four bytes apart and the fourth is dropped, so the picture is
            // drawn opaque.
            std::copy_n(row + sx * 4, 3, out);
            out += 3;
        }
    }
    painter.dc.DrawBitmap(wxBitmap(image), destination.x, destination.y);
}

void DrawOutline(Painter& painter, Rect rect, Colour colour) {
    if (rect.width <= 0 || rect.height <= 0) return;
    painter.dc.SetPen(wxPen(wxColour(colour.red, colour.green, colour.blue), 1));
    painter.dc.SetBrush(*wxTRANSPARENT_BRUSH);
    painter.dc.DrawRectangle(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace platform
