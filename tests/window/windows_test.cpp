// Windows of registered classes on the real toolkit: creation messages,
// the class menu, moving and sizing, closing.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "platform/wx/wx_records.h"
#include "tests/window/test_windows.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

WindowHandle createdChild = nullptr;

void CreateChildPane(WindowHandle frame) {
    createWith = nullptr;
    createdChild = CreateWindow("TestPane", nullptr, WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, frame, 0);
}

WindowHandle NewFrame(const char* title = "Essai") {
    return CreateWindow("TestFrame", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        640, 480, nullptr, 0);
}

bool LastSizeMatchesClient(WindowHandle window) {
    for (auto m = seen.rbegin(); m != seen.rend(); ++m) {
        if (m->window == window && m->message == WM_SIZE) {
            const Rect client = GetClientRect(window);
            return Width(m->lParam) == client.width && Height(m->lParam) == client.height;
        }
    }
    return false;
}

}  // namespace

TEST(Windows, CreationSendsCreateThenSizeAndClosingDestroysParentThenChildren) {
    REQUIRE_DISPLAY();
    RegisterTestClasses();
    seen.clear();
    createWith = CreateChildPane;
    WindowGuard frame{NewFrame("Fenêtre d'essai")};
    ASSERT_NE(frame.window, nullptr);
    ASSERT_NE(createdChild, nullptr);
    const WindowHandle child = createdChild;

    struct Step {
        WindowHandle window;
        unsigned message;
    };
    const std::vector<Step> expected = {
        {frame.window, WM_CREATE}, {child, WM_CREATE}, {child, WM_SIZE}, {frame.window, WM_SIZE}};
    ASSERT_GE(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].window, expected[i].window) << "message " << i;
        EXPECT_EQ(seen[i].message, expected[i].message) << "message " << i;
    }
    EXPECT_EQ(seen[0].createClass, "TestFrame");
    EXPECT_EQ(seen[0].createText, "Fenêtre d'essai");
    EXPECT_EQ(Width(seen[2].lParam), 100);
    EXPECT_EQ(Height(seen[2].lParam), 50);

    char title[64];
    EXPECT_EQ(GetWindowText(frame.window, title, sizeof title), 16);
    EXPECT_STREQ(title, "Fenêtre d'essai");
    EXPECT_EQ(GetWindowText(frame.window, title, 5), 3) << "ê is not cut in two";
    EXPECT_STREQ(title, "Fen");

    // The class menu, with its mnemonics and separator.
    auto* wxFrameWindow = static_cast<wxFrame*>(WxWindowOf(frame.window));
    wxMenuBar* bar = wxFrameWindow->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Essai");
    wxMenu* menu = bar->GetMenu(0);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabel(), "&Premier");
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_EQ(menu->FindItemByPosition(2)->GetId(), 7002);

    // Shown: its outer size is the one asked for, and the size it gets on
    // screen reaches the procedure.
    ShowWindow(frame.window, SW_SHOWDEFAULT);
    ASSERT_TRUE(PumpUntil([&] { return wxFrameWindow->IsShownOnScreen() && LastSizeMatchesClient(frame.window); }));
    EXPECT_EQ(wxFrameWindow->GetSize(), wxSize(640, 480));
    EXPECT_LT(GetClientRect(frame.window).height, 480) << "the menu bar is outside the client area";

    seen.clear();
    wxFrameWindow->ProcessCommand(7002);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, WM_COMMAND);
    EXPECT_EQ(seen[0].wParam, 7002u);

    seen.clear();
    wxFrameWindow->Close();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_CLOSE);
    EXPECT_EQ(seen[1].window, frame.window);
    EXPECT_EQ(seen[1].message, WM_DESTROY);
    EXPECT_EQ(seen[2].window, child);
    EXPECT_EQ(seen[2].message, WM_DESTROY);
    EXPECT_EQ(WxWindowOf(frame.window), nullptr);
    EXPECT_EQ(WxWindowOf(child), nullptr);
    EXPECT_EQ(DestroyWindow(child), 0) << "a destroyed window stays a harmless handle";
    PumpFor(20);
}

TEST(Windows, MoveWindowPlacesInTheParentClientAreaAndReportsSizeChangesOnce) {
    REQUIRE_DISPLAY();
    RegisterTestClasses();
    WindowGuard frame{NewFrame()};
    const WindowHandle child =
        CreateWindow("TestPane", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, frame.window, 0);
    ShowWindow(frame.window, SW_SHOW);
    PumpUntil([&] { return WxWindowOf(frame.window)->IsShownOnScreen(); });

    struct Case {
        int x, y, width, height;
        int sizes;  // WM_SIZE messages expected
        Rect placed;
    };
    const Case cases[] = {
        {5, 6, 70, 40, 1, {5, 6, 70, 40}},
        {15, 16, 70, 40, 0, {15, 16, 70, 40}},  // moved, same size
        {-4, 3, -10, -1, 1, {-4, 3, 0, 0}},     // negative sizes are 0
        {0, 0, 200, 120, 1, {0, 0, 200, 120}},
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(MoveWindow(child, c.x, c.y, c.width, c.height, 1), 1);
        const std::vector<unsigned> messages = MessagesOf(child);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_SIZE), c.sizes)
            << "move to " << c.x << "," << c.y;
        const Rect rect = GetWindowRect(child);
        EXPECT_EQ(rect.x, c.placed.x);
        EXPECT_EQ(rect.y, c.placed.y);
        EXPECT_EQ(rect.width, c.placed.width);
        EXPECT_EQ(rect.height, c.placed.height);
        const wxWindow* toolkit = WxWindowOf(child);
        EXPECT_EQ(toolkit->GetPosition(), wxPoint(c.placed.x, c.placed.y));
        EXPECT_EQ(GetClientRect(child).width, c.placed.width);
        if (c.sizes) {
            EXPECT_EQ(Width(seen.back().lParam), c.placed.width);
            EXPECT_EQ(Height(seen.back().lParam), c.placed.height);
        }
    }
    // Whatever the toolkit does with the sizes later, no second report of the same size.
    seen.clear();
    PumpFor(50);
    const std::vector<unsigned> later = MessagesOf(child);
    EXPECT_EQ(std::count(later.begin(), later.end(), WM_SIZE), 0);
}

TEST(Windows, ClassRegistry) {
    REQUIRE_DISPLAY();
    RegisterTestClasses();
    WindowClass once;
    once.name = "TestOnce";
    once.proc = RecordingProc;
    ASSERT_EQ(RegisterWindowClass(once), 1);
    EXPECT_EQ(RegisterWindowClass(once), 0) << "a name is registered once";
    once.name = "testonce";
    EXPECT_EQ(RegisterWindowClass(once), 0) << "names compare without case";
    once.name = "TestNoProc";
    once.proc = nullptr;
    EXPECT_EQ(RegisterWindowClass(once), 0);
    EXPECT_EQ(CreateWindow("TestMissing", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, 0),
              nullptr);

    const WindowHandle window =
        CreateWindow("TestOnce", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(UnregisterWindowClass("TestOnce"), 0) << "a window of the class still exists";
    EXPECT_EQ(DestroyWindow(window), 1);
    EXPECT_EQ(UnregisterWindowClass("TestOnce"), 1);
    EXPECT_EQ(UnregisterWindowClass("TestOnce"), 0);
    EXPECT_EQ(CreateWindow("TestOnce", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, 0),
              nullptr);
    PumpFor(20);
}
