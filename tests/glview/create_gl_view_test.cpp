// Creation of the 3D view, what each failure shows and undoes, and its
// release.
#include <GL/gl.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/glview/gl_view_fixture.h"

using doubles::Step;
using platform::BoxIcon;
using platform::WindowKind;

namespace {

// Reads the viewport of whichever context is current, as x, y, width and height, so it means
// something only after a creation that succeeded.
std::vector<GLint> Viewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

// Texts of the boxes in the order they were shown, so that one comparison checks both wording and
// order, and a failed check can print them.
std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const doubles::ShownBox& box : doubles::boxes)
        texts.push_back(box.text);
    return texts;
}

// The GL windows ever made, destroyed ones included.
std::vector<platform::Window*> GlWindows() {
    std::vector<platform::Window*> windows;
    for (platform::Window* window : doubles::Windows())
        if (window->kind == WindowKind::GlWindow) windows.push_back(window);
    return windows;
}

}  // namespace

TEST_F(GlViewTest, CreatesTheViewWithACurrentContext) {
    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));

    // The count is asserted, not merely expected, because the next line indexes element 0.
    ASSERT_EQ(GlWindows().size(), 1u);
    ASSERT_EQ(glView, GlWindows()[0]);
    EXPECT_EQ(glView->parent, parent);
    EXPECT_EQ(glView->rect.width, 384);
    EXPECT_EQ(glView->rect.height, 480);
    EXPECT_TRUE(doubles::OnScreen(*glView));
    EXPECT_TRUE(glView->hasSurface);
    EXPECT_EQ(glView->depthBits, 16);
    EXPECT_EQ(doubles::FocusedWindow(), glView);

    ASSERT_EQ(doubles::GlContexts().size(), 1u);
    EXPECT_EQ(glViewContext, doubles::GlContexts()[0]);
    EXPECT_EQ(doubles::CurrentGlContext(), glViewContext);
    EXPECT_EQ(glViewContext->window, glView);
    EXPECT_TRUE(doubles::boxes.empty());

    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 384, 480}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // the scene's state is set up
}

TEST_F(GlViewTest, DestroyReleasesTheContextAndTheWindowOnce) {
    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));
    // DestroyGlView sets both globals to null, so the pointers are kept here to look at the window
    // and the context after their release.
    platform::Window* view = glView;
    platform::GlContext* context = glViewContext;

    DestroyGlView();
    EXPECT_TRUE(context->deleted);
    EXPECT_EQ(doubles::CurrentGlContext(), nullptr);
    EXPECT_TRUE(view->destroyed);
    EXPECT_FALSE(parent->destroyed);
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(glViewContext, nullptr);

    // A repeated call must find both handles null and do nothing: a second attempt at either
    // release could fail and open a box.
    DestroyGlView();  // nothing left to release, nothing to tell
    EXPECT_TRUE(doubles::boxes.empty()) << testing::PrintToString(BoxTexts());
}

// One creation step made to fail, with the exact text its box must show. The name also becomes the
// suffix of the test's name.
struct CreationFailure {
    const char* name;
    Step step;
    const char* message;
    bool contextMade;  // the failure comes after the context exists
};

// GoogleTest finds this overload by the argument's type and prints the row's name in failure
// output instead of the struct's raw bytes.
void PrintTo(const CreationFailure& c, std::ostream* os) { *os << c.name; }

class CreationFailureTest : public GlViewTest,
                            public ::testing::WithParamInterface<CreationFailure> {};

// What the box opens on: everything made is gone already, and the parent stays.
TEST_P(CreationFailureTest, TearsDownThenShowsTheError) {
    const CreationFailure& c = GetParam();
    // Both start true so that the checks below fail if the callback never runs, that is, if no box
    // opens.
    bool windowsLeft = true, contextsLeft = true;
    // Runs inside CreateGlView, while the box is up. Looking only after the call returned could
    // not tell a tear-down before the box from one after it.
    doubles::whileBoxOpen = [&](const doubles::ShownBox&) {
        windowsLeft = doubles::Find(WindowKind::GlWindow) != nullptr;
        // Starts from false and turns true at the first context not deleted, so a failure before
        // any context exists also counts as nothing left.
        contextsLeft = false;
        for (const platform::GlContext* context : doubles::GlContexts())
            contextsLeft = contextsLeft || !context->deleted;
    };
    doubles::Fail(c.step);
    EXPECT_FALSE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));

    ASSERT_EQ(doubles::boxes.size(), 1u) << testing::PrintToString(BoxTexts());
    EXPECT_EQ(doubles::boxes[0].text, c.message);
    EXPECT_EQ(doubles::boxes[0].caption, "ERROR");
    EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::Warning);
    EXPECT_FALSE(windowsLeft);
    EXPECT_FALSE(contextsLeft);
    // Deleted contexts stay in this list, so it tells whether one was ever made: 1 for the
    // Activate row, 0 for the other four.
    EXPECT_EQ(doubles::GlContexts().size(), c.contextMade ? 1u : 0u);
    EXPECT_EQ(doubles::CurrentGlContext(), nullptr);
    EXPECT_FALSE(parent->destroyed);
    // Nothing addresses the view any more.
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(glViewContext, nullptr);

    // Nothing of the failed attempt stands in the way of the next.
    doubles::Succeed(c.step);
    // With the step working again the same call must succeed, and the box count stays at 1, the
    // one from the failed attempt.
    EXPECT_TRUE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));
    EXPECT_EQ(doubles::boxes.size(), 1u);
}

