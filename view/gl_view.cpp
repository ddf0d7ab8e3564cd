// The 3D view's window, its context, its projection and its paint. A failed
// creation is undone before it is reported.
#include "view/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/message_box.h"
#include "view/scene.h"

using namespace platform;

Window* glView = nullptr;
GlContext* glViewContext = nullptr;

namespace {

constexpr int kDepthBits = 16;
const TerrainDocument* shown = nullptr;

int Fail(const char* message) {
    DestroyGlView();
    ShowMessage(message, "ERROR", BoxIcon::Warning);
    return 0;
}

void ShutdownError(const char* message) {
    ShowMessage(message, "SHUTDOWN ERROR", BoxIcon::Information);
}

void DrawFrame() {
    const TerrainDocument& document = *shown;
    const SceneStyle style{document.shadedMode == 1, document.quadMode != 0,
                           document.rotationDegrees};
    if (document.terrainLoaded == 1) {
        DrawTerrain(document.mesh, style);
    } else {
        DrawFlatGrid(document.divisionsX, document.divisionsZ, style);
    }
}

void GlViewHandler(Window& window, const Event& event) {
    if (const auto* resized = std::get_if<Resized>(&event)) {
        SetupProjection(resized->width, resized->height);
        Repaint(window);
    } else if (std::holds_alternative<Paint>(event)) {
        DrawFrame();
        SwapGlBuffers(window);
    }
}

}  // namespace

int CreateGlView(Window& parent, Rect rect, const TerrainDocument& document) {
    shown = &document;
    glView = CreateGlWindow(parent, rect, GlViewHandler);
    if (!glView) return Fail("Window Creation Error.");
    if (!GlFormatAvailable(kDepthBits)) return Fail("Can't Find A Suitable PixelFormat.");
    if (!AttachGlSurface(*glView, kDepthBits)) return Fail("Can't Set The PixelFormat.");
    glViewContext = CreateGlContext(*glView);
    if (!glViewContext) return Fail("Can't Create A GL Rendering Context.");
    if (!MakeGlCurrent(*glView, *glViewContext)) {
        return Fail("Can't Activate The GL Rendering Context.");
    }
    FocusWindow(*glView);
    SetupProjection(rect.width, rect.height);
    if (!InitGlState()) return Fail("Initialization Failed.");
    return 1;
}

void DestroyGlView() {
    if (glViewContext) {
        if (!DeleteGlContext(glViewContext)) ShutdownError("Release Rendering Context Failed.");
        glViewContext = nullptr;
    }
    // The handle goes whether or not the release worked: the shell keeps
    // addressing the view after a failed creation, and must reach no window.
    if (glView) {
        if (!DestroyWindow(*glView)) ShutdownError("Could Not Release hWnd.");
        glView = nullptr;
    }
}

void SetupProjection(int width, int height) {
    if (height == 0) height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height),
                   static_cast<double>(0.1f), 3000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ShowTextOverView(int x, int y, const char* text, Colour colour) {
    if (!glView || !glViewContext) return;
    DrawFrame();
    DrawGlText(*glView, x, y, text, colour);
    SwapGlBuffers(*glView);
}
