// The program's own window on the real toolkit: its title, icon and three
// panes, the two layouts, a resize, and the end when the user closes it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <cstdint>
#include <vector>

#include "platform/wx/wx_window.h"
#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/doubles/answers.h"
#include "tests/window/program_run.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

// The side column: as wide as the settings' groups need, 192 pixels or more.
int Side() { return TheShell().sideColumn; }

void ExpectRect(const Window* window, Rect expected, const char* what) {
    ASSERT_NE(window, nullptr) << what;
    const Rect r = ToolkitRect(*window);
    EXPECT_EQ(r.x, expected.x) << what;
    EXPECT_EQ(r.y, expected.y) << what;
    EXPECT_EQ(r.width, expected.width) << what;
    EXPECT_EQ(r.height, expected.height) << what;
}

// The settings scroll above the strip of "Mise à jour", which stays in sight.
int Strip() { return kActionsHeight; }

// The three panes as the layout puts them for the window's client size.
bool StandardLayout() {
    const Rect client = ClientRect(*TheShell().mainWindow);
    const Rect view = ToolkitRect(*glView);
    return client.width > Side() && view.width == client.width - Side() &&
           view.height == client.height &&
           ToolkitRect(*TheShell().panel.pane).height == client.height - Side() - Strip();
}

void ExpectStandardLayout(const char* when) {
    const Rect client = ClientRect(*TheShell().mainWindow);
    const int side = client.width - Side();
    ExpectRect(glView, {0, 0, side, client.height}, when);
    ExpectRect(TheShell().previewPanel, {side, 0, Side(), Side()}, when);
    ExpectRect(TheShell().panel.pane, {side, Side(), Side(), client.height - Side() - Strip()},
               when);
    ExpectRect(TheShell().panel.actions, {side, client.height - Strip(), Side(), Strip()}, when);
    EXPECT_TRUE(ShownOnScreen(*TheShell().previewPanel)) << when;
    EXPECT_TRUE(ShownOnScreen(*TheShell().panel.pane)) << when;
    EXPECT_TRUE(ShownOnScreen(*TheShell().panel.updateButton)) << when;
}

// What the user sees: the view black around its grid, the preview on the
// highlight colour with its red prompt, the settings on the panel colour.
void ExpectStandardPicture(const Capture& shown) {
    const int side = shown.width - Side();
    EXPECT_TRUE(Near(shown.At(4, 4), {0, 0, 0})) << "the 3D view";
    EXPECT_GT(shown.Count({0, 255, 0}, 0, 0, side, shown.height), 300) << "its grid";
    EXPECT_TRUE(Near(shown.At(side + 180, 150), ColourOf(Fill::Highlight))) << "the preview";
    EXPECT_GT(shown.Count({255, 0, 0}, side + 10, 10, 120, 25, 40), 20) << "\"Votre Image\"";
    EXPECT_TRUE(Near(shown.At(side + 10, shown.height - 10), ColourOf(Fill::Panel)))
        << "the settings panel";
}

std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

// The window manager is offered the icon at every size of the theme: the
// rounded tile, clear in its corners and opaque at its centre.
void ExpectProgramIcon() {
    const std::vector<WindowIcon> icons = WindowManagerIcons(*TheShell().mainWindow);
    std::vector<int> sizes;
    for (const WindowIcon& icon : icons) {
        sizes.push_back(icon.width);
        EXPECT_EQ(icon.height, icon.width);
        const int side = icon.width;
        EXPECT_EQ(Alpha(icon.argb.front()), 0u) << side << " px: its top-left corner";
        EXPECT_EQ(Alpha(icon.argb.back()), 0u) << side << " px: its bottom-right corner";
        EXPECT_EQ(Alpha(icon.argb[side / 2 * side + side / 2]), 255u) << side << " px: its centre";
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64, 128, 256}));
}

