// The pane layout on every size, the two view commands, and the commands
// the main window passes on or ignores.
#include <GL/gl.h>

#include <ostream>
#include <vector>

#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "terrain/terrain_document.h"
#include "tests/shell/shell_fixture.h"
#include "view/gl_view.h"

using namespace platform;
using fake::Call;

struct LayoutCase {
    const char* name;
    int width, height;
    Rect glView, preview, settings;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, PlacesThePanesWithA192PixelColumn) {
    const LayoutCase& c = GetParam();
    PaneRects panes{};
    std::vector<fake::Event> moves;
    RunProgram({[&] {
        fake::ClearLog();
        fake::ResizeClient(mainWindow, c.width, c.height);
        panes = Panes();
        moves = fake::Calls(Call::MoveWindow);
    }});

    EXPECT_EQ(document.clientWidth, c.width);
    EXPECT_EQ(document.clientHeight, c.height);
    EXPECT_EQ(panes.glView, c.glView);
    EXPECT_EQ(panes.preview, c.preview);
    EXPECT_EQ(panes.settings, c.settings);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].window, glView);
    EXPECT_EQ(moves[1].window, previewPanel);
    EXPECT_EQ(moves[2].window, settingsPanel);
    for (const fake::Event& move : moves) EXPECT_EQ(move.value, 1) << "repaint asked";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(
        LayoutCase{"Size800x600", 800, 600, {0, 0, 608, 600}, {608, 0, 192, 192},
                   {608, 192, 192, 408}},
        // Minimised: the negative extents come out as 0.
        LayoutCase{"Minimised", 0, 0, {0, 0, 0, 0}, {-192, 0, 192, 192}, {-192, 192, 192, 0}},
        LayoutCase{"Narrow", 150, 400, {0, 0, 0, 400}, {-42, 0, 192, 192}, {-42, 192, 192, 208}},
        LayoutCase{"Low", 500, 100, {0, 0, 308, 100}, {308, 0, 192, 192}, {308, 192, 192, 0}},
        LayoutCase{"ExactlyTheColumn", 192, 192, {0, 0, 0, 192}, {0, 0, 192, 192},
                   {0, 192, 192, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(ShellTest, RestoringAfterMinimisingBringsTheLayoutBack) {
    PaneRects restored{};
    RunProgram({[&] {
        fake::ResizeClient(mainWindow, 0, 0);
        fake::ResizeClient(mainWindow, 800, 600);
        restored = Panes();
    }});
    EXPECT_EQ(restored.glView, (Rect{0, 0, 608, 600}));
    EXPECT_EQ(restored.preview, (Rect{608, 0, 192, 192}));
    EXPECT_EQ(restored.settings, (Rect{608, 192, 192, 408}));
}

TEST_F(ShellTest, LandscapeOnlyThenStandardThenResize) {
    PaneRects landscape{}, standard{}, landscapeAgain{}, resized{};
    bool panelsShown = false;
    RunProgram({[&] {
        fake::ResizeClient(mainWindow, 800, 600);
        fake::ChooseMenuItem(mainWindow, ID_VIEW_LANDSCAPE_ONLY);
        landscape = Panes();
        panelsShown = fake::IsVisible(previewPanel) && fake::IsVisible(settingsPanel);
        fake::ChooseMenuItem(mainWindow, ID_VIEW_STANDARD);
        standard = Panes();
        fake::ChooseMenuItem(mainWindow, ID_VIEW_LANDSCAPE_ONLY);
        landscapeAgain = Panes();
        fake::ResizeClient(mainWindow, 700, 500);
        resized = Panes();
    }});

    // The view covers the client area; the panels stay where they were.
    EXPECT_EQ(landscape.glView, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(landscape.preview, (Rect{608, 0, 192, 192}));
    EXPECT_EQ(landscape.settings, (Rect{608, 192, 192, 408}));
    EXPECT_EQ(standard.glView, (Rect{0, 0, 608, 600}));
    EXPECT_EQ(standard.preview, (Rect{608, 0, 192, 192}));
    EXPECT_EQ(standard.settings, (Rect{608, 192, 192, 408}));
    EXPECT_EQ(landscapeAgain.glView, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(resized.glView, (Rect{0, 0, 508, 500}));
    EXPECT_EQ(resized.preview, (Rect{508, 0, 192, 192}));
    EXPECT_EQ(resized.settings, (Rect{508, 192, 192, 308}));
    EXPECT_TRUE(panelsShown) << "covered, not hidden";
}

TEST_F(ShellTest, IgnoresCommandsItDoesNotKnow) {
    std::vector<fake::Event> log;
    std::vector<Result> results;
    RunProgram({[&] {
        fake::ClearLog();
        for (WParam id : {WParam{0}, WParam{4000}, WParam{4012}, WParam{0xFFFF}, WParam{1}})
            results.push_back(SendMessage(mainWindow, WM_COMMAND, id, 0));
        log = fake::Log();
    }});
    EXPECT_EQ(results, (std::vector<Result>(5, 0)));
    EXPECT_TRUE(log.empty()) << fake::DescribeLog();
}

TEST_F(ShellTest, TakesTheCommandFromTheLow16Bits) {
    PaneRects panes{};
    RunProgram({[&] {
        fake::ResizeClient(mainWindow, 800, 600);
        SendMessage(mainWindow, WM_COMMAND, WParam{ID_VIEW_LANDSCAPE_ONLY} | WParam{1} << 16, 0);
        panes = Panes();
    }});
    EXPECT_EQ(panes.glView, (Rect{0, 0, 800, 600}));
}

TEST_F(ShellTest, PassesMenuCommandsOn) {
    RunProgram({[] { fake::ChooseMenuItem(mainWindow, ID_HELP_HELP); }});
    ASSERT_EQ(scripted::boxes.size(), 1u);
    EXPECT_EQ(scripted::boxes[0].caption, "Aide");
}

TEST_F(ShellTest, IgnoresEveryCommandWhileOneIsWorking) {
    PaneRects panes{};
    RunProgram({[&] {
        fake::ResizeClient(mainWindow, 800, 600);
        commandInProgress = 1;
        fake::ChooseMenuItem(mainWindow, ID_VIEW_LANDSCAPE_ONLY);
        fake::ChooseMenuItem(mainWindow, ID_HELP_HELP);
        fake::ChooseMenuItem(mainWindow, ID_FILE_QUIT);
        panes = Panes();
        commandInProgress = 0;
    }});
    EXPECT_EQ(panes.glView, (Rect{0, 0, 608, 600}));
    EXPECT_TRUE(scripted::boxes.empty());
    EXPECT_FALSE(fake::IsLive(mainWindow)) << "ended by closing, not by the quit command";
}

// Moving the view resets its viewport to the new size.
TEST_F(ShellTest, LayoutResizesTheViewport) {
    std::vector<GLint> viewport;
    RunProgram({[&] {
        fake::ResizeClient(mainWindow, 800, 600);
        GLint v[4];
        glGetIntegerv(GL_VIEWPORT, v);
        viewport.assign(v, v + 4);
    }});
    EXPECT_EQ(viewport, (std::vector<GLint>{0, 0, 608, 600}));
}
