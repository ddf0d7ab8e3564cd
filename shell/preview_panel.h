// The square preview at the top right: the picture with its proportions,
// centred, or the prompt.
#pragma once

#include "platform/window_system.h"
#include "shell/shell.h"

// The pane at rect of parent, painting shell's document; null when it could
// not be made.
platform::Window* CreatePreviewPanel(const Shell& shell, platform::Window& parent,
                                     platform::Rect rect);
// Draws the document's picture into shell's preview at once, outside a paint.
void DrawPreviewNow(const Shell& shell);
