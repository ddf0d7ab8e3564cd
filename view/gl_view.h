// The "OpenGL" child window that owns the GL context and the projection.
#pragma once

#include "platform/gl_context.h"
#include "platform/window_system.h"

extern platform::InstanceHandle moduleInstance;
extern platform::WindowHandle glView;
extern platform::DeviceContext glViewDC;
extern platform::GlContext glViewContext;
extern platform::PixelFormatDescriptor glPixelFormat;

// 1 when the view and its current context exist; 0 after a failure that has
// been shown (caption "ERROR"), with what was made torn down first.
int CreateGlView(int width, int height, int colorBits);
void DestroyGlView();
void SetupProjection(int width, int height);
platform::Result GlViewProc(platform::WindowHandle window, unsigned message, platform::WParam wParam,
                            platform::LParam lParam);
