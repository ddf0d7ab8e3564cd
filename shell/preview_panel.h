// The square preview at the top right: the picture with its proportions,
// centred, or the prompt; a left drag over it crops the picture to the
// rectangle dragged, a double click takes the whole picture again.
#pragma once

#include "platform/window_system.h"
#include "shell/shell.h"

// The pane at rect of parent, painting shell's whole picture and the crop
// in effect, or the one being dragged, over it; null when it could not be
// made.
platform::Window* CreatePreviewPanel(Shell& shell, platform::Window& parent, platform::Rect rect);
// Draws the document's whole picture and its crop into shell's preview at
// once, outside a paint, over the pane cleared.
void DrawPreviewNow(const Shell& shell);
