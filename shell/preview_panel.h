// The 192 x 192 preview at the top right: the picture stretched, or the prompt.
#pragma once

#include "platform/window_system.h"

platform::Window* CreatePreviewPanel(platform::Window& parent, platform::Rect rect);
// Draws the document's picture into the panel at once, outside a paint.
void DrawPreviewNow();
