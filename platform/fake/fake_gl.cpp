// Pixel formats and GL contexts: a real OSMesa context rendering into a
// buffer the size of the window's client area.
#include <GL/osmesa.h>

#include <cstdio>

#include "platform/fake/fake_state.h"

namespace platform::fake {

namespace {

// Null for an unknown dc. Callers that read dc->released test this window first, so they never
// follow an unknown handle.
WindowHandle WindowOf(DeviceContext dc) { return KnownDC(dc) ? dc->window : nullptr; }

// Compares addresses without following the handle, so a null one is simply unknown. A deleted
// context keeps its record but counts as unknown too.
bool KnownContext(GlContext context) {
    for (auto& c : S().contexts)
        if (c.get() == context) return !c->deleted;
    return false;
}

// Gives the context a fresh zeroed buffer of the window's client size and hands it to OSMesa,
// which goes on drawing into that memory. Each bind thus clears what was drawn, and the buffer
// must not be reallocated without binding again.
bool Bind(GlContext context) {
    WindowHandle window = context->window;
    context->width = window->clientWidth > 0 ? window->clientWidth : 1;
    context->height = window->clientHeight > 0 ? window->clientHeight : 1;
    context->buffer.assign(static_cast<std::size_t>(context->width) * context->height * 4, 0);
    return OSMesaMakeCurrent(context->mesa, context->buffer.data(), GL_UNSIGNED_BYTE,
                             context->width, context->height) == GL_TRUE;
}

}  // namespace

// Only the current context needs rebinding here; another one gets its window's new size when
// MakeCurrent binds it.
void ResizeGlSurface(WindowHandle window) {
    GlContext current = S().current;
    if (current && current->window == window) Bind(current);
}

// Releases the current context before destroying any. The records stay, marked deleted, so a
// second call destroys nothing twice.
void ReleaseAllGl() {
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    for (auto& c : S().contexts)
        if (!c->deleted) {
            OSMesaDestroyContext(c->mesa);
            c->deleted = true;
        }
    S().current = nullptr;
}

GlContext CurrentContext() { return S().current; }
int GlSurfaceWidth() { return S().current ? S().current->width : 0; }
int GlSurfaceHeight() { return S().current ? S().current->height : 0; }

std::uint32_t GlPixel(int x, int y) {
    GlContext c = S().current;
    if (!c || x < 0 || y < 0 || x >= c->width || y >= c->height) return 0;
    glFinish();
    // Four bytes a pixel, row by row from the bottom: on a surface 10 wide, (3, 2) starts at byte
    // (2 * 10 + 3) * 4 = 92.
    const unsigned char* p = &c->buffer[(static_cast<std::size_t>(y) * c->width + x) * 4];
    return Rgb(p[0], p[1], p[2]);
}

std::vector<std::uint8_t> GlSurfacePixels() {
    GlContext c = S().current;
    if (!c) return {};
    glFinish();
    return std::vector<std::uint8_t>(c->buffer.begin(), c->buffer.end());
}

}  // namespace platform::fake

namespace platform {

using namespace fake;

int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& format) {
    // Recorded before the checks, so that a refused call is in the log too, with ok cleared.
    Event& e = Record(Call::ChoosePixelFormat, WindowOf(dc));
    e.dc = dc;
    e.format = format;
    WindowHandle window = WindowOf(dc);
    bool wantsGl = (format.dwFlags & PFD_SUPPORT_OPENGL) && format.iPixelType == PFD_TYPE_RGBA;
    if (!window || dc->released || !wantsGl ||
        Failing(fake::Step::ChoosePixelFormat, window->className)) {
        e.ok = false;
        return 0;
    }
    e.value = 1;  // the only format: RGBA, 16-bit depth
    return 1;
}

int SetPixelFormat(DeviceContext dc, int index, const PixelFormatDescriptor& format) {
    Event& e = Record(Call::SetPixelFormat, WindowOf(dc));
    e.dc = dc;
    e.format = format;
    e.value = index;
    WindowHandle window = WindowOf(dc);
    // As on Windows, a window's pixel format is set once.
    if (!window || dc->released || index != 1 || window->pixelFormat != 0 ||
        Failing(fake::Step::SetPixelFormat, window->className)) {
        e.ok = false;
        return 0;
    }
    // No longer 0 from here on, which CreateGlContext and SwapBuffers require of the window.
    window->pixelFormat = index;
    return 1;
}

