// Sibling panes: one created earlier lies above those created after it, as
// the program's landscape layout expects of its 3D view over the panels.
#include <gtest/gtest.h>
#include <wx/window.h>

#include "platform/wx/wx_records.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

TEST(Stacking, AnEarlierSiblingCoversTheLaterOnes) {
    REQUIRE_DISPLAY();
    RegisterTestClasses();
    WindowClass menuPane;
    menuPane.name = "TestMenuPane";
    menuPane.proc = RecordingProc;
    menuPane.background = COLOR_MENU + 1;
    RegisterWindowClass(menuPane);
    const Colour first = SystemColourOf(COLOR_HIGHLIGHT);
    const Colour later = SystemColourOf(COLOR_MENU);
    ASSERT_FALSE(Near(first, later)) << "the theme's colours cannot tell the panes apart";

    WindowGuard frame{CreateWindow("TestFrame", "Empilement", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 400, 300, nullptr, 0)};
    const WindowHandle a =
        CreateWindow("TestPane", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame.window, 0);
    const WindowHandle b = CreateWindow("TestMenuPane", nullptr, WS_CHILD | WS_VISIBLE, 100, 0,
                                        100, 100, frame.window, 0);
    ShowWindow(frame.window, SW_SHOW);

    struct Case {
        int firstWidth;  // the earlier pane at 0, 0, this wide, 100 high
        bool laterShown;
        int x;           // where to look, at y 50
        bool seesFirst;
    };
    const Case cases[] = {
        {100, true, 50, true},   {100, true, 150, false},  // side by side
        {150, true, 125, true},  {150, true, 175, false},  // partly over the later one
        {200, false, 150, true},                           // wholly over it
        {150, true, 125, true},                            // partly again
        {100, true, 150, false},                           // back beside it
    };
    for (const Case& c : cases) {
        MoveWindow(a, 0, 0, c.firstWidth, 100, 1);
        EXPECT_EQ(WxWindowOf(b)->IsShown(), c.laterShown) << "first pane " << c.firstWidth << " wide";
        const Colour expected = c.seesFirst ? first : later;
        EXPECT_TRUE(PumpUntil([&] {
            const Capture shown = CaptureClientArea(frame.window);
            return shown.width > c.x && Near(shown.At(c.x, 50), expected);
        }, 2000)) << "first pane " << c.firstWidth << " wide, looking at " << c.x;
    }
    // What lies beyond the parent's client area does not count: covering all
    // of the client area covers a pane that reaches past it.
    MoveWindow(b, 100, 0, 100, 3000, 1);
    MoveWindow(a, 0, 0, 200, GetClientRect(frame.window).height, 1);
    EXPECT_FALSE(WxWindowOf(b)->IsShown());
    MoveWindow(b, 100, 0, 100, 100, 1);
    MoveWindow(a, 0, 0, 100, 100, 1);

    // Hidden by the program, a pane stays hidden when uncovered.
    ShowWindow(b, 0);
    MoveWindow(a, 0, 0, 100, 100, 1);
    EXPECT_FALSE(WxWindowOf(b)->IsShown());
    ShowWindow(b, SW_SHOW);
    EXPECT_TRUE(WxWindowOf(b)->IsShown());
}
