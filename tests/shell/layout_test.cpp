// The pane layout on every size, the two view commands, and the commands the
// main window passes on or ignores.
#include <GL/gl.h>

#include <vector>

#include "resources/menu_resource.h"
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "tests/shell/shell_fixture.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

void ExpectPanes(const PaneRects& actual, const PaneRects& expected, const char* when) {
    EXPECT_EQ(actual.glView, expected.glView) << when;
    EXPECT_EQ(actual.preview, expected.preview) << when;
    EXPECT_EQ(actual.settings, expected.settings) << when;
}

// The column takes 192 of the 800 pixels and leaves 608; the preview is 192 square, and the
// settings get the remaining 600 - 192 = 408.
const PaneRects k800x600{{0, 0, 608, 600}, {608, 0, 192, 192}, {608, 192, 192, 408}};

}  // namespace

// name also becomes the ending of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct LayoutCase {
    const char* name;
    int width, height;
    PaneRects panes;
};

// GoogleTest finds this through the type's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesThePanesWithA192PixelColumn) {
    const LayoutCase& c = GetParam();
    PaneRects panes{};
    Run({[&] {
        doubles::ResizeClient(*shell.mainWindow, c.width, c.height);
        panes = Panes();
    }});

    EXPECT_EQ(shell.clientWidth, c.width);
    EXPECT_EQ(shell.clientHeight, c.height);
    ExpectPanes(panes, c.panes, c.name);
}

// Widths and heights stop at 0 but positions do not. Narrow: 150 - 192 = -42 is the column's x,
// the view is 0 wide and the settings are 400 - 192 = 208 high. Low: the settings' 100 - 192 comes
// out as 0, while the preview keeps its 192.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(
        LayoutCase{"Size800x600", 800, 600, k800x600},
        // Minimised: the negative extents come out as 0.
        LayoutCase{"Minimised", 0, 0, {{0, 0, 0, 0}, {-192, 0, 192, 192}, {-192, 192, 192, 0}}},
        LayoutCase{"Narrow", 150, 400, {{0, 0, 0, 400}, {-42, 0, 192, 192}, {-42, 192, 192, 208}}},
        LayoutCase{"Low", 500, 100, {{0, 0, 308, 100}, {308, 0, 192, 192}, {308, 192, 192, 0}}},
        LayoutCase{
            "ExactlyTheColumn", 192, 192, {{0, 0, 0, 192}, {0, 0, 192, 192}, {0, 192, 192, 0}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(ShellTest, RestoringAfterMinimisingBringsTheLayoutBack) {
    PaneRects restored{};
    Run({[&] {
        doubles::ResizeClient(*shell.mainWindow, 0, 0);
        doubles::ResizeClient(*shell.mainWindow, 800, 600);
        restored = Panes();
    }});
    ExpectPanes(restored, k800x600, "restored");
}

// Each step is a separate action, so that the panes are painted in between
// as the user would see them.
TEST_F(ShellTest, LandscapeOnlyThenStandardThenResize) {
    // The flags start at the opposite of what is expected, so a step that is not run fails the
    // test.
    PaneRects landscape{}, standard{}, resized{};
    bool panelsInLandscape = true, panelsInStandard = false, panelsAfterResize = false;
    int viewShownWidth = 0;
    int previewPaintsHidden = 0, previewPaintsBack = 0;
    Run({[&] {
             doubles::ResizeClient(*shell.mainWindow, 800, 600);
             doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_LANDSCAPE_ONLY);
         },
         [&] {
             landscape = Panes();
             // Either panel still showing is a failure here, hence the "or"; PanelsOnScreen, used
             // in the other two steps, needs both.
             panelsInLandscape =
                 doubles::OnScreen(*shell.previewPanel) || doubles::OnScreen(*shell.panel.pane);
             // Read one action after the command, so that a paint at the new size can come in
             // between.
             viewShownWidth = glView->shownWidth;
             previewPaintsHidden = shell.previewPanel->paints;
             doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_STANDARD);
         },
         [&] {
             standard = Panes();
             panelsInStandard = PanelsOnScreen();
             previewPaintsBack = shell.previewPanel->paints;
             // Hidden again first, so that the resize starts from the landscape layout. The widths
             // and heights expected after it come from 700 - 192 = 508 and 500 - 192 = 308.
             doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_LANDSCAPE_ONLY);
             doubles::ResizeClient(*shell.mainWindow, 700, 500);
         },
         [&] {
             resized = Panes();
             panelsAfterResize = PanelsOnScreen();
         }});

    // The view covers the client area, the panels hidden under it.
    EXPECT_EQ(landscape.glView, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(viewShownWidth, 800) << "the view painted at its new size";
    EXPECT_FALSE(panelsInLandscape);
    ExpectPanes(standard, k800x600, "standard");
    EXPECT_TRUE(panelsInStandard);
    EXPECT_GT(previewPaintsBack, previewPaintsHidden) << "the preview painted again";
    // A resize brings the standard layout back.
    ExpectPanes(resized, {{0, 0, 508, 500}, {508, 0, 192, 192}, {508, 192, 192, 308}}, "resized");
    EXPECT_TRUE(panelsAfterResize);
}

