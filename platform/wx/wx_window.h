// The toolkit's side of a Window, for the native dialogs and the window
// tests.
#pragma once

#include "platform/window_system.h"

class wxGLCanvas;
class wxWindow;

namespace platform {

// Null once the wx window is gone.
wxWindow* WxWindowOf(const Window& window);
wxGLCanvas* GlCanvasOf(const Window& window);
// The first frame made that is still there: what dialogs are modal to.
wxWindow* ProgramFrame();

}  // namespace platform
