// The settings panel: height and division fields, the buttons and check boxes.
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
extern platform::Window* proportionsCheckBox;
extern platform::Window* baseEdit;
extern platform::Window* textureCheckBox;

platform::Window* CreateSettingsPanel(platform::Window& parent, platform::Rect rect);

// Shows a georeferenced model's real relief as the height and its ground's
// proportions as chosen, and makes them the document's, as "Mise à jour"
// would; the height is written so that the field reads back the same.
void ShowTrueScale(double height);

// At most the first 9 bytes of a field's text, never cutting a character in
// two: what the panel reads of a field.
std::string FieldPrefix(const std::string& text);
