// The main window and the layout of its three panes.
#include "shell/main_window.h"

#include <algorithm>
#include <string>

#include "platform/message_box.h"
#include "platform/panel_layout.h"
#include "platform/recent_files.h"
#include "platform/status_bar.h"
#include "platform/translation.h"
#include "resources/menu_resource.h"
#include "shell/light_mesh_maker.h"
#include "shell/menu_commands.h"
#include "shell/preview_panel.h"
#include "shell/settings_panel.h"
#include "shell/terrain_lifecycle.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

// The side column while the panes are being created; the layout that
// follows replaces it by the real one.
constexpr int kCreationColumn = 256;
// The narrowest side column.
constexpr int kSideColumn = 192;
// The window starts as tall as when the settings lay at fixed places below
// a column of 192 pixels: the 3D view keeps its start size, as the README's
// screenshot shows it (448 x 524 where the panes have no border).
constexpr int kStartSettingsHeight = 332;
// Below the preview at the window's smallest: a few rows of the settings,
// the rest scrolled to.
constexpr int kMinimumSettingsHeight = 120;
constexpr int kRecentFiles = 8;

void SwitchLayout(Shell& shell) {
    if (shell.landscapeOnly) {
        LayoutPanes(shell, shell.clientWidth, shell.clientHeight);
    } else {
        ShowLandscapeOnly(shell, shell.clientWidth, shell.clientHeight);
    }
}

// As wide as the settings' groups need, so that they never scroll across.
int SideColumnFor(const Window* settingsPanel) {
    return settingsPanel ? std::max(kSideColumn, PanelBestSize(*settingsPanel).width) : kSideColumn;
}

// A side column wider than the narrowest widens the window as much, so that
// the 3D view keeps its size; the window starts tall enough for it, the
// settings' border counted as the preview's. Once the panes are laid out.
void GrowForTheSideColumn(Shell& shell) {
    Window* preview = shell.previewPanel;
    if (!shell.mainWindow) return;
    const int border = preview ? shell.sideColumn - ClientRect(*preview).height : 0;
    GrowClientSize(*shell.mainWindow, shell.clientWidth + shell.sideColumn - kSideColumn,
                   kSideColumn + std::max(border, 0) + kStartSettingsHeight);
}

// Small enough for any screen, and for the view and the preview beside a
// few rows of the settings; the rest of them scrolls.
void KeepSettingsReachable(Shell& shell) {
    if (!shell.mainWindow || !shell.panel.pane) return;
    SetMinimumClientSize(*shell.mainWindow, 2 * shell.sideColumn,
                         shell.sideColumn + kMinimumSettingsHeight + kActionsHeight);
}

void MainWindowHandler(Shell& shell, const Event& event) {
    if (const auto* resized = std::get_if<Resized>(&event)) {
        shell.clientWidth = resized->width;
        shell.clientHeight = resized->height;
        LayoutPanes(shell, shell.clientWidth, shell.clientHeight);
    } else if (const auto* chosen = std::get_if<MenuChosen>(&event)) {
        if (chosen->id == ID_WORK_CANCEL) {
            shell.work.Cancel();
            return;
        }
        if (shell.commandInProgress) return;
        if (chosen->id == ID_VIEW_STANDARD) {
            LayoutPanes(shell, shell.clientWidth, shell.clientHeight);
        } else if (chosen->id == ID_VIEW_LANDSCAPE_ONLY) {
            ShowLandscapeOnly(shell, shell.clientWidth, shell.clientHeight);
        } else if (chosen->id == ID_VIEW_SWITCH_LAYOUT) {
            SwitchLayout(shell);
        } else if (chosen->id == ID_VIEW_START) {
            ShowStartView();
        } else if (chosen->id == ID_VIEW_FIT) {
            FrameTerrain();
        } else {
            RunMenuCommand(shell, chosen->id);
        }
    } else if (const auto* files = std::get_if<FilesToOpen>(&event)) {
        // One terrain at a time: the first file.
        if (!files->paths.empty()) OpenFileNamed(shell, files->paths.front());
    } else if (std::holds_alternative<CloseRequested>(event)) {
        Quit(0);
    }
}

}  // namespace

