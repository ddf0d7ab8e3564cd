// Painting on the real toolkit: text and stretched pixels in a paint, drawing
// outside a paint, the class background, and UpdateWindow painting at once.
#include <gtest/gtest.h>
#include <wx/window.h>

#include "platform/wx/wx_records.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

const Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    yellow{255, 255, 0};

// 2 x 2 pixels, bottom row first, blue green red, rows padded to 8 bytes:
// red and green on top, blue and white below.
const std::uint8_t quadrants[16] = {255, 0, 0, 255, 255, 255, 0, 0,
                                    0, 0, 255, 0, 255, 0, 0, 0};

void PaintLabelAndQuadrants(WindowHandle, DeviceContext dc) {
    SetTextColor(dc, Rgb(255, 0, 0));
    SetBackgroundTransparent(dc);
    TextOut(dc, 10, 10, "Votre Image", 11);
    DrawPixelsStretched(dc, 100, 40, 40, 40, quadrants, 2, 2, 0, 0, 2, 2);
}

int Paints(WindowHandle window) {
    const std::vector<unsigned> messages = MessagesOf(window);
    return static_cast<int>(std::count(messages.begin(), messages.end(), WM_PAINT));
}

}  // namespace

TEST(Painting, TextAndStretchedPixelsOnTheClassBackground) {
    REQUIRE_DISPLAY();
    RegisterTestClasses();
    seen.clear();
    WindowGuard frame{CreateWindow("TestFrame", "Peinture", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 400, 300, nullptr, 0)};
    const WindowHandle pane =
        CreateWindow("TestPane", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200, 120, frame.window, 0);
    paintWith = PaintLabelAndQuadrants;
    ShowWindow(frame.window, SW_SHOW);
    Capture shown;
    ASSERT_TRUE(PumpUntil([&] {
        if (Paints(pane) == 0) return false;
        shown = CaptureClientArea(pane);
        return shown.width == 200 && shown.Count(red, 0, 0, 200, 40) > 20;
    })) << "the label never showed";

    EXPECT_TRUE(Near(shown.At(190, 110), SystemColourOf(COLOR_HIGHLIGHT)));
    EXPECT_GT(shown.Count(red, 10, 10, 100, 20), 20) << "the label starts at 10, 10";
    EXPECT_EQ(shown.Count(red, 0, 0, 200, 9), 0);
    EXPECT_EQ(shown.Count(red, 0, 0, 9, 40), 0);
    // Each source pixel fills a 20 x 20 quarter, top rows first.
    EXPECT_EQ(shown.Count(red, 100, 40, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(green, 120, 40, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(blue, 100, 60, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(white, 120, 60, 20, 20, 8), 400);

    // Outside a paint, straight onto the screen.
    const std::uint8_t yellowPixel[4] = {0, 255, 255, 0};
    DeviceContext dc = GetDC(pane);
    DrawPixelsStretched(dc, 150, 80, 20, 20, yellowPixel, 1, 1, 0, 0, 1, 1);
    EXPECT_EQ(ReleaseDC(pane, dc), 1);
    EXPECT_EQ(CaptureClientArea(pane).Count(yellow, 150, 80, 20, 20, 8), 400);

    // UpdateWindow paints before it returns.
    const int before = Paints(pane);
    InvalidateRect(pane, 1);
    UpdateWindow(pane);
    EXPECT_EQ(Paints(pane), before + 1);
    EXPECT_EQ(CaptureClientArea(pane).Count(yellow, 150, 80, 20, 20, 8), 0)
        << "the repaint erased what was drawn outside it";
}
