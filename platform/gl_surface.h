// A double-buffered RGBA OpenGL surface with a depth buffer over a window,
// and its context. Each step that can fail is its own call, so that the view
// can say which one did.
#pragma once

#include "platform/window_system.h"

namespace platform {

struct GlContext;  // defined by the backend

// Makes a child window at rect that will carry a GL surface. Null on failure.
Window* CreateGlWindow(Window& parent, Rect rect, Handler handler);
// Whether the display offers a double-buffered RGBA format with a depth
// buffer of at least depthBits.
bool GlFormatAvailable(int depthBits);
// Puts a surface of that format over the whole of the window, which keeps it
// sized to its client area; once per window. False on failure.
bool AttachGlSurface(Window& window, int depthBits);
// A compatibility-profile context for the window's surface, or null.
GlContext* CreateGlContext(Window& window);
// Makes the context current on the window's surface, for good: the program
// has one. False on failure.
bool MakeGlCurrent(Window& window, GlContext& context);
// Releases the context (no longer current afterwards); false on failure.
bool DeleteGlContext(GlContext* context);
// Shows what was drawn into the back buffer.
void SwapGlBuffers(Window& window);
// Draws text in the default font into the current context's back buffer, its
// top-left corner at (x, y) in window pixels from the top left, over what the
// buffer holds; leaves the GL state as it found it.
void DrawGlText(Window& window, int x, int y, const char* text, Colour colour);

}  // namespace platform
