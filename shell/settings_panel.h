// The settings panel: height and division fields and the four buttons.
#pragma once

#include "platform/window_system.h"

extern platform::WindowHandle heightEdit;
extern platform::WindowHandle divisionsXEdit;
extern platform::WindowHandle divisionsZEdit;
extern platform::WindowHandle updateButton;
extern platform::WindowHandle quadsCheckBox;
extern platform::WindowHandle rotationButton;
extern platform::WindowHandle gridCheckBox;

platform::Result SettingsPanelProc(platform::WindowHandle window, unsigned message,
                                   platform::WParam wParam, platform::LParam lParam);
