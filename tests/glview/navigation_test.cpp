// The mouse and the keys over the view: orbit, tilt, zoom and pan each move
// the frame; the start view comes back pixel for pixel; F frames a tall
// terrain; and the arrays follow the terrain when it is built again.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"
#include "tests/glview/gl_view_fixture.h"
#include "view/navigation.h"
#include "view/scene.h"

using platform::Key;
using platform::MouseButton;

namespace {

constexpr int kWidth = 320, kHeight = 240;

bool Lit(platform::Colour c) { return c.red > 8 || c.green > 8 || c.blue > 8; }

// Where the shown frame is not black: its extent and its middle.
struct Extent {
    int left = kWidth, right = -1, bottom = kHeight, top = -1, count = 0;
    double x = 0, y = 0;
};
Extent Shown(const platform::Window& view) {
    Extent e;
    for (int y = 0; y < view.shownHeight; ++y) {
        for (int x = 0; x < view.shownWidth; ++x) {
            if (!Lit(doubles::ShownPixel(view, x, y))) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.bottom = std::min(e.bottom, y);
            e.top = std::max(e.top, y);
            e.x += x;
            e.y += y;
            ++e.count;
        }
    }
    if (e.count) {
        e.x /= e.count;
        e.y /= e.count;
    }
    return e;
}

// A terrain of 2 x 2 cells from a picture of 3 x 3 pixels, black but for its
// white middle: a peak of the given height.
void BuildPeak(TerrainMesh& mesh, double height) {
    BrightnessMap map;
    std::vector<std::uint8_t> pixels(3 * 3 * 4, 0);
    for (int c = 0; c < 4; ++c)
        pixels[4 * 4 + c] = 255;
    ASSERT_EQ(ComputeBrightnessMap(pixels.data(), 3, 3, map), WorkResult::Done);
    ASSERT_EQ(BuildTerrainMesh(map, 2, 2, height, mesh), WorkResult::Done);
    FreeBrightnessMap(map);
}

class NavigationTest : public GlViewTest {
protected:
    void SetUp() override {
        GlViewTest::SetUp();
        ASSERT_TRUE(CreateGlView(*parent, {0, 0, kWidth, kHeight}, document, viewState));
        doubles::DispatchPaints();
        start = glView->shownFrame;
    }
    void TearDown() override {
        FreeTerrainMesh(document.mesh);
        GlViewTest::TearDown();
    }
    std::vector<std::uint8_t> Painted() {
        doubles::DispatchPaints();
        return glView->shownFrame;
    }
    // The frame of the flat grid from pose, drawn as the view draws it.
    std::vector<std::uint8_t> FrameFrom(const ViewPose& pose) {
        DrawGridAsTheView(document.settings.divisionsX, document.settings.divisionsZ,
                          SceneStyle{false, false, pose.rotationDegrees, pose.camera});
        return BackBuffer();
    }
    // The pose the navigation gives for the events of DragMouse (its
    // default steps) or of the wheel, followed apart from the view.
    void Follow(const platform::Event& event) { gesture = ::Follow(gesture, event, pose, kHeight); }
    void FollowDrag(MouseButton button, std::pair<int, int> from, std::pair<int, int> to) {
        constexpr int kSteps = 4;
        Follow(platform::MousePressed{button, from.first, from.second});
        for (int i = 1; i <= kSteps; ++i)
            Follow(platform::MouseMoved{from.first + (to.first - from.first) * i / kSteps,
                                        from.second + (to.second - from.second) * i / kSteps});
        Follow(platform::MouseReleased{button, to.first, to.second});
    }
    std::vector<std::uint8_t> start;
    Gesture gesture;
    ViewPose pose;
};

}  // namespace

