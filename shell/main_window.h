// The program's document and windows, the main window and the layout of its
// three panes.
#pragma once

#include "platform/window_system.h"
#include "terrain/terrain_document.h"

// The window's one document; every handler works on it.
extern TerrainDocument document;

extern platform::Window* mainWindow;
extern platform::Window* previewPanel;
extern platform::Window* settingsPanel;
// glView lives with the 3D view (view/gl_view.h).

// Creates the main window and its panes, opens fileToOpen (when not null)
// once the window shows, runs the loop until the program quits and gives the
// document back. Returns the exit code.
int RunProgram(const char* fileToOpen = nullptr);
// The standard layout: the 3D view on the left, the side column of the
// preview above the settings, both shown.
void LayoutPanes(int width, int height);
// The 3D view over the whole client area; the side panes hidden.
void ShowLandscapeOnly(int width, int height);