// Only MakeGlCurrent fails with a context already made, hence the single true. The last argument
// names each test after its row, such as
// EachStep/CreationFailureTest.TearsDownThenShowsTheError/Window; those names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EachStep, CreationFailureTest,
    ::testing::Values(CreationFailure{"Window", Step::CreateGlWindow, "Window Creation Error.",
                                      false},
                      CreationFailure{"NoPixelFormat", Step::GlFormatAvailable,
                                      "Can't Find A Suitable PixelFormat.", false},
                      CreationFailure{"SetPixelFormat", Step::AttachGlSurface,
                                      "Can't Set The PixelFormat.", false},
                      CreationFailure{"RenderingContext", Step::CreateGlContext,
                                      "Can't Create A GL Rendering Context.", false},
                      CreationFailure{"Activate", Step::MakeGlCurrent,
                                      "Can't Activate The GL Rendering Context.", true}),
    [](const ::testing::TestParamInfo<CreationFailure>& info) { return info.param.name; });

// The releases made to fail, the boxes they must cause in order, and the state that must remain. A
// flag is false exactly where that release is among the failing steps.
struct ShutdownFailure {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> messages;
    bool contextDeleted, windowDestroyed;
};

void PrintTo(const ShutdownFailure& c, std::ostream* os) { *os << c.name; }

class ShutdownFailureTest : public GlViewTest,
                            public ::testing::WithParamInterface<ShutdownFailure> {};

// The creation fails at its last step that can, so that the tear-down has
// everything to release; each release that fails says so and the rest go on.
TEST_P(ShutdownFailureTest, ReportsEachFailedReleaseThenTheError) {
    doubles::Fail(Step::MakeGlCurrent);
    for (Step step : GetParam().steps)
        doubles::Fail(step);
    // The tear-down under test is the one CreateGlView makes itself on failure; DestroyGlView is
    // not called directly here.
    EXPECT_FALSE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));

    std::vector<std::string> expected = GetParam().messages;
    // The creation error comes after the release errors. For the Both row the boxes are the
    // context's message, the window's message, then this one.
    expected.push_back("Can't Activate The GL Rendering Context.");
    EXPECT_EQ(BoxTexts(), expected);
    for (std::size_t i = 0; i < doubles::boxes.size(); ++i) {
        const doubles::ShownBox& box = doubles::boxes[i];
        // Only the final box is the creation error. With three boxes, 0 and 1 must carry the
        // shutdown caption and the information icon, and 2 the error caption and the warning icon.
        const bool last = i + 1 == doubles::boxes.size();
        EXPECT_EQ(box.caption, last ? "ERROR" : "SHUTDOWN ERROR") << box.text;
        EXPECT_EQ(box.icon, last ? BoxIcon::Warning : BoxIcon::Information) << box.text;
    }
    // Whatever failed, the other release was made, and the handles are gone.
    ASSERT_EQ(GlWindows().size(), 1u);
    ASSERT_EQ(doubles::GlContexts().size(), 1u);
    EXPECT_EQ(doubles::GlContexts()[0]->deleted, GetParam().contextDeleted);
    EXPECT_EQ(GlWindows()[0]->destroyed, GetParam().windowDestroyed);
    // The handles become null even when their release failed, so the DestroyGlView in the
    // fixture's TearDown does not try the same release again.
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(glViewContext, nullptr);
}

// The Both row also fixes the order of the releases: the context goes before the window. The first
// two rows show that a failure of one leaves the other release to succeed.
INSTANTIATE_TEST_SUITE_P(
    EachRelease, ShutdownFailureTest,
    ::testing::Values(
        ShutdownFailure{"DeleteContext",
                        {Step::DeleteGlContext},
                        {"Release Rendering Context Failed."},
                        false,
                        true},
        ShutdownFailure{
            "DestroyWindow", {Step::DestroyWindow}, {"Could Not Release hWnd."}, true, false},
        ShutdownFailure{"Both",
                        {Step::DeleteGlContext, Step::DestroyWindow},
                        {"Release Rendering Context Failed.", "Could Not Release hWnd."},
                        false,
                        false}),
    [](const ::testing::TestParamInfo<ShutdownFailure>& info) { return info.param.name; });