int RunProgram(Shell& shell, const char* fileToOpen) {
    shell.landscapeOnly = false;
    const std::string startFile = fileToOpen ? fileToOpen : "";
    shell.mainWindow =
        CreateFrame("Kelvarion version 0.16", 640, 480, *LoadMenuResource(IDR_MAIN_MENU),
                    [&shell](Window&, const Event& event) { MainWindowHandler(shell, event); });
    Window* const mainWindow = shell.mainWindow;
    if (!mainWindow) {
        // Without its window the program has nothing to run the loop for.
        ShowMessage(_("La fenêtre principale n'a pas pu être créée."), "MainWindow",
                    BoxIcon::Error);
        return 1;
    }
    // Without a bar the program still runs, its work's progress untold.
    CreateStatusBar(*mainWindow, ID_WORK_CANCEL);
    const int width = shell.clientWidth;
    const int height = shell.clientHeight;
    // A view that cannot be made has told why; the program goes on without it.
    CreateGlView(*mainWindow, {0, 0, width - kCreationColumn, height}, shell.document, shell.view);
    shell.previewPanel = CreatePreviewPanel(
        shell, *mainWindow, {width - kCreationColumn, 0, kCreationColumn, kCreationColumn});
    CreateSettingsPanel(shell, *mainWindow,
                        {width - kCreationColumn, kCreationColumn, kCreationColumn, height});
    shell.sideColumn = SideColumnFor(shell.panel.pane);
    LayoutPanes(shell, shell.clientWidth, shell.clientHeight);
    GrowForTheSideColumn(shell);
    KeepSettingsReachable(shell);
    AttachRecentFiles(*mainWindow, ID_FILE_RECENT, kRecentFiles);
    ShowWindow(*mainWindow, true);
    // Once the window shows, so that the file opens as a user would see it.
    if (!startFile.empty()) CallSoon([&shell, startFile] { OpenFileNamed(shell, startFile); });

    const int exitCode = RunLoop();
    // Work still running is stopped: an export leaves no file behind.
    shell.work.Abandon();
    DetachRecentFiles();
    StopLightMesh();
    EmptyDocument(shell.document);
    ReleaseTerrainArrays();
    return exitCode;
}

void LayoutPanes(Shell& shell, int width, int height) {
    shell.landscapeOnly = false;
    Window* const previewPanel = shell.previewPanel;
    Window* const settingsPanel = shell.panel.pane;
    if (shell.mainWindow) CheckMenuItem(*shell.mainWindow, ID_VIEW_STANDARD);
    // Extents that come out negative (a minimised or tiny window) are taken
    // as 0 by MoveWindow.
    const int side = shell.sideColumn;
    if (glView) MoveWindow(*glView, {0, 0, width - side, height});
    if (previewPanel) {
        MoveWindow(*previewPanel, {width - side, 0, side, side});
        ShowWindow(*previewPanel, true);
    }
    // The strip of "Mise à jour" at the bottom, the settings scrolling above
    // it; in a window too low for both, the strip first.
    Window* const actions = shell.panel.actions;
    const int below = std::max(0, height - side);
    const int strip = actions ? std::min(kActionsHeight, below) : 0;
    if (settingsPanel) {
        MoveWindow(*settingsPanel, {width - side, side, side, below - strip});
        ShowWindow(*settingsPanel, true);
    }
    if (actions) {
        MoveWindow(*actions, {width - side, side + below - strip, side, strip});
        if (shell.panel.updateButton)
            MoveWindow(*shell.panel.updateButton, ActionButtonRect(ClientRect(*actions).width));
        ShowWindow(*actions, true);
    }
}

void ShowLandscapeOnly(Shell& shell, int width, int height) {
    // Without a view there is nothing to cover the panes with.
    if (!glView) return;
    shell.landscapeOnly = true;
    if (shell.mainWindow) CheckMenuItem(*shell.mainWindow, ID_VIEW_LANDSCAPE_ONLY);
    MoveWindow(*glView, {0, 0, width, height});
    if (shell.previewPanel) ShowWindow(*shell.previewPanel, false);
    if (shell.panel.pane) ShowWindow(*shell.panel.pane, false);
    if (shell.panel.actions) ShowWindow(*shell.panel.actions, false);
}
