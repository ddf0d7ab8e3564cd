// Invalidation, paint delivery, device contexts and recorded drawing.
#include <cstring>

#include "platform/fake/fake_state.h"

namespace platform::fake {

// Turns invalidated windows into WM_PAINT calls and checks drawing calls against the device
// contexts handed out. InvalidateRect sets flags on the window, DispatchPaints or UpdateWindow
// calls its procedure, and BeginPaint clears the flags and gives a context. Nothing is rendered
// here: a drawing call leaves an Event, with ok false when its context is unknown or released.
// Released contexts stay in State::dcs, which is how a late use or a second release is recognised.
bool KnownDC(DeviceContext dc) {
    for (auto& d : S().dcs)
        if (d.get() == dc) return true;
    return false;
}

namespace {

bool Usable(WindowHandle window) { return window && KnownWindow(window) && window->live; }

// Shown, and every ancestor shown: only such windows get WM_PAINT.
bool Showing(WindowHandle window) {
    for (WindowHandle w = window; w; w = w->parent)
        if (!w->live || !w->visible) return false;
    return true;
}

// Windows without a procedure, such as the controls, go to DefWindowProc, which clears their paint
// flags.
void DeliverPaint(WindowHandle window) {
    Record(Call::Paint, window);
    if (window->proc)
        window->proc(window, WM_PAINT, 0, 0);
    else
        DefWindowProc(window, WM_PAINT, 0, 0);
}

// The records are held by unique_ptr, so a handle stays valid when the vector grows.
DeviceContext NewDC(WindowHandle window, bool paint) {
    auto dc = std::make_unique<DeviceContextRecord>();
    dc->window = window;
    dc->paint = paint;
    S().dcs.push_back(std::move(dc));
    return S().dcs.back().get();
}

// The handle is looked up before it is read, so an unknown one gives an event with no window.
WindowHandle WindowOf(DeviceContext dc) { return KnownDC(dc) ? dc->window : nullptr; }

}  // namespace

// Each round searches again from the oldest window, because a procedure may create, destroy or
// invalidate windows. Hidden windows keep their flag and are painted once they and their ancestors
// show.
int DispatchPaints() {
    int delivered = 0;
    // A procedure that never validates would be asked forever; stop at a bound.
    for (int round = 0; round < 10000; ++round) {
        WindowHandle next = nullptr;
        for (auto& w : S().windows)
            if (w->live && w->needsPaint && Showing(w.get())) {
                next = w.get();
                break;
            }
        if (!next) break;
        DeliverPaint(next);
        ++delivered;
        // A procedure that never called BeginPaint leaves the flag set, and it is dropped here
        // after one delivery. A window that invalidates itself while painting loses that request
        // too. The bound on rounds therefore matters for windows that keep invalidating one
        // another.
        if (next->live && next->needsPaint) next->needsPaint = false;
    }
    return delivered;
}

bool NeedsPaint(WindowHandle window) { return Usable(window) && window->needsPaint; }

}  // namespace platform::fake

