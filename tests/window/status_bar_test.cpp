// The status bar on the real toolkit: the client area kept, the text, the
// gauge and "Annuler" shown only while work runs, Escape and the button
// telling the cancel id, and greyed commands.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "platform/status_bar.h"
#include "platform/wx/wx_window.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// The id handed to CreateStatusBar. It differs from the test menu's 7001 and 7002, so a recorded
// 7100 cannot be mistaken for a menu choice.
constexpr int kCancelId = 7100;

// Cancelling reaches the handler as a MenuChosen, so it is counted among the frame's menu ids; an
// id other than kCancelId adds 0.
int CancelsTold(const Window& frame) {
    int count = 0;
    for (int id : TellsOf(&frame).menuIds)
        count += id == kCancelId;
    return count;
}

}  // namespace

TEST(StatusBar, KeepsTheClientAreaShowsProgressOnlyWhileWorkRunsAndTellsCancel) {
    REQUIRE_DISPLAY();
    // The records outlive each test, and the counts of 1 and 2 below need them to start empty.
    ForgetTold();
    WindowGuard frame{NewTestFrame("Barre d'état", 640, 480)};
    ASSERT_NE(frame.window, nullptr);
    ASSERT_TRUE(ShowAndWait(*frame.window));
    const Rect before = ClientRect(*frame.window);
    ASSERT_TRUE(CreateStatusBar(*frame.window, kCancelId));
    EXPECT_FALSE(CreateStatusBar(*frame.window, kCancelId)) << "one bar per frame";
    // The result is dropped on purpose: this only gives the toolkit time to resize, and the
    // expectations that follow print the actual sizes.
    PumpUntil([&] { return ClientRect(*frame.window).height == before.height; });
    EXPECT_EQ(ClientRect(*frame.window).width, before.width);
    EXPECT_EQ(ClientRect(*frame.window).height, before.height) << "the frame grew by the bar";

    auto* wx = static_cast<wxFrame*>(WxWindowOf(*frame.window));
    wxStatusBar* bar = wx->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    SetStatusText(*frame.window, "Écrit : « à.stl » (3 Mo)");
    EXPECT_EQ(bar->GetStatusText(0), wxString::FromUTF8("Écrit : « à.stl » (3 Mo)"));

    auto* gauge = dynamic_cast<wxGauge*>(bar->FindWindow("progress"));
    auto* cancel = dynamic_cast<wxButton*>(bar->FindWindow("cancel"));
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_FALSE(cancel->IsShown());
    ShowStatusProgress(*frame.window, 0.25);
    EXPECT_TRUE(gauge->IsShown());
    EXPECT_TRUE(cancel->IsShown());
    // A share of the range in whole steps: with a range of 100, 0.25 would give 25.
    EXPECT_EQ(gauge->GetValue(), gauge->GetRange() / 4);
    ShowStatusProgress(*frame.window, 7.0);
    EXPECT_EQ(gauge->GetValue(), gauge->GetRange()) << "clamped";

    // The button, and Escape from the keyboard as a user presses it.
    wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
    // The event goes straight to the button, so its handler has run when ProcessWindowEvent
    // returns and no pumping is needed.
    click.SetEventObject(cancel);
    cancel->ProcessWindowEvent(click);
    EXPECT_EQ(CancelsTold(*frame.window), 1);
    // Focus goes to a child pane, so Escape has to work from inside the frame while the cancel is
    // still recorded under the frame.
    Window* pane = CreatePane(*frame.window, {0, 0, 100, 100}, Fill::Panel, RecordingHandler);
    ASSERT_NE(pane, nullptr);
    FocusWindow(*pane);
    // The simulated key goes to whichever window has the focus, so the focus must have arrived
    // before it is sent.
    ASSERT_TRUE(PumpUntil([&] { return WxWindowOf(*pane)->HasFocus(); }));
    wxUIActionSimulator user;
    user.Char(WXK_ESCAPE);
    // Unlike the click, the key comes back through the event loop. The total is 2: one from the
    // button, one from Escape.
    PumpUntil([&] { return CancelsTold(*frame.window) == 2; });
    EXPECT_EQ(CancelsTold(*frame.window), 2) << "Escape";

    // A negative share means no work is running, which hides both controls again.
    ShowStatusProgress(*frame.window, -1.0);
    EXPECT_FALSE(gauge->IsShown());
    EXPECT_FALSE(cancel->IsShown());

    EnableMenuItem(*frame.window, 7002, false);
    EXPECT_FALSE(wx->GetMenuBar()->IsEnabled(7002));
    EnableMenuItem(*frame.window, 7002, true);
    EXPECT_TRUE(wx->GetMenuBar()->IsEnabled(7002));
}
