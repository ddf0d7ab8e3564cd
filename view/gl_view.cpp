// The "OpenGL" child window: its class, its context, its projection and its
// paint. A failed creation is undone before it is reported.
#include "view/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "platform/message_box.h"
#include "terrain/terrain_document.h"
#include "view/scene.h"

using namespace platform;

InstanceHandle moduleInstance = nullptr;
WindowHandle glView = nullptr;
DeviceContext glViewDC = nullptr;
GlContext glViewContext = nullptr;
PixelFormatDescriptor glPixelFormat{};

// The view's parent, set by the main window before it creates the view; the
// shell owns it (shell/main_window.h).
extern WindowHandle mainWindow;

namespace {

constexpr const char* kClassName = "OpenGL";
bool pixelFormatFilled = false;

void FillPixelFormat(int colorBits) {
    std::memset(&glPixelFormat, 0, sizeof glPixelFormat);
    glPixelFormat.nSize = sizeof(PixelFormatDescriptor);
    glPixelFormat.nVersion = 1;
    glPixelFormat.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    glPixelFormat.iPixelType = PFD_TYPE_RGBA;
    glPixelFormat.cColorBits = static_cast<std::uint8_t>(colorBits);
    glPixelFormat.cDepthBits = 16;
    glPixelFormat.iLayerType = PFD_MAIN_PLANE;
}

int Fail(const char* message) {
    DestroyGlView();
    MessageBox(nullptr, message, "ERROR", MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

void ShutdownError(const char* message) {
    MessageBox(nullptr, message, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int CreateGlView(int width, int height, int colorBits) {
    moduleInstance = GetModuleHandle();

    WindowClass windowClass;
    windowClass.name = kClassName;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.proc = GlViewProc;
    windowClass.icon = IDI_WINLOGO;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = 0;  // every paint covers the whole view
    if (!RegisterWindowClass(windowClass)) {
        MessageBox(nullptr, "Failed To Register The Window Class.", "ERROR",
                   MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    glView = CreateWindow(kClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME,
                          0, 0, width, height, mainWindow, 0);
    if (!glView) return Fail("Window Creation Error.");

    if (!pixelFormatFilled) {
        FillPixelFormat(colorBits);
        pixelFormatFilled = true;
    }

    glViewDC = GetDC(glView);
    if (!glViewDC) return Fail("Can't Create A GL Device Context.");

    int pixelFormat = ChoosePixelFormat(glViewDC, glPixelFormat);
    if (pixelFormat == 0) return Fail("Can't Find A Suitable PixelFormat.");
    if (!SetPixelFormat(glViewDC, pixelFormat, glPixelFormat))
        return Fail("Can't Set The PixelFormat.");

    glViewContext = CreateGlContext(glViewDC);
    if (!glViewContext) return Fail("Can't Create A GL Rendering Context.");
    if (!MakeCurrent(glViewDC, glViewContext)) return Fail("Can't Activate The GL Rendering Context.");

    ShowWindow(glView, SW_SHOW);
    SetForegroundWindow(glView);
    SetFocus(glView);
    SetupProjection(width, height);
    if (!InitGlState()) return Fail("Initialization Failed.");
    return 1;
}

void DestroyGlView() {
    if (glViewContext) {
        if (!MakeCurrent(nullptr, nullptr)) ShutdownError("Release Of DC And RC Failed.");
        if (!DeleteGlContext(glViewContext)) ShutdownError("Release Rendering Context Failed.");
        glViewContext = nullptr;
    }
    // The handles go whether or not their release worked: the shell keeps
    // addressing glView after a failed creation, and must reach no window.
    if (glViewDC) {
        if (!ReleaseDC(glView, glViewDC)) ShutdownError("Release Device Context Failed.");
        glViewDC = nullptr;
    }
    if (glView) {
        if (!DestroyWindow(glView)) ShutdownError("Could Not Release hWnd.");
        glView = nullptr;
    }
    if (!UnregisterWindowClass(kClassName)) ShutdownError("Could Not Unregister Class.");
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

Result GlViewProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_SIZE:
            SetupProjection(static_cast<int>(lParam & 0xFFFF),
                            static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFFFF));
            InvalidateRect(glView, 0);
            return 0;
        case WM_PAINT: {
            DeviceContext dc = BeginPaint(window);
            if (document.terrainLoaded == 1)
                DrawTerrain();
            else
                DrawFlatGrid();
            SwapBuffers(dc);
            EndPaint(window, dc);
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
