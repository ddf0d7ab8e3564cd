// The preview panel's two paints.
#include <vector>

#include "picture/picture_loading.h"
#include "shell/main_window.h"
#include "terrain/terrain_document.h"
#include "tests/shell/shell_fixture.h"

using namespace platform;
using fake::Call;

namespace {

// What one paint of the panel asked for, from its BeginPaint to its EndPaint.
std::vector<fake::Event> PaintOf(WindowHandle window) {
    std::vector<fake::Event> paint;
    for (const fake::Event& e : fake::Log()) {
        if (e.call == Call::BeginPaint && e.window == window) paint.clear();
        if (e.window == window && e.call != Call::Paint) paint.push_back(e);
    }
    return paint;
}

std::vector<Call> Kinds(const std::vector<fake::Event>& events) {
    std::vector<Call> kinds;
    for (const fake::Event& e : events) kinds.push_back(e.call);
    return kinds;
}

}  // namespace

TEST_F(ShellTest, PreviewPromptsInRedWhileNothingIsLoaded) {
    std::vector<fake::Event> paint;
    RunProgram({[&] {
        InvalidateRect(previewPanel, 1);
        fake::ClearLog();
        EXPECT_EQ(fake::DispatchPaints(), 1);
        paint = PaintOf(previewPanel);
    }});

    ASSERT_EQ(Kinds(paint), (std::vector<Call>{Call::BeginPaint, Call::SetTextColor,
                                               Call::SetBackgroundTransparent, Call::TextOut,
                                               Call::EndPaint}))
        << fake::DescribeLog();
    EXPECT_EQ(paint[0].value, 1) << "the highlight background erased first";
    EXPECT_EQ(fake::FindClass("BitmapWindow")->background, COLOR_HIGHLIGHT + 1);
    const fake::Event& text = paint[3];
    EXPECT_EQ(text.text, "Votre Image");
    EXPECT_EQ(text.value, 11);
    EXPECT_EQ(text.rect.x, 10);
    EXPECT_EQ(text.rect.y, 10);
    EXPECT_EQ(text.colour, Rgb(255, 0, 0));
    EXPECT_TRUE(text.transparent);
    EXPECT_EQ(text.dc, paint[0].dc);
}

TEST_F(ShellTest, PreviewStretchesTheLoadedPictureTo192) {
    struct PictureCase {
        int width, height;
    } pictures[] = {{64, 48}, {10, 30}};
    for (const PictureCase& p : pictures) {
        std::filesystem::path path = WriteBmp("p.bmp", p.width, p.height, 200, 40, 10);
        std::vector<fake::Event> paint;
        RunProgram({[&] {
            ASSERT_EQ(LoadPicture(document.previewPicture, path.c_str()), 1);
            document.terrainLoaded = 1;
            InvalidateRect(previewPanel, 0);
            fake::ClearLog();
            fake::DispatchPaints();
            paint = PaintOf(previewPanel);
            document.terrainLoaded = 0;
            ReleasePicture(document.previewPicture);
        }});

        ASSERT_EQ(Kinds(paint), (std::vector<Call>{Call::BeginPaint, Call::DrawPixelsStretched,
                                                   Call::EndPaint}))
            << fake::DescribeLog();
        const fake::Event& draw = paint[1];
        EXPECT_EQ(draw.dc, paint[0].dc);
        EXPECT_EQ(draw.rect, (Rect{0, 0, 192, 192})) << p.width << " x " << p.height;
        EXPECT_EQ(draw.source, (Rect{0, 0, p.width, p.height}));
        EXPECT_EQ(draw.colour, Rgb(200, 40, 10));
        fake::Reset();
    }
}
