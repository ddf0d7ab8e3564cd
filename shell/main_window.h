// The main window and the layout of its three panes.
#pragma once

#include "shell/shell.h"

// Creates the main window and its panes over shell, opens fileToOpen (when
// not null) once the window shows, runs the loop until the program quits and
// gives the document back. Returns the exit code.
int RunProgram(Shell& shell, const char* fileToOpen = nullptr);
// The standard layout: the 3D view on the left, the side column of the
// preview above the settings, both shown.
void LayoutPanes(Shell& shell, int width, int height);
// The 3D view over the whole client area; the side panes hidden.
void ShowLandscapeOnly(Shell& shell, int width, int height);