TEST_F(ShellTest, IgnoresCommandsItDoesNotKnow) {
    PaneRects before{}, after{};
    bool quit = true;
    Run({[&] {
        before = Panes();
        // 0 also occurs in the File menu's own list of ids, and 4016 comes right after 4015, the
        // last export there.
        for (int id : {0, 1, 4000, 4016, 0xFFFF, -1})
            doubles::ChooseMenuItem(*shell.mainWindow, id);
        after = Panes();
        quit = doubles::QuitCalled();
    }});
    ExpectPanes(after, before, "after unknown commands");
    EXPECT_FALSE(quit);
    EXPECT_TRUE(doubles::boxes.empty());
    EXPECT_TRUE(doubles::dialogs.empty());
}

TEST_F(ShellTest, PassesMenuCommandsOn) {
    Run({[&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_HELP_HELP); }});
    ASSERT_EQ(doubles::boxes.size(), 1u);
    // Compared with HelpText() itself, so the help can be reworded without touching this test.
    EXPECT_EQ(doubles::boxes[0].text, HelpText());
    EXPECT_EQ(doubles::boxes[0].caption, "Aide de Kelvarion");
}

TEST_F(ShellTest, IgnoresEveryCommandWhileOneIsWorking) {
    PaneRects panes{};
    bool quit = true;
    Run({[&] {
        doubles::ResizeClient(*shell.mainWindow, 800, 600);
        // Lives until the end of the action, so the four commands and both readings fall within
        // its scope; an unnamed temporary would be gone at the semicolon.
        const CommandGuard working(shell);
        // Each command would leave its own trace: changed panes, a message box, a file dialog, or
        // the quit flag.
        for (int id : {ID_VIEW_LANDSCAPE_ONLY, ID_HELP_HELP, ID_FILE_OPEN_IMAGE, ID_FILE_QUIT})
            doubles::ChooseMenuItem(*shell.mainWindow, id);
        panes = Panes();
        quit = doubles::QuitCalled();
    }});
    ExpectPanes(panes, k800x600, "while a command works");
    EXPECT_FALSE(quit);
    EXPECT_TRUE(doubles::boxes.empty());
    EXPECT_TRUE(doubles::dialogs.empty());
}

// Moving the view resets its viewport to the new size, and the next frame
// fills it.
TEST_F(ShellTest, LayoutResizesTheViewport) {
    std::vector<GLint> viewport;
    int shownWidth = 0, shownHeight = 0;
    Run({[&] { doubles::ResizeClient(*shell.mainWindow, 800, 600); },
         [&] {
             // GL_VIEWPORT gives four values: x, y, width and height. They are read in a second
             // action, once the frame after the resize has been drawn.
             GLint v[4];
             glGetIntegerv(GL_VIEWPORT, v);
             viewport.assign(v, v + 4);
             shownWidth = glView->shownWidth;
             shownHeight = glView->shownHeight;
         }});
    EXPECT_EQ(viewport, (std::vector<GLint>{0, 0, 608, 600}));
    EXPECT_EQ(shownWidth, 608);
    EXPECT_EQ(shownHeight, 600);
}