TEST_F(NavigationTest, EachGestureMovesTheViewAndTheStartViewComesBackExactly) {
    const struct {
        const char* name;
        std::function<void()> gesture;
    } gestures[] = {
        {"left drag across",
         [] {
             doubles::DragMouse(*glView, MouseButton::Left, {100, 100}, {160, 100});
         }},
        {"left drag down",
         [] {
             doubles::DragMouse(*glView, MouseButton::Left, {100, 100}, {100, 160});
         }},
        {"wheel", [] { doubles::TurnWheel(*glView, 2); }},
        {"right drag",
         [] {
             doubles::DragMouse(*glView, MouseButton::Right, {100, 100}, {140, 80});
         }},
        {"middle drag",
         [] {
             doubles::DragMouse(*glView, MouseButton::Middle, {100, 100}, {60, 120});
         }},
    };
    const struct {
        const char* name;
        std::function<void()> back;
    } returns[] = {
        {"Home", [] { doubles::PressKey(Key::Home); }},
        {"double click", [] { doubles::DoubleClick(*glView, 50, 50); }},
        {"Vue initiale", [] { ShowStartView(); }},
    };
    for (const auto& back : returns) {
        for (const auto& g : gestures) {
            SCOPED_TRACE(testing::Message() << g.name << ", then " << back.name);
            g.gesture();
            EXPECT_NE(Painted(), start) << "the view moved";
            back.back();
            EXPECT_EQ(Painted(), start);
            EXPECT_EQ(viewState.rotationDegrees, 0.0f);
        }
    }
}

TEST_F(NavigationTest, DragsTurnTiltAndPanAsThePointerGoes) {
    // Across: the scene's turn, half a degree a pixel, from where it was.
    viewState.rotationDegrees = 350;
    pose.rotationDegrees = 350;
    doubles::DragMouse(*glView, MouseButton::Left, {100, 100}, {140, 100});
    FollowDrag(MouseButton::Left, {100, 100}, {140, 100});
    EXPECT_FLOAT_EQ(viewState.rotationDegrees, 10.0f);
    EXPECT_EQ(pose, (ViewPose{ViewCamera{}, viewState.rotationDegrees})) << "no tilt";
    EXPECT_EQ(Painted(), FrameFrom(pose)) << "the view shows that pose";

    // Down: from above, as far as straight above; up, nearly level at most.
    doubles::DragMouse(*glView, MouseButton::Left, {100, 0}, {100, 400});
    FollowDrag(MouseButton::Left, {100, 0}, {100, 400});
    EXPECT_DOUBLE_EQ(CameraElevation(pose.camera), 90.0);
    EXPECT_EQ(Painted(), FrameFrom(pose));
    const Extent fromAbove = Shown(*glView);
    doubles::DragMouse(*glView, MouseButton::Left, {100, 400}, {100, -400});
    FollowDrag(MouseButton::Left, {100, 400}, {100, -400});
    EXPECT_NEAR(CameraElevation(pose.camera), 2.0, 1e-9);
    EXPECT_EQ(Painted(), FrameFrom(pose));
    const Extent level = Shown(*glView);
    EXPECT_GT(fromAbove.top - fromAbove.bottom, 4 * (level.top - level.bottom))
        << "seen from above the square stands tall, nearly level it lies flat";

    // A pan carries what lies at the view's middle along with the pointer
    // (up on the screen is up in GL's rows); nearer parts go a little
    // farther, farther ones a little less.
    ShowStartView();
    Painted();
    const Extent still = Shown(*glView);
    doubles::DragMouse(*glView, MouseButton::Right, {100, 100}, {130, 80});
    Painted();
    const Extent panned = Shown(*glView);
    EXPECT_NEAR(panned.x - still.x, 30, 5);
    EXPECT_NEAR(panned.y - still.y, 20, 4);
}

TEST_F(NavigationTest, WheelZoomsTowardsTheMiddleWithinBounds) {
    const Extent far = Shown(*glView);
    doubles::TurnWheel(*glView, 3);
    Follow(platform::WheelTurned{3});
    Painted();
    const Extent near = Shown(*glView);
    EXPECT_GT(near.count, far.count) << "nearer, the grid takes more pixels";
    EXPECT_NEAR(near.x, far.x, 8);

    // However far the wheel goes, the eye stays off the target and within
    // the far plane.
    for (double notches : {200.0, -400.0}) {
        doubles::TurnWheel(*glView, notches);
        Follow(platform::WheelTurned{notches});
        EXPECT_EQ(Painted(), FrameFrom(pose)) << "the view shows that pose";
        const ViewCamera& c = pose.camera;
        const double distance =
            std::hypot(c.eye[0] - c.target[0], c.eye[1] - c.target[1], c.eye[2] - c.target[2]);
        EXPECT_GE(distance, 1.0 - 1e-9);
        EXPECT_LE(distance, 1500.0 + 1e-9);
    }
}