GlContext CreateGlContext(DeviceContext dc) {
    Event& e = Record(Call::CreateGlContext, WindowOf(dc));
    e.dc = dc;
    WindowHandle window = WindowOf(dc);
    if (!window || dc->released || window->pixelFormat == 0 ||
        Failing(fake::Step::CreateGlContext, window->className)) {
        e.ok = false;
        return nullptr;
    }
    // 16 bits of depth, no stencil or accumulation buffer, and no objects shared with another
    // context.
    OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!mesa) {
        e.ok = false;
        return nullptr;
    }
    auto context = std::make_unique<GlContextRecord>();
    context->mesa = mesa;
    context->window = window;
    // The handle is the address of a record owned by a unique_ptr, so it stays valid when the
    // vector grows.
    S().contexts.push_back(std::move(context));
    S().log.back().context = S().contexts.back().get();
    return S().contexts.back().get();
}

int MakeCurrent(DeviceContext dc, GlContext context) {
    Event& e = Record(Call::MakeCurrent, WindowOf(dc));
    e.dc = dc;
    e.context = context;
    // Only both null means release; with just one of them null, the checks further down refuse the
    // call.
    if (!dc && !context) {
        if (Failing(fake::Step::ReleaseCurrent)) {
            e.ok = false;
            return 0;
        }
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        S().current = nullptr;
        return 1;
    }
    WindowHandle window = WindowOf(dc);
    // KnownContext comes before context->window is read, and a context binds only to the window it
    // was created for. Bind stands last because it clears the buffer: a call refused by an earlier
    // test leaves the drawing intact.
    if (!window || dc->released || !KnownContext(context) || context->window != window ||
        Failing(fake::Step::MakeCurrent, window->className) || !Bind(context)) {
        e.ok = false;
        return 0;
    }
    S().current = context;
    static bool warned = false;
    // glGetString gives null when the GL library it reaches has no current context, although
    // OSMesa has just been given one.
    if (!warned && !glGetString(GL_VERSION)) {
        warned = true;
        std::fprintf(stderr,
                     "platform_fake: GL calls do not reach the OSMesa context; link "
                     "PkgConfig::OSMESA ahead of the GL libraries\n");
    }
    return 1;
}

int DeleteGlContext(GlContext context) {
    Event& e = Record(Call::DeleteGlContext, KnownContext(context) ? context->window : nullptr);
    e.context = context;
    if (!KnownContext(context) ||
        Failing(fake::Step::DeleteGlContext, context->window->className)) {
        e.ok = false;
        return 0;
    }
    // Released first, so that OSMesa no longer draws into its buffer and the pixel readers find
    // nothing current.
    if (S().current == context) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        S().current = nullptr;
    }
    OSMesaDestroyContext(context->mesa);
    context->deleted = true;
    return 1;
}

int SwapBuffers(DeviceContext dc) {
    Event& e = Record(Call::SwapBuffers, WindowOf(dc));
    e.dc = dc;
    WindowHandle window = WindowOf(dc);
    if (!window || window->pixelFormat == 0) {
        e.ok = false;
        return 0;
    }
    // There is a single buffer, so nothing is exchanged: pending drawing is finished if the
    // current context is this window's, and the call succeeds either way.
    if (S().current && S().current->window == window) glFinish();
    return 1;
}

// The text goes to the log alone and is not drawn on the surface, so GlPixel does not see it.
void DrawTextOverGl(WindowHandle window, int x, int y, const char* text, std::uint32_t colour) {
    Event& e = Record(Call::DrawTextOverGl, window);
    e.rect = {x, y, 0, 0};
    e.text = text ? text : "";
    e.colour = colour;
    if (!window || !KnownWindow(window) || !window->live) e.ok = false;
}

}  // namespace platform
