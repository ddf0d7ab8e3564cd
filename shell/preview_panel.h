#pragma once

#include "platform/window_system.h"

platform::Result PreviewPanelProc(platform::WindowHandle window, unsigned message,
                                  platform::WParam wParam, platform::LParam lParam);
