// The program's entry, the main window and its pane layout.
#pragma once

#include "platform/window_system.h"

extern platform::WindowHandle mainWindow;
extern platform::WindowHandle previewPanel;
extern platform::WindowHandle settingsPanel;
// glView lives with the 3D view (view/gl_view.h).

int WinMain(platform::InstanceHandle instance, platform::InstanceHandle previousInstance,
            const char* commandLine, int showCommand);
platform::Result MainWindowProc(platform::WindowHandle window, unsigned message,
                                platform::WParam wParam, platform::LParam lParam);
int CreatePreviewPanel();
int CreateSettingsPanel();
void LayoutPanes(int width, int height);
