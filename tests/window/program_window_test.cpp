// The program's own window on the real toolkit: its title and three panes,
// the two layouts, a resize, and the end when the user closes it.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/scripted.h"
#include "platform/wx/wx_records.h"
#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "tests/window/program_run.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

void ExpectRect(WindowHandle window, Rect expected, const char* what) {
    const Rect r = ToolkitRect(window);
    EXPECT_EQ(r.x, expected.x) << what;
    EXPECT_EQ(r.y, expected.y) << what;
    EXPECT_EQ(r.width, expected.width) << what;
    EXPECT_EQ(r.height, expected.height) << what;
}

// The three panes as the layout puts them for the window's client size.
bool StandardLayout() {
    const Rect client = GetClientRect(mainWindow);
    const Rect view = ToolkitRect(glView);
    return client.width > 192 && view.width == client.width - 192 && view.height == client.height &&
           ToolkitRect(settingsPanel).height == client.height - 192;
}

void ExpectStandardLayout(const char* when) {
    const Rect client = GetClientRect(mainWindow);
    const int side = client.width - 192;
    ExpectRect(glView, {0, 0, side, client.height}, when);
    ExpectRect(previewPanel, {side, 0, 192, 192}, when);
    ExpectRect(settingsPanel, {side, 192, 192, client.height - 192}, when);
    EXPECT_TRUE(WxWindowOf(previewPanel)->IsShown()) << when;
    EXPECT_TRUE(WxWindowOf(settingsPanel)->IsShown()) << when;
}

// What the user sees: the view black around its grid, the preview on the
// highlight colour with its red prompt, the settings on the menu colour.
void ExpectStandardPicture(const Capture& shown) {
    const int side = shown.width - 192;
    EXPECT_TRUE(Near(shown.At(4, 4), {0, 0, 0})) << "the 3D view";
    EXPECT_GT(shown.Count({0, 255, 0}, 0, 0, side, shown.height), 300) << "its grid";
    EXPECT_TRUE(Near(shown.At(side + 180, 150), SystemColourOf(COLOR_HIGHLIGHT))) << "the preview";
    EXPECT_GT(shown.Count({255, 0, 0}, side + 10, 10, 120, 25, 40), 20) << "\"Votre Image\"";
    EXPECT_TRUE(Near(shown.At(side + 10, shown.height - 10), SystemColourOf(COLOR_MENU)))
        << "the settings panel";
}

void LayoutScript() {
    auto* frame = static_cast<wxFrame*>(WxWindowOf(mainWindow));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && StandardLayout(); }));
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Kelvarion version 0.16"));
    EXPECT_EQ(frame->GetSize(), wxSize(640, 480));
    ExpectStandardLayout("at start");
    Capture shown;
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(mainWindow);
        return shown.width > 0 && shown.Count({255, 0, 0}, shown.width - 182, 10, 120, 25, 40) > 20 &&
               shown.Count({0, 255, 0}, 0, 0, shown.width - 192, shown.height) > 300;
    }));
    SavePng(shown, KELVARION_BINARY_DIR "/window-test-start.png");
    ExpectStandardPicture(shown);

    // "&Paysage seulement": the view over the whole client area, the panels under it.
    frame->ProcessCommand(ID_VIEW_LANDSCAPE_ONLY);
    const Rect client = GetClientRect(mainWindow);
    ExpectRect(glView, {0, 0, client.width, client.height}, "landscape only");
    ExpectRect(previewPanel, {client.width - 192, 0, 192, 192}, "landscape only: not moved");
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(mainWindow);
        return shown.width > 0 && shown.Count(SystemColourOf(COLOR_HIGHLIGHT), 0, 0, shown.width,
                                              shown.height, 8) == 0 &&
               shown.Count(SystemColourOf(COLOR_MENU), shown.width - 192, 192, 192,
                           shown.height - 192, 8) < 50;
    })) << "the panels still show through the view";
    SavePng(shown, KELVARION_BINARY_DIR "/window-test-landscape.png");
    EXPECT_TRUE(Near(shown.At(shown.width - 10, shown.height - 10), {0, 0, 0}));

    frame->ProcessCommand(ID_VIEW_STANDARD);
    ExpectStandardLayout("standard again");
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(mainWindow);
        return shown.width > 0 &&
               Near(shown.At(shown.width - 12, 150), SystemColourOf(COLOR_HIGHLIGHT));
    }));
    ExpectStandardPicture(shown);

    // A resize, from the landscape layout, brings the three panes back.
    frame->ProcessCommand(ID_VIEW_LANDSCAPE_ONLY);
    frame->SetSize(800, 600);
    EXPECT_TRUE(PumpUntil([&] { return GetClientRect(mainWindow).width == 800 && StandardLayout(); }));
    ExpectStandardLayout("after a resize to 800 x 600");
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(mainWindow);
        return shown.width == 800 && Near(shown.At(800 - 12, 150), SystemColourOf(COLOR_HIGHLIGHT));
    }));
    ExpectStandardPicture(shown);
}

}  // namespace

TEST(Program, OpensWithItsThreePanesFollowsTheLayoutsAndEndsWithStatusZeroWhenClosed) {
    REQUIRE_DISPLAY();
    const int exitCode = RunProgram([] {
        LayoutScript();
        CloseLikeTheUser(mainWindow);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(platform::scripted::boxes.empty()) << platform::scripted::boxes.front().text;
}