namespace platform {

using namespace fake;

int InvalidateRect(WindowHandle window, int erase) {
    Event& e = Record(Call::InvalidateRect, window);
    e.value = erase;
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    window->needsPaint = true;
    // An erase request adds up: a later call with erase 0 does not cancel it before the next
    // paint.
    if (erase) window->needsErase = true;
    return 1;
}

int UpdateWindow(WindowHandle window) {
    Event& e = Record(Call::UpdateWindow, window);
    if (!Usable(window)) {
        e.ok = false;
        return 0;
    }
    // Paints this one window at once, without waiting for DispatchPaints. A window that is hidden
    // or has nothing due still counts as success.
    if (window->needsPaint && Showing(window)) {
        DeliverPaint(window);
        if (window->live) window->needsPaint = false;
    }
    return 1;
}

DeviceContext BeginPaint(WindowHandle window) {
    Event& e = Record(Call::BeginPaint, window);
    if (!Usable(window)) {
        e.ok = false;
        return nullptr;
    }
    // Records whether the background would be erased, so it must be worked out before the flags
    // are cleared below.
    e.value = window->needsErase && window->background != 0;
    window->needsPaint = false;
    window->needsErase = false;
    DeviceContext dc = NewDC(window, true);
    S().log.back().dc = dc;
    return dc;
}

void EndPaint(WindowHandle window, DeviceContext dc) {
    Event& e = Record(Call::EndPaint, window);
    e.dc = dc;
    // Only an unreleased context that BeginPaint gave for this same window is accepted. KnownDC
    // comes first because the other tests read through the pointer.
    if (!KnownDC(dc) || !dc->paint || dc->released || dc->window != window) {
        e.ok = false;
        return;
    }
    dc->released = true;
}

DeviceContext GetDC(WindowHandle window) {
    Event& e = Record(Call::GetDC, window);
    if (!Usable(window) || Failing(fake::Step::GetDC, window->className)) {
        e.ok = false;
        return nullptr;
    }
    DeviceContext dc = NewDC(window, false);
    S().log.back().dc = dc;
    return dc;
}

int ReleaseDC(WindowHandle window, DeviceContext dc) {
    Event& e = Record(Call::ReleaseDC, window);
    e.dc = dc;
    // The mirror of EndPaint: contexts from BeginPaint are refused here. On a refusal, scripted
    // ones included, the context is not marked released and can still be drawn on.
    if (!KnownDC(dc) || dc->paint || dc->released || dc->window != window ||
        Failing(fake::Step::ReleaseDC, KnownWindow(window) ? window->className : "")) {
        e.ok = false;
        return 0;
    }
    dc->released = true;
    return 1;
}

void SetTextColor(DeviceContext dc, std::uint32_t colour) {
    Event& e = Record(Call::SetTextColor, WindowOf(dc));
    e.dc = dc;
    e.colour = colour;
    if (!KnownDC(dc) || dc->released) {
        e.ok = false;
        return;
    }
    dc->textColour = colour;
}

void SetBackgroundTransparent(DeviceContext dc) {
    Event& e = Record(Call::SetBackgroundTransparent, WindowOf(dc));
    e.dc = dc;
    if (!KnownDC(dc) || dc->released) {
        e.ok = false;
        return;
    }
    dc->transparent = true;
}

void TextOut(DeviceContext dc, int x, int y, const char* text, int count) {
    Event& e = Record(Call::TextOut, WindowOf(dc));
    e.dc = dc;
    e.rect = {x, y, 0, 0};
    // Stops at the terminator or at count, whichever comes first: "abc" with count 10 logs the
    // text "abc" but the value 10.
    if (text && count > 0) e.text.assign(text, strnlen(text, static_cast<std::size_t>(count)));
    e.value = count;
    if (!KnownDC(dc) || dc->released) {
        e.ok = false;
        return;
    }
    // Copies the context's state at this moment, so a later SetTextColor does not change what this
    // event shows.
    e.colour = dc->textColour;
    e.transparent = dc->transparent;
}

void DrawPixelsStretched(DeviceContext dc, int xDest, int yDest, int widthDest, int heightDest,
                         const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int xSrc,
                         int ySrc, int widthSrc, int heightSrc) {
    Event& e = Record(Call::DrawPixelsStretched, WindowOf(dc));
    e.dc = dc;
    e.rect = {xDest, yDest, widthDest, heightDest};
    e.source = {xSrc, ySrc, widthSrc, heightSrc};
    e.sourceWidth = sourceWidth;
    e.sourceHeight = sourceHeight;
    if (!KnownDC(dc) || dc->released || !pixels) {
        e.ok = false;
        return;
    }
    // The colour of the source's top-left pixel (the buffer is bottom-up,
    // blue green red, rows padded to 4 bytes), so tests can tell pictures apart.
    if (sourceWidth > 0 && sourceHeight > 0) {
        // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, and (15 + 3) & ~3 is
        // 16. With a height of 2 the top row then starts at byte 16, after the one row below it.
        std::size_t stride = (static_cast<std::size_t>(sourceWidth) * 3 + 3) & ~std::size_t{3};
        const std::uint8_t* top = pixels + stride * static_cast<std::size_t>(sourceHeight - 1);
        e.colour = Rgb(top[2], top[1], top[0]);
    }
}

}  // namespace platform
