// Frames and panes on the real toolkit: the title and menu, client sizes as
// told to the handler, moving and sizing, closing and destroying.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/wx/wx_window.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// Compares only the latest reported size, so earlier ones may differ. A window that was told
// nothing gives false.
bool LastToldIsClientSize(const Window& window) {
    const std::vector<Resized>& sizes = TellsOf(&window).sizes;
    const Rect client = ClientRect(window);
    return !sizes.empty() && sizes.back().width == client.width &&
           sizes.back().height == client.height;
}

}  // namespace

TEST(Windows, AFrameShowsItsTitleAndMenuTellsItsClientSizeMenusAndCloseAndDiesWithItsPanes) {
    REQUIRE_DISPLAY();
    ForgetTold();
    WindowGuard frame{NewTestFrame("Fenêtre d'essai", 640, 480)};
    ASSERT_NE(frame.window, nullptr);
    Window* pane = CreatePane(*frame.window, {10, 20, 100, 50}, Fill::Highlight, RecordingHandler);
    ASSERT_NE(pane, nullptr);
    // The records were cleared before the frame was made and no events have been pumped here, so
    // this size must have been told during creation.
    EXPECT_TRUE(LastToldIsClientSize(*frame.window)) << "told its size once made";
    EXPECT_TRUE(LastToldIsClientSize(*pane));
    const Rect placed = ToolkitRect(*pane);
    EXPECT_EQ(placed.x, 10);
    EXPECT_EQ(placed.y, 20);
    EXPECT_EQ(placed.width, 100);
    EXPECT_EQ(placed.height, 50);

    auto* wxFrameWindow = static_cast<wxFrame*>(WxWindowOf(*frame.window));
    ASSERT_NE(wxFrameWindow, nullptr);
    EXPECT_EQ(wxFrameWindow->GetTitle(), wxString::FromUTF8("Fenêtre d'essai"));
    wxMenuBar* bar = wxFrameWindow->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Essai");
    wxMenu* menu = bar->GetMenu(0);
    // The separator counts as an item: two commands and one separator.
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "&Premier");
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), 7002);

    // Shown: its outer size is the one asked for, and the client size it
    // gets on screen reaches the handler.
    ShowWindow(*frame.window, true);
    // Both conditions are awaited together, since the frame may be on screen before its final
    // client size has reached the handler.
    ASSERT_TRUE(PumpUntil(
        [&] { return ShownOnScreen(*frame.window) && LastToldIsClientSize(*frame.window); }));
    EXPECT_EQ(wxFrameWindow->GetSize(), wxSize(640, 480));
    EXPECT_LT(ClientRect(*frame.window).height, 480) << "the menu bar is outside the client area";
    EXPECT_TRUE(ShownOnScreen(*pane)) << "a pane is shown with its frame";

    // Runs the menu command directly, without the loop, so the id is recorded by the time the call
    // returns.
    wxFrameWindow->ProcessCommand(7002);
    EXPECT_EQ(TellsOf(frame.window).menuIds, std::vector<int>{7002});

    // Closing is told; the frame stays until the program destroys it.
    wxFrameWindow->Close();
    EXPECT_EQ(TellsOf(frame.window).closeRequests, 1);
    EXPECT_NE(WxWindowOf(*frame.window), nullptr);

    // Cleared before the destruction, so that the sum checked below covers whatever is told during
    // it as well as after it.
    ForgetTold();
    EXPECT_TRUE(DestroyWindow(*frame.window));
    // Both Window objects are still passed on after the destruction: they must remain readable and
    // report that they have no toolkit window.
    EXPECT_EQ(WxWindowOf(*frame.window), nullptr);
    EXPECT_EQ(WxWindowOf(*pane), nullptr) << "its panes go with it";
    EXPECT_FALSE(DestroyWindow(*pane)) << "a destroyed window is left alone";
    PumpFor(50);
    EXPECT_EQ(TellsOf(frame.window).sizes.size() + TellsOf(frame.window).paints, 0u)
        << "nothing more reaches its handler";
    // The frame is already gone, so the guard must not destroy it again.
    frame.window = nullptr;
}

TEST(Windows, MoveWindowPlacesInTheParentClientAreaAndTellsEachNewSizeOnce) {
    REQUIRE_DISPLAY();
    ForgetTold();
    WindowGuard frame{NewTestFrame("Essai", 640, 480)};
    Window* pane = CreatePane(*frame.window, {0, 0, 30, 30}, Fill::Highlight, RecordingHandler);
    ASSERT_TRUE(ShowAndWait(*frame.window));

    struct Case {
        Rect asked;
        // How many Resized events the move may cause; 0 when only the position changes.
        int sizesTold;
        Rect placed;
    };
    // The order matters, as each row starts from the pane the previous one left. The second row
    // keeps 70 by 40 and so tells nothing; the third shrinks it to 0 by 0, which is a new size and
    // is told once.
    const Case cases[] = {
        {{5, 6, 70, 40}, 1, {5, 6, 70, 40}},
        {{15, 16, 70, 40}, 0, {15, 16, 70, 40}},  // moved, same size
        {{-4, 3, -10, -1}, 1, {-4, 3, 0, 0}},     // negative extents are 0
        {{0, 0, 200, 120}, 1, {0, 0, 200, 120}},
    };
    for (const Case& c : cases) {
        // Each count must belong to one move alone. No events are pumped before it is read, so the
        // size has to be told within MoveWindow itself.
        ForgetTold();
        MoveWindow(*pane, c.asked);
        const Rect r = ToolkitRect(*pane);
        EXPECT_EQ(TellsOf(pane).sizes.size(), static_cast<std::size_t>(c.sizesTold))
            << "move to " << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(r.x, c.placed.x);
        EXPECT_EQ(r.y, c.placed.y);
        EXPECT_EQ(r.width, c.placed.width);
        EXPECT_EQ(r.height, c.placed.height);
        // Where no size is expected the record is empty, and LastToldIsClientSize would give
        // false.
        if (c.sizesTold) {
            EXPECT_TRUE(LastToldIsClientSize(*pane));
        }
    }
    const Rect client = ClientRect(*pane);
    EXPECT_EQ(client.x, 0);
    // The last row left the pane 200 wide, so together with the next check a border may take 0 to
    // 9 pixels of the width in all.
    EXPECT_LE(client.width, 200) << "the border is outside the client area";
    EXPECT_GT(client.width, 190);
    // Whatever the toolkit does with the sizes later, no second report of the same size.
    ForgetTold();
    // An absent event gives nothing to wait for, so the loop simply runs for a fixed 50 ms.
    PumpFor(50);
    EXPECT_TRUE(TellsOf(pane).sizes.empty());
}
