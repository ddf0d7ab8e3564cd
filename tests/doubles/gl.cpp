// GL surfaces and contexts: real OSMesa contexts rendering into a buffer of
// their window's client size.
#include <GL/osmesa.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tests/doubles/state.h"

namespace doubles {

using namespace platform;

namespace {

// Backs the GL calls with OSMesa contexts drawing into memory, so that tests can read the pixels a
// window shows. A window needs a surface before CreateGlContext; MakeGlCurrent then binds a buffer
// of its client size, and SwapGlBuffers copies that buffer to shownFrame, where ShownPixel reads
// it. Deleting a context frees its OSMesa side but keeps the record in owned until ResetGl, so
// that old pointers stay readable.
std::vector<std::unique_ptr<GlContext>> owned;
std::vector<GlContext*> contexts;
GlContext* current = nullptr;

OSMesaContext Mesa(const GlContext& context) { return static_cast<OSMesaContext>(context.mesa); }

// Clears the buffer to the window's present size and binds it. The assign may move the storage, so
// OSMesa has to be given the pointer again. A window of 0 x 0 gets one pixel, since OSMesa refuses
// an empty size.
bool Bind(GlContext& context) {
    const Window& window = *context.window;
    context.width = std::max(window.clientWidth, 1);
    context.height = std::max(window.clientHeight, 1);
    context.buffer.assign(static_cast<std::size_t>(context.width) * context.height * 4, 0);
    return OSMesaMakeCurrent(Mesa(context), context.buffer.data(), GL_UNSIGNED_BYTE, context.width,
                             context.height) == GL_TRUE;
}

void Unbind() {
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    current = nullptr;
}

bool Live(const GlContext* context) {
    return context && !context->deleted &&
           std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

}  // namespace

void ResizeGlBuffer(Window& window) {
    // Another context of the window takes the new size when MakeGlCurrent next binds it.
    if (current && current->window == &window) Bind(*current);
}

void ResetGl() {
    // Comes first, so that no context is current while it is destroyed and current does not point
    // to a freed record.
    Unbind();
    for (GlContext* context : contexts)
        if (!context->deleted) OSMesaDestroyContext(Mesa(*context));
    contexts.clear();
    owned.clear();
}

const std::vector<GlContext*>& GlContexts() { return contexts; }
GlContext* CurrentGlContext() { return current; }

Colour ShownPixel(const Window& glWindow, int x, int y) {
    if (x < 0 || y < 0 || x >= glWindow.shownWidth || y >= glWindow.shownHeight) return {0, 0, 0};
    // Four bytes a pixel: in a frame 10 wide, x = 3, y = 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p =
        &glWindow.shownFrame[(static_cast<std::size_t>(y) * glWindow.shownWidth + x) * 4];
    return {p[0], p[1], p[2]};
}

}  // namespace doubles

namespace platform {

using namespace doubles;

bool GlFormatAvailable(int depthBits) {
    return !Failing(Step::GlFormatAvailable) && depthBits <= 32;
}

bool AttachGlSurface(Window& window, int depthBits) {
    if (Failing(Step::AttachGlSurface) || window.kind != WindowKind::GlWindow || window.destroyed ||
        window.hasSurface)
        return false;
    window.hasSurface = true;
    window.depthBits = depthBits;
    return true;
}

GlContext* CreateGlContext(Window& window) {
    if (Failing(Step::CreateGlContext) || !window.hasSurface || window.destroyed) return nullptr;
    OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_RGBA, window.depthBits, 0, 0, nullptr);
    if (!mesa) return nullptr;
    auto context = std::make_unique<GlContext>();
    context->window = &window;
    context->mesa = mesa;
    contexts.push_back(context.get());
    owned.push_back(std::move(context));
    return contexts.back();
}

bool MakeGlCurrent(Window& window, GlContext& context) {
    // Bind is tried last because it clears the buffer, which a call refused for another reason
    // must leave alone.
    if (Failing(Step::MakeGlCurrent) || !Live(&context) || context.window != &window ||
        window.destroyed || !Bind(context))
        return false;
    current = &context;
    static bool warned = false;
    if (!warned && !glGetString(GL_VERSION)) {
        warned = true;
        std::fputs(
            "kelvarion_test_doubles: gl* calls miss the OSMesa context; link the doubles "
            "ahead of libGL\n",
            stderr);
    }
    return true;
}

bool DeleteGlContext(GlContext* context) {
    if (Failing(Step::DeleteGlContext) || !Live(context)) return false;
    if (current == context) Unbind();
    OSMesaDestroyContext(Mesa(*context));
    context->mesa = nullptr;
    context->deleted = true;
    return true;
}

void SwapGlBuffers(Window& window) {
    ++window.swaps;
    // The swap is counted above even so, but the frame shown stays the previous one.
    if (!current || current->window != &window) return;
    // Drawing must be complete before the buffer is copied.
    glFinish();
    window.shownFrame = current->buffer;
    window.shownWidth = current->width;
    window.shownHeight = current->height;
}

void DrawGlText(Window& window, int x, int y, const char* text, Colour colour) {
    window.glTexts.push_back({x, y, text ? text : "", colour, false, window.swaps});
}

}  // namespace platform
