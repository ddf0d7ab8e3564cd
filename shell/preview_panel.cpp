// The 192 x 192 preview at the top right: the picture stretched, or the prompt.
#include "shell/preview_panel.h"

#include "picture/picture_drawing.h"
#include "shell/main_window.h"
#include "terrain/terrain_document.h"

using namespace platform;

int CreatePreviewPanel() {
    WindowClass windowClass;
    windowClass.name = "BitmapWindow";
    windowClass.style = 0;
    windowClass.proc = PreviewPanelProc;
    windowClass.icon = IDI_APPLICATION;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = COLOR_HIGHLIGHT + 1;
    RegisterWindowClass(windowClass);
    previewPanel = CreateWindow(
        "BitmapWindow", nullptr,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME | WS_SYSMENU | WS_GROUP,
        document.clientWidth - 256, 0, 256, 256, mainWindow, 0);
    return 1;
}

Result PreviewPanelProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_PAINT: {
            DeviceContext dc = BeginPaint(window);
            if (document.terrainLoaded == 1) {
                PictureImage& picture = document.previewPicture;
                DrawPictureStretched(picture, dc, 0, 0, 192, 192, 0, 0, picture.pixelWidth,
                                     picture.pixelHeight, SRCCOPY);
            } else {
                SetTextColor(dc, Rgb(255, 0, 0));
                SetBackgroundTransparent(dc);
                TextOut(dc, 10, 10, "Votre Image", 11);
            }
            EndPaint(window, dc);
            return 0;
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
