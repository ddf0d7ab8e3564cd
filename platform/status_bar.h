// The frame's status bar and what long work needs of the window: a line of
// text, a progress gauge with an "Annuler" button, Escape, and commands
// greyed while they would conflict.
#pragma once

#include "platform/window_system.h"

namespace platform {

// Gives frame a status bar along its bottom; the frame grows by the bar's
// height, so that its client area keeps its size. From then on the
// "Annuler" button and Escape, anywhere in the frame but in a dialog, reach
// the frame's handler as MenuChosen{cancelId}. False when it could not be
// made: the frame goes on without one.
bool CreateStatusBar(Window& frame, int cancelId);
// The bar's text, in UTF-8; nothing without a bar.
void SetStatusText(Window& frame, const char* text);
// Shows the gauge at fraction (0 to 1, clamped) and the "Annuler" button
// beside the text; a negative fraction hides both.
void ShowStatusProgress(Window& frame, double fraction);

// Greys the frame's menu item, or makes it available again.
void EnableMenuItem(Window& frame, int id, bool enabled);
// Greys a control (a button, a check box, a field), or makes it answer again.
void EnableControl(Window& control, bool enabled);

}  // namespace platform
