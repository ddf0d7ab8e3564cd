// The program from start to end: its window and panes as first shown, the
// start view, and the ways the program ends.
#include <algorithm>
#include <string>

#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"
#include "view/gl_view.h"

using namespace platform;
using doubles::WindowKind;

namespace {

bool Black(Colour c) { return c.red < 8 && c.green < 8 && c.blue < 8; }
bool Green(Colour c) { return c.red < 8 && c.green > 247 && c.blue < 8; }
bool Blue(Colour c) { return c.red < 8 && c.green < 8 && c.blue > 247; }  // the base square

}  // namespace

struct StartCase {
    const char* name;
    int clientWidth, clientHeight;  // 0: the frame's outer size
    int outerHeight;  // grown when the client is too short for the settings; the status bar's 24
                      // added
    PaneRects panes;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUpTest : public ShellTest, public ::testing::WithParamInterface<StartCase> {};

// The first size the window gets, not the creation's rectangles, lays the
// panes out, before anything is shown.
TEST_P(StartUpTest, ShowsTheFrameWithItsThreePanesLaidOutForItsClientSize) {
    const StartCase& c = GetParam();
    if (c.clientWidth) doubles::SetFrameClientSize(c.clientWidth, c.clientHeight);
    PaneRects panes{};
    Window* frame = nullptr;
    bool shown = false, focusedView = false;
    EXPECT_EQ(Run({[&] {
                  frame = shell.mainWindow;
                  panes = Panes();
                  shown = doubles::OnScreen(*shell.mainWindow) && PanelsOnScreen() &&
                          doubles::OnScreen(*glView);
                  focusedView = doubles::FocusedWindow() == glView;
              }}),
              0);

    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->text, "Kelvarion version 0.16");
    // The status bar lies below the client area, which keeps its size.
    ASSERT_TRUE(frame->hasStatusBar);
    EXPECT_EQ(frame->rect, (Rect{0, 0, 640, c.outerHeight})) << "the outer size";
    EXPECT_EQ(frame->menu, LoadMenuResource(IDR_MAIN_MENU));
    EXPECT_EQ(panes.glView, c.panes.glView);
    EXPECT_EQ(panes.preview, c.panes.preview);
    EXPECT_EQ(panes.settings, c.panes.settings);
    EXPECT_EQ(shell.clientWidth, frame->clientWidth);
    EXPECT_EQ(shell.clientHeight, frame->clientHeight);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(focusedView);
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
}

const StartCase kStartCases[] = {
    {"Undecorated", 0, 0, 524 + 24, {{0, 0, 448, 524}, {448, 0, 192, 192}, {448, 192, 192, 332}}},
    {"Decorated", 624, 540, 480 + 24, {{0, 0, 432, 540}, {432, 0, 192, 192}, {432, 192, 192, 348}}},
};

INSTANTIATE_TEST_SUITE_P(ClientSizes, StartUpTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             return info.param.name;
                         });

// The panes as the user first sees them: the view black around its green grid
// on the blue base square, the preview on the selection colour with its red
// prompt, the settings on the panel colour.
TEST_F(ShellTest, FirstFrameShowsTheGridThePromptAndThePanels) {
    Window* view = nullptr;
    Run({[&] { view = glView; }});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->shownWidth, 448);
    ASSERT_EQ(view->shownHeight, 524) << "grown to show every setting";

    const int w = view->shownWidth, h = view->shownHeight;
    auto at = [&](int x, int y) { return doubles::ShownPixel(*view, x, y); };
    for (auto [x, y] : {std::pair{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}})
        EXPECT_TRUE(Black(at(x, y))) << x << ", " << y;
    int green = 0, other = 0, lowest = h, highest = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour c = at(x, y);
            if (Black(c)) continue;
            if (Green(c))
                ++green;
            else if (!Blue(c))
                ++other;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    EXPECT_GT(green, 300);
    EXPECT_EQ(other, 0) << "pixels neither black, green nor blue";
    // The grid's nearest and farthest corners, in rows from the bottom.
    EXPECT_NEAR(lowest, 73, 2);
    EXPECT_NEAR(highest, 321, 2);
    // Seen along the diagonal the grid is its own mirror image, to a pixel.
    int unmirrored = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!Green(at(x, y))) continue;
            bool mirrored = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    mirrored |= !Black(at(w - 1 - x + dx, y + dy));
            if (!mirrored) ++unmirrored;
        }
    EXPECT_EQ(unmirrored, 0);

    ASSERT_NE(shell.previewPanel, nullptr);
    EXPECT_EQ(shell.previewPanel->fill, Fill::Highlight);
    ASSERT_EQ(shell.previewPanel->texts.size(), 1u);
    EXPECT_EQ(shell.previewPanel->texts[0].text, "Votre Image");
    EXPECT_EQ(shell.panel.pane->fill, Fill::Panel);
}

