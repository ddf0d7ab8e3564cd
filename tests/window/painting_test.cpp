// Painting on the real toolkit: text and stretched pixels in a paint over
// the pane's fill, drawing outside a paint, and PaintPending painting at once.
#include <gtest/gtest.h>

#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

const ::Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    yellow{255, 255, 0};

// 2 x 2 pixels, rows from the top: red and green above, blue and white below.
const std::uint8_t quadrants[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                    0,   0, 255, 255, 255, 255, 255, 255};

// The 2 x 2 picture is stretched to 40 x 40 at 100, 40, so each source pixel covers 20 x 20. The
// label stays above y 40, where the picture's own red begins.
void PaintLabelAndQuadrants(Window&, Painter& painter) {
    DrawText(painter, 10, 10, "Votre Image", {255, 0, 0});
    DrawPicture(painter, {100, 40, 40, 40}, quadrants, 2, 2);
}

// One pixel stretched over 20 x 20, which makes 400 yellow ones. The quadrants end at x 140, so
// this square at x 150 lies on bare pane fill.
void DrawYellowSquare(Painter& painter) {
    const std::uint8_t pixel[4] = {255, 255, 0, 255};
    DrawPicture(painter, {150, 80, 20, 20}, pixel, 1, 1);
}

}  // namespace

TEST(Painting, TextAndStretchedPixelsOnThePaneFill) {
    REQUIRE_DISPLAY();
    ForgetTold();
    WindowGuard frame{NewTestFrame("Peinture", 400, 300)};
    Window* pane = CreatePane(*frame.window, {0, 0, 200, 120}, Fill::Highlight, RecordingHandler);
    // Set before the frame is shown, so that the first paint already uses it.
    paintWith = PaintLabelAndQuadrants;
    ShowWindow(*frame.window, true);
    Capture shown;
    // A paint being told is not enough, as the screen may follow later. Red is counted in the top
    // 40 rows only, where it can come from the label but not from the red quadrant.
    ASSERT_TRUE(PumpUntil([&] {
        if (TellsOf(pane).paints == 0) return false;
        shown = CaptureClientArea(*pane);
        return shown.width > 0 && shown.Count(red, 0, 0, shown.width, 40) > 20;
    })) << "the label never showed";

    // Eight pixels in from the bottom right corner nothing is drawn, so the fill must show there.
    EXPECT_TRUE(Near(shown.At(shown.width - 8, shown.height - 8), ColourOf(Fill::Highlight)));
    EXPECT_GT(shown.Count(red, 10, 10, 100, 20), 20) << "the label starts at 10, 10";
    EXPECT_EQ(shown.Count(red, 0, 0, shown.width, 9), 0);
    EXPECT_EQ(shown.Count(red, 0, 0, 9, 40), 0);
    // Each source pixel fills a 20 x 20 quarter, top rows first.
    EXPECT_EQ(shown.Count(red, 100, 40, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(green, 120, 40, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(blue, 100, 60, 20, 20, 8), 400);
    EXPECT_EQ(shown.Count(white, 120, 60, 20, 20, 8), 400);

    // Outside a paint, straight onto the screen.
    DrawNow(*pane, DrawYellowSquare);
    EXPECT_EQ(CaptureClientArea(*pane).Count(yellow, 150, 80, 20, 20, 8), 400);

    // PaintPending paints before it returns.
    const int before = TellsOf(pane).paints;
    // Repaint alone may leave the paint for the loop, and no loop runs here: the count can only
    // rise by one if PaintPending does the painting itself.
    Repaint(*pane);
    PaintPending(*pane);
    EXPECT_EQ(TellsOf(pane).paints, before + 1);
    EXPECT_EQ(CaptureClientArea(*pane).Count(yellow, 150, 80, 20, 20, 8), 0)
        << "the repaint erased what was drawn outside it";
}

TEST(Painting, AnOutlineIsAPixelWideInsideItsRectangle) {
    REQUIRE_DISPLAY();
    ForgetTold();
    WindowGuard frame{NewTestFrame("Cadre", 400, 300)};
    Window* pane = CreatePane(*frame.window, {0, 0, 200, 120}, Fill::Highlight, RecordingHandler);
    // Installed before the frame is shown, like any paint routine here, so no paint goes by
    // without the outline.
    paintWith = [](Window&, Painter& painter) {
        DrawOutline(painter, {20, 30, 50, 40}, {255, 255, 0});
    };
    ShowWindow(*frame.window, true);
    Capture shown;
    ASSERT_TRUE(PumpUntil([&] {
        if (TellsOf(pane).paints == 0) return false;
        shown = CaptureClientArea(*pane);
        return shown.width > 0 && shown.CountAll(yellow, 8) > 0;
    })) << "the outline never showed";
    EXPECT_EQ(shown.Count(yellow, 20, 30, 50, 1, 8), 50) << "its top row";
    // The rectangle starts at y 30 and is 40 high, so its last row is 30 + 40 - 1 = 69. The right
    // column is likewise 20 + 50 - 1 = 69.
    EXPECT_EQ(shown.Count(yellow, 20, 69, 50, 1, 8), 50) << "its bottom row, inside";
    EXPECT_EQ(shown.Count(yellow, 20, 30, 1, 40, 8), 40);
    EXPECT_EQ(shown.Count(yellow, 69, 30, 1, 40, 8), 40);
    // The rows already count the four corners, so each column adds only 40 - 2 = 38, for 176
    // pixels in all. A filled rectangle would give 2000.
    EXPECT_EQ(shown.CountAll(yellow, 8), 2 * 50 + 2 * 38) << "nothing else, nothing filled";
}