TEST_F(NavigationTest, KeysActOnlyWhileTheViewHasTheFocus) {
    doubles::TurnWheel(*glView, 2);
    const std::vector<std::uint8_t> zoomed = Painted();
    platform::FocusWindow(*parent);  // as an edit field would have it
    doubles::PressKey(Key::Home);
    doubles::PressKey(Key::F);
    EXPECT_EQ(Painted(), zoomed);

    doubles::PressMouse(*glView, MouseButton::Left, 10, 10);  // a click gives it the focus
    doubles::ReleaseMouse(*glView, MouseButton::Left, 10, 10);
    doubles::PressKey(Key::Home);
    EXPECT_EQ(Painted(), start);
}

TEST_F(NavigationTest, FrameTerrainFitsATallTerrainWithItsRelief) {
    for (bool shaded : {false, true}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        FreeTerrainMesh(document.mesh);
        BuildPeak(document.mesh, 200.0);
        document.terrainLoaded = 1;
        document.settings.divisionsX = document.settings.divisionsZ = 2;
        viewState.shaded = shaded;
        ApplyShadingMode(shaded);
        for (float rotation : {0.0f, 30.0f}) {
            SCOPED_TRACE(testing::Message() << "turned by " << rotation);
            ShowStartView();
            viewState.rotationDegrees = rotation;
            Painted();
            EXPECT_EQ(Shown(*glView).top, kHeight - 1) << "from the start view the top is cut";

            doubles::PressMouse(*glView, MouseButton::Left, 0, 0);
            doubles::ReleaseMouse(*glView, MouseButton::Left, 0, 0);
            doubles::PressKey(Key::F);
            Painted();
            const Extent framed = Shown(*glView);
            EXPECT_EQ(viewState.rotationDegrees, rotation);
            // Clear of every edge, and filling most of the height or width.
            EXPECT_GT(framed.left, 0);
            EXPECT_GT(framed.bottom, 0);
            EXPECT_LT(framed.right, kWidth - 1);
            EXPECT_LT(framed.top, kHeight - 1);
            EXPECT_TRUE(framed.top - framed.bottom > kHeight * 3 / 4 ||
                        framed.right - framed.left > kWidth * 3 / 4);
        }
    }
}

TEST_F(NavigationTest, ArraysAreBuiltAgainWhenTheTerrainIs) {
    // Lit, the arrays hold copies of the points.
    document.terrainLoaded = 1;
    viewState.shaded = true;
    ApplyShadingMode(true);
    document.settings.divisionsX = document.settings.divisionsZ = 2;
    BuildPeak(document.mesh, 10.0);
    platform::Repaint(*glView);
    const std::vector<std::uint8_t> low = Painted();
    // Rebuilt in place: the same sizes, often the same addresses.
    FreeTerrainMesh(document.mesh);
    BuildPeak(document.mesh, 30.0);
    platform::Repaint(*glView);
    const std::vector<std::uint8_t> high = Painted();
    EXPECT_NE(high, low);
    DrawTerrainAsTheView(document.mesh, SceneStyle{true, false, 0.0f});
    EXPECT_EQ(BackBuffer(), high);
}

TEST_F(NavigationTest, FaceNormalsAreTheViewsOwnWhileItDrawsATerrainLit) {
    document.settings.divisionsX = document.settings.divisionsZ = 2;
    BuildPeak(document.mesh, 10.0);
    const struct {
        const char* name;
        bool loaded, shaded, held;
    } cases[] = {
        {"wireframe terrain", true, false, false}, {"lit terrain", true, true, true},
        {"lit grid", false, true, false},          {"lit terrain again", true, true, true},
        {"wireframe again", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.terrainLoaded = c.loaded ? 1 : 0;
        viewState.shaded = c.shaded;
        ApplyShadingMode(c.shaded);
        platform::Repaint(*glView);
        Painted();
        EXPECT_EQ(HoldsFaceNormals(), c.held);
    }
}
