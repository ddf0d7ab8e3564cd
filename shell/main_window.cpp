// The main window and the layout of its three panes.
#include "shell/main_window.h"

#include <algorithm>
#include <string>

#include "platform/message_box.h"
#include "platform/recent_files.h"
#include "resources/menu_resource.h"
#include "shell/menu_commands.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "view/gl_view.h"

using namespace platform;

TerrainDocument document;
Window* mainWindow = nullptr;
Window* previewPanel = nullptr;
Window* settingsPanel = nullptr;

namespace {

// The side column while the panes are being created; the layout that
// follows replaces it by the real one.
constexpr int kCreationColumn = 256;
constexpr int kSideColumn = 192;
constexpr int kRecentFiles = 8;

bool landscapeOnly = false;

void SwitchLayout() {
    if (landscapeOnly) {
        LayoutPanes(document.clientWidth, document.clientHeight);
    } else {
        ShowLandscapeOnly(document.clientWidth, document.clientHeight);
    }
}

// Small enough for any screen, large enough that every control of the
// settings panel shows: whatever controls it holds, below the preview.
void KeepSettingsVisible() {
    if (!mainWindow || !settingsPanel) return;
    constexpr int kMargin = 4;
    const int border = document.clientHeight - kSideColumn - ClientRect(*settingsPanel).height;
    const Rect controls = ChildrenExtent(*settingsPanel);
    SetMinimumClientSize(*mainWindow, 2 * kSideColumn,
                         kSideColumn + std::max(border, 0) + controls.height + kMargin);
}

void MainWindowHandler(Window&, const Event& event) {
    if (const auto* resized = std::get_if<Resized>(&event)) {
        document.clientWidth = resized->width;
        document.clientHeight = resized->height;
        LayoutPanes(document.clientWidth, document.clientHeight);
    } else if (const auto* chosen = std::get_if<MenuChosen>(&event)) {
        if (commandInProgress) return;
        if (chosen->id == ID_VIEW_STANDARD) {
            LayoutPanes(document.clientWidth, document.clientHeight);
        } else if (chosen->id == ID_VIEW_LANDSCAPE_ONLY) {
            ShowLandscapeOnly(document.clientWidth, document.clientHeight);
        } else if (chosen->id == ID_VIEW_SWITCH_LAYOUT) {
            SwitchLayout();
        } else if (chosen->id == ID_VIEW_START) {
            ShowStartView();
        } else if (chosen->id == ID_VIEW_FIT) {
            FrameTerrain();
        } else {
            RunMenuCommand(chosen->id);
        }
    } else if (const auto* files = std::get_if<FilesToOpen>(&event)) {
        // One terrain at a time: the first file.
        if (!files->paths.empty()) OpenFileNamed(files->paths.front());
    } else if (std::holds_alternative<CloseRequested>(event)) {
        Quit(0);
    }
}

std::string startFile;

void OpenStartFile() { OpenFileNamed(startFile); }

}  // namespace

int RunProgram(const char* fileToOpen) {
    landscapeOnly = false;
    startFile = fileToOpen ? fileToOpen : "";
    mainWindow = CreateFrame("Kelvarion version 0.16", 640, 480, *LoadMenuResource(IDR_MAIN_MENU),
                             MainWindowHandler);
    if (!mainWindow) {
        // Without its window the program has nothing to run the loop for.
        ShowMessage("La fenêtre principale n'a pas pu être créée.", "MainWindow", BoxIcon::Error);
        return 1;
    }
    const int width = document.clientWidth;
    const int height = document.clientHeight;
    // A view that cannot be made has told why; the program goes on without it.
    CreateGlView(*mainWindow, {0, 0, width - kCreationColumn, height}, document);
    previewPanel = CreatePreviewPanel(
        *mainWindow, {width - kCreationColumn, 0, kCreationColumn, kCreationColumn});
    settingsPanel = CreateSettingsPanel(
        *mainWindow, {width - kCreationColumn, kCreationColumn, kCreationColumn, height});
    LayoutPanes(document.clientWidth, document.clientHeight);
    KeepSettingsVisible();
    AttachRecentFiles(*mainWindow, ID_FILE_RECENT, kRecentFiles);
    ShowWindow(*mainWindow, true);
    // Once the window shows, so that the file opens as a user would see it.
    if (!startFile.empty()) CallSoon(OpenStartFile);

    const int exitCode = RunLoop();
    DetachRecentFiles();
    EmptyDocument();
    return exitCode;
}

void LayoutPanes(int width, int height) {
    landscapeOnly = false;
    if (mainWindow) CheckMenuItem(*mainWindow, ID_VIEW_STANDARD);
    // Extents that come out negative (a minimised or tiny window) are taken
    // as 0 by MoveWindow.
    if (glView) MoveWindow(*glView, {0, 0, width - kSideColumn, height});
    if (previewPanel) {
        MoveWindow(*previewPanel, {width - kSideColumn, 0, kSideColumn, kSideColumn});
        ShowWindow(*previewPanel, true);
    }
    if (settingsPanel) {
        MoveWindow(*settingsPanel,
                   {width - kSideColumn, kSideColumn, kSideColumn, height - kSideColumn});
        ShowWindow(*settingsPanel, true);
    }
}

void ShowLandscapeOnly(int width, int height) {
    // Without a view there is nothing to cover the panes with.
    if (!glView) return;
    landscapeOnly = true;
    if (mainWindow) CheckMenuItem(*mainWindow, ID_VIEW_LANDSCAPE_ONLY);
    MoveWindow(*glView, {0, 0, width, height});
    if (previewPanel) ShowWindow(*previewPanel, false);
    if (settingsPanel) ShowWindow(*settingsPanel, false);
}
