// Creation of the 3D view: its steps, and what each failure shows and undoes.
#include <GL/gl.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/glview/gl_view_fixture.h"

using namespace platform;
using fake::Call;
using fake::Step;

namespace {

std::vector<scripted::ShownBox> Boxes() { return scripted::boxes; }

}  // namespace

TEST_F(GlViewTest, CreatesTheViewWithACurrentContext) {
    ASSERT_EQ(CreateGlView(384, 480, 32), 1) << fake::DescribeLog();

    EXPECT_EQ(moduleInstance, GetModuleHandle());
    const WindowClass* cls = fake::FindClass("OpenGL");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->style, unsigned{CS_HREDRAW | CS_VREDRAW});
    EXPECT_EQ(cls->proc, &GlViewProc);
    EXPECT_EQ(cls->icon, IDI_WINLOGO);
    EXPECT_EQ(cls->cursor, IDC_ARROW);
    EXPECT_EQ(cls->background, 0);
    EXPECT_EQ(cls->menu, nullptr);

    std::vector<fake::Event> created = fake::Calls(Call::CreateWindow, "OpenGL");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].style, std::uint32_t{WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME});
    EXPECT_EQ(created[0].rect.x, 0);
    EXPECT_EQ(created[0].rect.y, 0);
    EXPECT_EQ(created[0].rect.width, 384);
    EXPECT_EQ(created[0].rect.height, 480);
    EXPECT_EQ(created[0].parent, mainWindow);
    EXPECT_EQ(created[0].text, "");

    std::vector<Call> expected = {Call::RegisterWindowClass, Call::CreateWindow, Call::GetDC,
                                  Call::ChoosePixelFormat,   Call::SetPixelFormat,
                                  Call::CreateGlContext,     Call::MakeCurrent,
                                  Call::ShowWindow,          Call::SetForegroundWindow,
                                  Call::SetFocus};
    std::vector<Call> seen;
    for (const fake::Event& e : fake::Log())
        if (e.call != Call::InvalidateRect) seen.push_back(e.call);  // the view's own WM_SIZE
    EXPECT_EQ(seen, expected) << fake::DescribeLog();
    EXPECT_EQ(fake::Calls(Call::ShowWindow)[0].value, SW_SHOW);
    EXPECT_EQ(fake::Focus(), glView);
    EXPECT_EQ(fake::Foreground(), glView);
    EXPECT_EQ(fake::CurrentContext(), glViewContext);
    EXPECT_EQ(fake::Calls(Call::MakeCurrent)[0].dc, glViewDC);
    EXPECT_TRUE(Boxes().empty());

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 384, 480}));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // the scene's state is set up
}

TEST_F(GlViewTest, AsksForTheSamePixelFormatOnEveryCall) {
    PixelFormatDescriptor expected{};
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = 0x25;
    expected.iPixelType = PFD_TYPE_RGBA;
    expected.cColorBits = 32;
    expected.cDepthBits = 16;
    expected.iLayerType = PFD_MAIN_PLANE;

    fake::Fail(Step::SetPixelFormat);
    EXPECT_EQ(CreateGlView(100, 100, 32), 0);
    ASSERT_EQ(fake::Calls(Call::ChoosePixelFormat).size(), 1u);
    EXPECT_EQ(std::memcmp(&fake::Calls(Call::ChoosePixelFormat)[0].format, &expected, 40), 0);
    EXPECT_EQ(std::memcmp(&glPixelFormat, &expected, 40), 0);

    fake::Succeed(Step::SetPixelFormat);
    fake::ClearLog();
    ASSERT_EQ(CreateGlView(100, 100, 24), 1);
    EXPECT_EQ(glPixelFormat.cColorBits, 32);  // filled once, kept
    EXPECT_EQ(std::memcmp(&fake::Calls(Call::SetPixelFormat)[0].format, &expected, 40), 0);
}

struct CreationFailure {
    const char* name;
    Step step;
    const char* message;
    std::vector<Call> tearDown;  // between the failing step and the box
};

void PrintTo(const CreationFailure& c, std::ostream* os) { *os << c.name; }

class CreationFailureTest : public GlViewTest,
                            public ::testing::WithParamInterface<CreationFailure> {};

TEST_P(CreationFailureTest, TearsDownThenShowsTheError) {
    const CreationFailure& c = GetParam();
    fake::Fail(c.step);
    EXPECT_EQ(CreateGlView(384, 480, 32), 0);

    ASSERT_EQ(Boxes().size(), 1u) << fake::DescribeLog();
    EXPECT_EQ(Boxes()[0].text, c.message);
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
    EXPECT_EQ(Boxes()[0].style, unsigned{MB_OK | MB_ICONEXCLAMATION});
    EXPECT_EQ(Boxes()[0].owner, nullptr);

    // What follows the failed step: the tear-down, then the box, then nothing.
    std::vector<Call> after;
    bool failed = false;
    for (const fake::Event& e : fake::Log()) {
        if (failed) after.push_back(e.call);
        if (!e.ok && e.className == "OpenGL") failed = true;
    }
    std::vector<Call> expected = c.tearDown;
    expected.push_back(Call::MessageBox);
    EXPECT_EQ(after, expected) << fake::DescribeLog();

    // Nothing of the view is left, and nothing addresses it any more.
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(glViewDC, nullptr);
    EXPECT_EQ(glViewContext, nullptr);
    EXPECT_EQ(fake::FindWindow("OpenGL"), nullptr);
    EXPECT_EQ(fake::FindClass("OpenGL"), nullptr);
    EXPECT_EQ(fake::CurrentContext(), nullptr);
}

