// The settings panel: height and division fields and the four buttons.
#pragma once

#include <string>

#include "platform/window_system.h"

extern platform::Window* heightEdit;
extern platform::Window* divisionsXEdit;
extern platform::Window* divisionsZEdit;
extern platform::Window* updateButton;
extern platform::Window* quadsCheckBox;
extern platform::Window* rotationButton;
extern platform::Window* gridCheckBox;

platform::Window* CreateSettingsPanel(platform::Window& parent, platform::Rect rect);

// At most the first 9 bytes of a field's text, never cutting a character in
// two: what the panel reads of a field.
std::string FieldPrefix(const std::string& text);
