// Windows, their classes and procedures, painting and the message loop: what
// Kelvarion asks of the window system. Backends: the wxWidgets one for the
// program, the recording fake for the headless tests.
#pragma once

#include <cstdint>

struct MenuResource;

namespace platform {

struct WindowRecord;
struct DeviceContextRecord;
using WindowHandle = WindowRecord*;
using DeviceContext = DeviceContextRecord*;
using Result = std::intptr_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using WindowProc = Result (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Messages. WM_SIZE carries the new client size as width | height << 16;
// WM_COMMAND carries id | notification << 16 in wParam, the control in lParam.
// WM_CREATE carries a CreateParams* in lParam.
enum : unsigned {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_COMMAND = 0x0111,
};

enum : unsigned { BN_CLICKED = 0 };

// Class styles.
enum : unsigned { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002 };

// Window styles. Controls take their own styles in the low 16 bits.
enum : std::uint32_t {
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_DLGFRAME = 0x00400000,
    WS_SYSMENU = 0x00080000,
    WS_GROUP = 0x00020000,
    ES_RIGHT = 0x0002,
    ES_NUMBER = 0x2000,
    BS_PUSHBUTTON = 0x0000,
    BS_CHECKBOX = 0x0002,
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// System colours, for class backgrounds (given as index + 1, as the classes
// of the program name them).
enum : int { COLOR_MENU = 4, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13 };

enum : int { IDI_APPLICATION = 32512, IDI_WINLOGO = 32517, IDC_ARROW = 32512 };

enum : int { SW_SHOW = 5, SW_SHOWDEFAULT = 10 };

struct WindowClass {
    const char* name = nullptr;
    unsigned style = 0;
    WindowProc proc = nullptr;
    int icon = 0;
    int cursor = 0;
    int background = 0;  // system colour index + 1, 0 for none
    const MenuResource* menu = nullptr;
};

struct CreateParams {
    const char* className;
    const char* text;
    std::uint32_t style;
    int x, y, width, height;
    WindowHandle parent;
    int id;
};

struct Rect {
    int x, y, width, height;
};

inline std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// The program's own module; classes are registered for it.
using InstanceHandle = void*;
InstanceHandle GetModuleHandle();

// Nonzero on success.
int RegisterWindowClass(const WindowClass& windowClass);
int UnregisterWindowClass(const char* className);

// Creates a window of a registered class, or a control of class "EDIT" or
// "button" (id is then its control id). Sends WM_CREATE, then WM_SIZE with
// the client size, before it returns. Null on failure.
WindowHandle CreateWindow(const char* className, const char* text, std::uint32_t style, int x,
                          int y, int width, int height, WindowHandle parent, int id);
int DestroyWindow(WindowHandle window);
// Default handling: WM_CLOSE destroys the window; the rest returns 0.
Result DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Calls the window's procedure at once.
Result SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Position and size relative to the parent's client area; sends WM_SIZE when
// the client size changes. Negative sizes are taken as 0.
int MoveWindow(WindowHandle window, int x, int y, int width, int height, int repaint);
Rect GetWindowRect(WindowHandle window);
Rect GetClientRect(WindowHandle window);
int ShowWindow(WindowHandle window, int showCommand);
int SetForegroundWindow(WindowHandle window);
WindowHandle SetFocus(WindowHandle window);

// Marks the whole window for repainting; erase fills it with the class
// background first.
int InvalidateRect(WindowHandle window, int erase);
// Paints at once if the window has anything to repaint.
int UpdateWindow(WindowHandle window);

DeviceContext BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window, DeviceContext dc);
DeviceContext GetDC(WindowHandle window);
int ReleaseDC(WindowHandle window, DeviceContext dc);

// Text in the default font, transparent background, colour from Rgb().
void SetTextColor(DeviceContext dc, std::uint32_t colour);
void SetBackgroundTransparent(DeviceContext dc);
void TextOut(DeviceContext dc, int x, int y, const char* text, int count);
// Stretches a bottom-up 24-bit (blue, green, red) buffer of sourceWidth x
// sourceHeight pixels, rows padded to 4 bytes, into the destination rectangle.
void DrawPixelsStretched(DeviceContext dc, int xDest, int yDest, int widthDest, int heightDest,
                         const std::uint8_t* pixels, int sourceWidth, int sourceHeight, int xSrc,
                         int ySrc, int widthSrc, int heightSrc);

// Controls.
int GetWindowText(WindowHandle window, char* buffer, int maxCount);
int SetWindowText(WindowHandle window, const char* text);
int GetCheck(WindowHandle checkBox);  // 0 unchecked, 1 checked
void SetCheck(WindowHandle checkBox, int checked);

// Starts the window system for this process; 0 when there is no display.
int InitWindowSystem(int& argc, char** argv);
// The message loop: dispatches until PostQuitMessage, then returns its code.
int RunMessageLoop();
void PostQuitMessage(int exitCode);

// The screen's logical resolution in dots per inch (96 where there is none).
int ScreenDotsPerInchX();
int ScreenDotsPerInchY();

}  // namespace platform
