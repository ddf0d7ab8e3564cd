// What the doubles' files share; not for the tests.
#pragma once

#include "tests/doubles/doubles.h"

namespace doubles {

// True when the step is to fail this time; counts the call.
bool Failing(Step step);
// The window's client size changed: its context's buffer follows, before
// the handler hears of it.
void ResizeGlBuffer(Window& window);
void ResetGl();
void ResetRecentFiles();
void ResetPanelLayout();
// A radio item chosen or checked: marked, the others of its run not.
void MarkRadioItem(Window& frame, int id);
// A control of parent: no handler, text as its label.
Window* MakeControl(Window& parent, WindowKind kind, platform::Rect rect, const char* text);

}  // namespace doubles