const Call kReleaseAll[] = {Call::MakeCurrent, Call::DeleteGlContext, Call::ReleaseDC,
                            Call::DestroyWindow, Call::UnregisterWindowClass};

INSTANTIATE_TEST_SUITE_P(
    EachStep, CreationFailureTest,
    ::testing::Values(
        CreationFailure{"Window", Step::CreateWindow, "Window Creation Error.",
                        {Call::UnregisterWindowClass}},
        CreationFailure{"DeviceContext", Step::GetDC, "Can't Create A GL Device Context.",
                        {Call::DestroyWindow, Call::UnregisterWindowClass}},
        CreationFailure{"NoPixelFormat", Step::ChoosePixelFormat,
                        "Can't Find A Suitable PixelFormat.",
                        {Call::ReleaseDC, Call::DestroyWindow, Call::UnregisterWindowClass}},
        CreationFailure{"SetPixelFormat", Step::SetPixelFormat, "Can't Set The PixelFormat.",
                        {Call::ReleaseDC, Call::DestroyWindow, Call::UnregisterWindowClass}},
        CreationFailure{"RenderingContext", Step::CreateGlContext,
                        "Can't Create A GL Rendering Context.",
                        {Call::ReleaseDC, Call::DestroyWindow, Call::UnregisterWindowClass}},
        CreationFailure{"Activate", Step::MakeCurrent, "Can't Activate The GL Rendering Context.",
                        {std::begin(kReleaseAll), std::end(kReleaseAll)}}),
    [](const ::testing::TestParamInfo<CreationFailure>& info) { return info.param.name; });

TEST_F(GlViewTest, FailedRegistrationCreatesNothingAndUndoesNothing) {
    fake::Fail(Step::RegisterWindowClass, "OpenGL");
    EXPECT_EQ(CreateGlView(384, 480, 32), 0);

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Failed To Register The Window Class.");
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
    EXPECT_EQ(Boxes()[0].style, unsigned{MB_OK | MB_ICONEXCLAMATION});
    std::vector<Call> calls;
    for (const fake::Event& e : fake::Log()) calls.push_back(e.call);
    EXPECT_EQ(calls, (std::vector<Call>{Call::RegisterWindowClass, Call::MessageBox}));
    EXPECT_EQ(glView, nullptr);
}

struct ShutdownFailure {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> messages;
};

void PrintTo(const ShutdownFailure& c, std::ostream* os) { *os << c.name; }

class ShutdownFailureTest : public GlViewTest,
                            public ::testing::WithParamInterface<ShutdownFailure> {};

// The creation fails at its last step that can, so that the tear-down has
// everything to release; each release that fails says so and the rest go on.
TEST_P(ShutdownFailureTest, ReportsEachFailedReleaseThenTheError) {
    fake::Fail(Step::MakeCurrent);
    for (Step step : GetParam().steps) fake::Fail(step);
    EXPECT_EQ(CreateGlView(384, 480, 32), 0);

    std::vector<std::string> expected = GetParam().messages;
    expected.push_back("Can't Activate The GL Rendering Context.");
    std::vector<std::string> texts;
    for (const scripted::ShownBox& box : Boxes()) {
        texts.push_back(box.text);
        bool last = texts.size() == expected.size();
        EXPECT_EQ(box.caption, last ? "ERROR" : "SHUTDOWN ERROR") << box.text;
        EXPECT_EQ(box.style, last ? unsigned{MB_OK | MB_ICONEXCLAMATION}
                                  : unsigned{MB_OK | MB_ICONINFORMATION})
            << box.text;
        EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_EQ(texts, expected) << fake::DescribeLog();
    // Every release was attempted whatever failed before it.
    int releases = 0;
    for (const fake::Event& e : fake::Calls(Call::MakeCurrent)) releases += e.context == nullptr;
    EXPECT_EQ(releases, 1);
    for (Call call : {Call::DeleteGlContext, Call::ReleaseDC, Call::DestroyWindow,
                      Call::UnregisterWindowClass})
        EXPECT_EQ(fake::Calls(call).size(), 1u);
    EXPECT_EQ(glView, nullptr);
    EXPECT_EQ(glViewDC, nullptr);
    EXPECT_EQ(glViewContext, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachRelease, ShutdownFailureTest,
    ::testing::Values(
        ShutdownFailure{"ReleaseCurrent", {Step::ReleaseCurrent}, {"Release Of DC And RC Failed."}},
        ShutdownFailure{"DeleteContext", {Step::DeleteGlContext},
                        {"Release Rendering Context Failed."}},
        ShutdownFailure{"ReleaseDC", {Step::ReleaseDC}, {"Release Device Context Failed."}},
        // A window that stays keeps its class registered as well.
        ShutdownFailure{"DestroyWindow",
                        {Step::DestroyWindow},
                        {"Could Not Release hWnd.", "Could Not Unregister Class."}},
        ShutdownFailure{"Unregister", {Step::UnregisterWindowClass},
                        {"Could Not Unregister Class."}},
        ShutdownFailure{"All",
                        {Step::ReleaseCurrent, Step::DeleteGlContext, Step::ReleaseDC,
                         Step::DestroyWindow, Step::UnregisterWindowClass},
                        {"Release Of DC And RC Failed.", "Release Rendering Context Failed.",
                         "Release Device Context Failed.", "Could Not Release hWnd.",
                         "Could Not Unregister Class."}}),
    [](const ::testing::TestParamInfo<ShutdownFailure>& info) { return info.param.name; });