TEST_F(ShellTest, QuitCommandEndsTheProgramWithZeroAndRunsNothingAfter) {
    bool after = false;
    Window* frame = nullptr;
    EXPECT_EQ(Run({[&] {
                       frame = shell.mainWindow;
                       doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_QUIT);
                   },
                   [&] { after = true; }}),
              0);
    EXPECT_FALSE(after) << "the loop went on after the quit";
    EXPECT_FALSE(frame->destroyed) << "quit while the window still exists";
    EXPECT_TRUE(doubles::boxes.empty());
}

TEST_F(ShellTest, ClosingTheWindowEndsTheProgramWithZero) {
    bool after = false;
    EXPECT_EQ(Run({[&] { doubles::RequestClose(*shell.mainWindow); }, [&] { after = true; }}), 0);
    EXPECT_FALSE(after);
    EXPECT_TRUE(doubles::boxes.empty()) << "no SHUTDOWN ERROR on the way out";
}

TEST_F(ShellTest, FailedMainWindowEndsWithAMessageInsteadOfTheLoop) {
    doubles::Fail(doubles::Step::CreateFrame);
    bool looped = false;
    EXPECT_EQ(Run({[&] { looped = true; }}), 1);

    ASSERT_EQ(doubles::boxes.size(), 1u);
    EXPECT_EQ(doubles::boxes[0].text, "La fenêtre principale n'a pas pu être créée.");
    EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::Error);
    EXPECT_FALSE(looped);
    EXPECT_TRUE(doubles::Windows().empty());
}

// Without a pixel format the view is gone, and the window still opens with
// its two panels laid out; with no view to cover them they stay.
TEST_F(ShellTest, StartsWithoutTheViewWhenNoPixelFormatFits) {
    doubles::Fail(doubles::Step::GlFormatAvailable);
    doubles::SetFrameClientSize(800, 600);
    PaneRects panes{};
    bool panelsShown = false, panelsShownInLandscape = false;
    EXPECT_EQ(Run({[&] {
                  panes = Panes();
                  panelsShown = PanelsOnScreen();
                  doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_LANDSCAPE_ONLY);
                  panelsShownInLandscape = PanelsOnScreen();
              }}),
              0);

    ASSERT_EQ(doubles::boxes.size(), 1u);
    EXPECT_EQ(doubles::boxes[0].text, "Can't Find A Suitable PixelFormat.");
    EXPECT_EQ(doubles::boxes[0].caption, "ERROR");
    EXPECT_EQ(doubles::Find(WindowKind::GlWindow), nullptr);
    EXPECT_EQ(panes.preview, (Rect{608, 0, 192, 192}));
    EXPECT_EQ(panes.settings, (Rect{608, 192, 192, 408}));
    EXPECT_TRUE(panelsShown);
    EXPECT_TRUE(panelsShownInLandscape);
}

// Leaving with a lit terrain loaded frees its mesh, its normals and its picture.
TEST_F(ShellTest, LeavingWithATerrainEmptiesTheDocument) {
    const auto picture =
        WriteBmp("grey.bmp", 4, 4, [](int, int) { return test_support::Grey(128); });
    shell.view.shaded = true;
    doubles::dialogAnswers.push_back({picture.string()});
    bool loaded = false;
    EXPECT_EQ(Run({[&] { doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE); },
                   [&] { loaded = shell.document.terrainLoaded == 1 && HoldsFaceNormals(); }}),
              0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(shell.document.terrainLoaded, 0);
    EXPECT_EQ(shell.document.mesh.points.data(), nullptr);
    EXPECT_EQ(shell.document.mesh.faces.data(), nullptr);
    EXPECT_FALSE(HoldsFaceNormals());
    EXPECT_EQ(shell.document.picture.pixels.data(), nullptr);
    EXPECT_EQ(shell.document.picture.brightness.values.data(), nullptr);
}
