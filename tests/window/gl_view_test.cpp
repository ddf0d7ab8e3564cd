// The 3D view on the real GL context: made current while its frame is still
// hidden, it paints the flat grid on screen, and text drawn through GL over
// the current frame is on screen at once.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/glcanvas.h>

#include "platform/wx/wx_window.h"
#include "tests/doubles/answers.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

const ::Colour black{0, 0, 0}, green{0, 255, 0}, white{255, 255, 255};

// The last frame as glReadPixels gives it, turned to rows from the top. The
// frame stays in the back buffer after the swap on Mesa, whose front buffer
// is not read back from the window.
Capture ReadLastFrame(int width, int height) {
    Capture capture;
    capture.width = width;
    capture.height = height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    capture.rgb.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &capture.rgb[y * row]);
    }
    return capture;
}

struct ViewGuard {
    ~ViewGuard() {
        if (glView) DestroyGlView();
    }
};

}  // namespace

TEST(GlView, PaintsTheFlatGridAndTakesTextOverItWithoutTheLoop) {
    REQUIRE_DISPLAY();
    doubles::ResetAnswers();
    ForgetTold();
    TerrainDocument document;
    ViewState viewState;
    WindowGuard frame{NewTestFrame("Vue 3D", 500, 400)};
    ViewGuard view;
    ASSERT_TRUE(CreateGlView(*frame.window, {0, 0, 320, 240}, document, viewState));
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    wxGLCanvas* canvas = GlCanvasOf(*glView);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetClientSize(), WxWindowOf(*glView)->GetClientSize())
        << "the GL surface fills the view";

    ShowWindow(*frame.window, true);
    MoveWindow(*glView, {0, 0, 320, 240});
    const wxSize size = canvas->GetClientSize();
    Capture drawn, screen;
    ASSERT_TRUE(PumpUntil([&] {
        drawn = ReadLastFrame(size.GetWidth(), size.GetHeight());
        screen = CaptureClientArea(*glView);
        return drawn.CountAll(green) > 300 && screen.CountAll(green) > 300;
    })) << "the grid was never shown";
    ASSERT_EQ(screen.width, size.GetWidth());

    // The grid: green lines on black around the middle of the view, the
    // corners empty; what GL holds is what the screen shows.
    for (const Capture* c : {&drawn, &screen}) {
        EXPECT_GT(c->Count(green, c->width / 4, c->height / 4, c->width / 2, c->height / 2), 100);
        EXPECT_TRUE(Near(c->At(2, 2), black));
        EXPECT_TRUE(Near(c->At(c->width - 3, 2), black));
    }
    EXPECT_EQ(screen.CountAll(white), 0);

    // The busy text: white at 10, 10, on screen before any event runs.
    ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255});
    screen = CaptureClientArea(*glView);
    EXPECT_GT(screen.Count(white, 10, 10, 200, 20, 40), 40);
    EXPECT_EQ(screen.Count(white, 0, 0, screen.width, 9, 40), 0) << "the text starts at y 10";
    EXPECT_EQ(screen.Count(white, 0, 0, 9, screen.height, 40), 0) << "and at x 10";
    EXPECT_EQ(screen.Count(white, 0, 40, screen.width, screen.height - 40, 40), 0);
    EXPECT_GT(screen.CountAll(green), drawn.CountAll(green) / 2)
        << "the picture stays under the text";
    GLint depthTest = 0;
    glGetIntegerv(GL_DEPTH_TEST, &depthTest);
    EXPECT_EQ(depthTest, GL_TRUE) << "the view's GL state is given back";
    GLint blend = 1;
    glGetIntegerv(GL_BLEND, &blend);
    EXPECT_EQ(blend, GL_FALSE);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_BACK);

    // Text that starts outside the view is cut, not dropped.
    ShowTextOverView(-30, -4, "Veuillez patienter...", {255, 255, 255});
    EXPECT_GT(CaptureClientArea(*glView).Count(white, 0, 0, 200, 20, 40), 20);

    // The next paint draws a whole frame over it.
    Repaint(*glView);
    PaintPending(*glView);
    ASSERT_TRUE(PumpUntil([&] { return CaptureClientArea(*glView).CountAll(white, 40) == 0; }));
}
