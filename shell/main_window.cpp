// The program's entry, the main window and the layout of its three panes.
#include "shell/main_window.h"

#include "platform/message_box.h"
#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/gl_view.h"

using namespace platform;

WindowHandle mainWindow = nullptr;
WindowHandle previewPanel = nullptr;
WindowHandle settingsPanel = nullptr;

namespace {

// The side column while the main window is being created; the first resize
// replaces it by the real one.
constexpr int kCreationColumn = 256;
constexpr int kSideColumn = 192;

}  // namespace

int WinMain(InstanceHandle, InstanceHandle, const char*, int showCommand) {
    WindowClass windowClass;
    windowClass.name = "MainWindow";
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.proc = MainWindowProc;
    windowClass.icon = IDI_APPLICATION;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = COLOR_APPWORKSPACE + 1;
    windowClass.menu = LoadMenuResource(IDR_MAIN_MENU);
    if (!RegisterWindowClass(windowClass)) {
        MessageBox(nullptr, "Le programme nécessite Windows NT !", "MainWindow", MB_ICONERROR);
        return 0;
    }

    mainWindow = CreateWindow("MainWindow", "Kelvarion version 0.16", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, 0);
    if (!mainWindow) {
        // Without its window the program has nothing to run the loop for.
        MessageBox(nullptr, "La fenêtre principale n'a pas pu être créée.", "MainWindow",
                   MB_ICONERROR);
        return 1;
    }
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);

    int exitCode = RunMessageLoop();

    if (document.terrainLoaded == 1) {
        FreeTerrainMesh();
        if (document.shadedMode == 1) FreeFaceNormals();
    }
    return exitCode;
}

Result MainWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_CREATE:
            // The panes take it as their parent before CreateWindow returns.
            mainWindow = window;
            CreateGlView(document.clientWidth - kCreationColumn, document.clientHeight, 32);
            CreatePreviewPanel();
            CreateSettingsPanel();
            InitImageFileDialog(window);
            InitExportFileDialog(window);
            return 0;
        case WM_SIZE:
            document.clientWidth = static_cast<std::int32_t>(lParam & 0xFFFF);
            document.clientHeight =
                static_cast<std::int32_t>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFFFF);
            LayoutPanes(document.clientWidth, document.clientHeight);
            return 0;
        case WM_COMMAND: {
            if (commandInProgress) return 0;
            int id = static_cast<int>(wParam & 0xFFFF);
            if (id == ID_VIEW_STANDARD)
                LayoutPanes(document.clientWidth, document.clientHeight);
            else if (id == ID_VIEW_LANDSCAPE_ONLY)
                MoveWindow(glView, 0, 0, document.clientWidth, document.clientHeight, 1);
            else if (id >= ID_FILE_NEW && id <= ID_FILE_EXPORT_WAVEFRONT)
                RunMenuCommand(id);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

void LayoutPanes(int width, int height) {
    // Extents that come out negative (a minimised or tiny window) are taken
    // as 0 by MoveWindow.
    MoveWindow(glView, 0, 0, width - kSideColumn, height, 1);
    MoveWindow(previewPanel, width - kSideColumn, 0, kSideColumn, kSideColumn, 1);
    MoveWindow(settingsPanel, width - kSideColumn, kSideColumn, kSideColumn, height - kSideColumn,
               1);
}

int CreateSettingsPanel() {
    WindowClass windowClass;
    windowClass.name = "SettingWindow";
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.proc = SettingsPanelProc;
    windowClass.icon = IDI_APPLICATION;
    windowClass.cursor = IDC_ARROW;
    windowClass.background = COLOR_MENU + 1;
    RegisterWindowClass(windowClass);
    settingsPanel = CreateWindow("SettingWindow", nullptr,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME,
                                 document.clientWidth - kCreationColumn, kCreationColumn,
                                 kCreationColumn, document.clientHeight, mainWindow, 0);
    return 1;
}
