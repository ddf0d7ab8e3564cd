// A double-buffered RGBA OpenGL context with a depth buffer on a window.
#pragma once

#include <cstdint>

#include "platform/window_system.h"

namespace platform {

struct GlContextRecord;
using GlContext = GlContextRecord*;

enum : std::uint32_t {
    PFD_DOUBLEBUFFER = 0x00000001,
    PFD_DRAW_TO_WINDOW = 0x00000004,
    PFD_SUPPORT_OPENGL = 0x00000020,
};
enum : std::uint8_t { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };

// The pixel format asked for; 40 bytes, fields in the usual order.
struct PixelFormatDescriptor {
    std::uint16_t nSize;
    std::uint16_t nVersion;
    std::uint32_t dwFlags;
    std::uint8_t iPixelType;
    std::uint8_t cColorBits;
    std::uint8_t cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    std::uint8_t cAlphaBits, cAlphaShift;
    std::uint8_t cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    std::uint8_t cDepthBits;
    std::uint8_t cStencilBits;
    std::uint8_t cAuxBuffers;
    std::uint8_t iLayerType;
    std::uint8_t bReserved;
    std::uint32_t dwLayerMask;
    std::uint32_t dwVisibleMask;
    std::uint32_t dwDamageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40);

// Index of the closest supported format, or 0.
int ChoosePixelFormat(DeviceContext dc, const PixelFormatDescriptor& format);
int SetPixelFormat(DeviceContext dc, int index, const PixelFormatDescriptor& format);
GlContext CreateGlContext(DeviceContext dc);  // null on failure
// dc and context both null: no context current.
int MakeCurrent(DeviceContext dc, GlContext context);
int DeleteGlContext(GlContext context);
int SwapBuffers(DeviceContext dc);

// Draws text in a colour straight into the front buffer of the window's GL
// surface, over whatever it shows, in the default font.
void DrawTextOverGl(WindowHandle window, int x, int y, const char* text, std::uint32_t colour);

}  // namespace platform
