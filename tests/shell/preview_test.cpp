// The preview panel: the prompt while nothing is loaded, the picture once one is.
#include <vector>

#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/shell_work.h"
#include "tests/shell/shell_fixture.h"

using namespace platform;
using test_support::Rgba;

namespace {

// Four quadrants of their own colours: a picture drawn flipped or turned shows.
Rgba Quadrant(int x, int y, int width, int height) {
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!right && !bottom) return {200, 40, 10};
    if (right && !bottom) return {10, 200, 40};
    if (!right) return {40, 10, 200};
    return {250, 250, 250};
}

}  // namespace

TEST_F(ShellTest, PreviewPromptsInRedWhileNothingIsLoaded) {
    std::vector<platform::DrawnText> texts;
    std::vector<platform::DrawnPicture> pictures;
    Run({[&] {
        Repaint(*shell.previewPanel);
        EXPECT_EQ(doubles::DispatchPaints(), 1);
        texts = shell.previewPanel->texts;
        pictures = shell.previewPanel->pictures;
    }});

    EXPECT_TRUE(pictures.empty());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Votre Image");
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 10);
    EXPECT_EQ(texts[0].colour.red, 255);
    EXPECT_EQ(texts[0].colour.green, 0);
    EXPECT_EQ(texts[0].colour.blue, 0);
    EXPECT_FALSE(texts[0].outsidePaint);
}

// Opened through the menu, the picture is shown at once and in every paint
// after, from the pixels the terrain was built from, with its proportions
// and centred in the square pane.
TEST_F(ShellTest, PreviewShowsTheOpenedPictureWithItsProportionsCentred) {
    struct PictureCase {
        int width, height;
        Rect drawn;
    } cases[] = {{64, 48, {0, 24, 192, 144}},
                 {48, 64, {24, 0, 144, 192}},
                 {10, 30, {64, 0, 64, 192}},
                 {1, 1, {0, 0, 192, 192}},
                 {300, 1, {0, 95, 192, 1}}};
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const auto path = WriteBmp("p.bmp", c.width, c.height,
                                   [&](int x, int y) { return Quadrant(x, y, c.width, c.height); });
        doubles::dialogAnswers.push_back({path.string()});
        std::vector<platform::DrawnPicture> atOnce, painted;
        Rect paneClient{};
        Run({[&] {
                 doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE);
                 FinishShellWork(shell);
                 atOnce = shell.previewPanel->pictures;
                 paneClient = ClientRect(*shell.previewPanel);
             },
             [&] {
                 Repaint(*shell.previewPanel);
                 doubles::DispatchPaints();
                 painted = shell.previewPanel->pictures;
             }});

        std::vector<std::uint8_t> expected;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Rgba p = Quadrant(x, y, c.width, c.height);
                expected.insert(expected.end(), {p.red, p.green, p.blue, 255});
            }
        EXPECT_EQ(paneClient, (Rect{0, 0, 192, 192})) << "the square it is fitted in";
        ASSERT_EQ(atOnce.size(), 1u);
        EXPECT_TRUE(atOnce[0].outsidePaint);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_FALSE(painted[0].outsidePaint);
        for (const platform::DrawnPicture& drawn : {atOnce[0], painted[0]}) {
            EXPECT_EQ(drawn.destination, c.drawn);
            EXPECT_EQ(drawn.sourceWidth, c.width);
            EXPECT_EQ(drawn.sourceHeight, c.height);
            ASSERT_EQ(drawn.pixels.size(), std::size_t(c.width) * c.height * 4);
            EXPECT_EQ(drawn.pixels, expected) << "the decoded pixels, rows from the top";
        }
        TearDown();
        SetUp();
    }
}

// Drawn at once over the start's prompt, the picture leaves no trace of it
// beside a picture of other proportions, without waiting for a paint.
TEST_F(ShellTest, PreviewDrawnAtOnceWipesThePrompt) {
    const auto path =
        WriteBmp("tall.bmp", 10, 30, [](int x, int y) { return Quadrant(x, y, 10, 30); });
    doubles::dialogAnswers.push_back({path.string()});
    std::vector<platform::DrawnText> texts;
    std::vector<platform::DrawnPicture> drawn;
    Run({[&] {
        Repaint(*shell.previewPanel);
        doubles::DispatchPaints();
        ASSERT_EQ(shell.previewPanel->texts.size(), 1u) << "the prompt";
        doubles::ChooseMenuItem(*shell.mainWindow, ID_FILE_OPEN_IMAGE);
        FinishShellWork(shell);
        texts = shell.previewPanel->texts;
        drawn = shell.previewPanel->pictures;
    }});
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn[0].outsidePaint);
}