void LayoutScript() {
    auto* frame = static_cast<wxFrame*>(WxWindowOf(*TheShell().mainWindow));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(glView, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && StandardLayout(); }));
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("Kelvarion version 0.16"));
    EXPECT_GE(Side(), 192);
    EXPECT_EQ(frame->GetSize().GetWidth(), 640 + Side() - 192) << "widened with the column";
    EXPECT_EQ(ToolkitRect(*glView).width, 448);
    EXPECT_GE(ToolkitRect(*glView).height, 524) << "grown for the 3D view's start";
    // Every control lies in the panel's area, scrolled to when it is low.
    const auto* panel = dynamic_cast<const wxScrolledWindow*>(WxWindowOf(*TheShell().panel.pane));
    ASSERT_NE(panel, nullptr);
    const wxSize area = panel->GetVirtualSize();
    EXPECT_LE(area.GetWidth(), ClientRect(*TheShell().panel.pane).width) << "no scrolling across";
    for (const wxWindow* control : panel->GetChildren()) {
        const wxPoint at = panel->CalcUnscrolledPosition(control->GetPosition());
        EXPECT_GE(at.x, 0) << control->GetLabel();
        EXPECT_GE(at.y, 0) << control->GetLabel();
        EXPECT_LE(at.y + control->GetSize().GetHeight(), area.GetHeight()) << control->GetLabel();
        EXPECT_LE(at.x + control->GetSize().GetWidth(), area.GetWidth()) << control->GetLabel();
    }
    ExpectProgramIcon();
    ExpectStandardLayout("at start");
    Capture shown;
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(*TheShell().mainWindow);
        return shown.width > 0 &&
               shown.Count({255, 0, 0}, shown.width - 182, 10, 120, 25, 40) > 20 &&
               shown.Count({0, 255, 0}, 0, 0, shown.width - Side(), shown.height) > 300;
    }));
    SavePng(shown, KELVARION_BINARY_DIR "/window-test-start.png");
    ExpectStandardPicture(shown);

    // "&Paysage seulement": the view over the whole client area, the panels gone.
    frame->ProcessCommand(ID_VIEW_LANDSCAPE_ONLY);
    const Rect client = ClientRect(*TheShell().mainWindow);
    ExpectRect(glView, {0, 0, client.width, client.height}, "landscape only");
    EXPECT_FALSE(ShownOnScreen(*TheShell().previewPanel));
    EXPECT_FALSE(ShownOnScreen(*TheShell().panel.pane));
    EXPECT_FALSE(ShownOnScreen(*TheShell().panel.actions));
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(*TheShell().mainWindow);
        return shown.width > 0 && shown.CountAll(ColourOf(Fill::Highlight), 8) == 0 &&
               shown.Count(ColourOf(Fill::Panel), shown.width - Side(), Side(), Side(),
                           shown.height - Side(), 8) < 50 &&
               shown.Count({0, 255, 0}, shown.width - Side(), 0, Side(), shown.height) > 0;
    })) << "the panels still show, or the view does not reach the right edge";
    SavePng(shown, KELVARION_BINARY_DIR "/window-test-landscape.png");
    EXPECT_TRUE(Near(shown.At(shown.width - 10, shown.height - 10), {0, 0, 0}));

    frame->ProcessCommand(ID_VIEW_STANDARD);
    ExpectStandardLayout("standard again");
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(*TheShell().mainWindow);
        return shown.width > 0 && Near(shown.At(shown.width - 12, 150), ColourOf(Fill::Highlight));
    }));
    ExpectStandardPicture(shown);

    // A resize, from the landscape layout, brings the three panes back.
    frame->ProcessCommand(ID_VIEW_LANDSCAPE_ONLY);
    frame->SetSize(800, 600);
    EXPECT_TRUE(PumpUntil(
        [&] { return ClientRect(*TheShell().mainWindow).width == 800 && StandardLayout(); }));
    ExpectStandardLayout("after a resize to 800 x 600");
    EXPECT_TRUE(PumpUntil([&] {
        shown = CaptureClientArea(*TheShell().mainWindow);
        return shown.width == 800 && Near(shown.At(800 - 12, 150), ColourOf(Fill::Highlight));
    }));
    ExpectStandardPicture(shown);
}

}  // namespace

TEST(Program, OpensWithItsThreePanesFollowsTheLayoutsAndEndsWithStatusZeroWhenClosed) {
    REQUIRE_DISPLAY();
    const int exitCode = RunProgramWith([] {
        LayoutScript();
        CloseLikeTheUser(*TheShell().mainWindow);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
}
