// Device contexts: a wxPaintDC between BeginPaint and EndPaint, a wxClientDC
// made for each drawing outside a paint; text and stretched pixels. Text on a
// window with a GL surface goes into its front buffer.
#include <algorithm>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/window.h>

#include "platform/gl_context.h"
#include "platform/wx/wx_records.h"

namespace platform {
namespace {

wxColour ColourOf(std::uint32_t rgb) {
    return wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

template <typename Draw>
void WithDC(DeviceContextRecord& dc, Draw draw) {
    if (dc.paintDC) {
        draw(*dc.paintDC);
        return;
    }
    WindowRecord* record = LiveRecord(dc.window);
    // Nothing of a hidden or unrealised window is on screen to draw over.
    if (!record || !record->window->IsShownOnScreen()) return;
    wxClientDC client(record->window);
    draw(client);
}

}  // namespace

DeviceContext BeginPaint(WindowHandle window) {
    WindowRecord* record = LiveRecord(window);
    if (!record) return nullptr;
    auto* dc = new DeviceContextRecord;
    dc->window = window;
    if (record->paintTarget && !record->paintBegun) {
        dc->paintDC = std::make_unique<wxPaintDC>(record->paintTarget);
        record->paintBegun = true;
    }
    return dc;
}

void EndPaint(WindowHandle, DeviceContext dc) { delete dc; }

DeviceContext GetDC(WindowHandle window) {
    if (!LiveRecord(window)) return nullptr;
    auto* dc = new DeviceContextRecord;
    dc->window = window;
    return dc;
}

int ReleaseDC(WindowHandle window, DeviceContext dc) {
    if (!dc || dc->window != window) return 0;
    delete dc;
    return 1;
}

void SetTextColor(DeviceContext dc, std::uint32_t colour) {
    if (dc) dc->textColour = colour;
}

void SetBackgroundTransparent(DeviceContext dc) {
    if (dc) dc->transparent = true;
}

void TextOut(DeviceContext dc, int x, int y, const char* text, int count) {
    if (!dc || !text || count <= 0) return;
    WindowRecord* record = LiveRecord(dc->window);
    if (!record) return;
    const std::string bytes(text, static_cast<std::size_t>(count));
    if (record->canvas) {
        DrawTextOverGl(dc->window, x, y, bytes.c_str(), dc->textColour);
        return;
    }
    const wxString value = wxString::FromUTF8(bytes.data(), bytes.size());
    WithDC(*dc, [&](wxDC& target) {
        target.SetFont(record->window->GetFont());
        target.SetTextForeground(ColourOf(dc->textColour));
        if (dc->transparent) {
            target.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        } else {
            target.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            target.SetTextBackground(*wxWHITE);
        }
        target.DrawText(value, x, y);
    });
}

void DrawPixelsStretched(DeviceContext dc, int xDest, int yDest, int widthDest, int heightDest,
                         const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int xSrc,
                         int ySrc, int widthSrc, int heightSrc) {
    if (!dc || !pixels || widthDest <= 0 || heightDest <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0 || widthSrc <= 0 || heightSrc <= 0) {
        return;
    }
    const long stride = (static_cast<long>(sourceWidth) * 3 + 3) & ~3L;
    wxImage image(widthDest, heightDest, false);
    unsigned char* out = image.GetData();
    for (int dy = 0; dy < heightDest; ++dy) {
        // Each destination pixel takes the source pixel under its centre. Source
        // rows count from the top; the buffer holds the bottom row first.
        const long sy = std::clamp<long>(
            ySrc + (2L * dy + 1) * heightSrc / (2L * heightDest), 0, sourceHeight - 1);
        const std::uint8_t* row = pixels + (sourceHeight - 1 - sy) * stride;
        for (int dx = 0; dx < widthDest; ++dx) {
            const long sx = std::clamp<long>(
                xSrc + (2L * dx + 1) * widthSrc / (2L * widthDest), 0, sourceWidth - 1);
            const std::uint8_t* bgr = row + sx * 3;
            *out++ = bgr[2];
            *out++ = bgr[1];
            *out++ = bgr[0];
        }
    }
    const wxBitmap bitmap(image);
    WithDC(*dc, [&](wxDC& target) { target.DrawBitmap(bitmap, xDest, yDest); });
}

}  // namespace platform
