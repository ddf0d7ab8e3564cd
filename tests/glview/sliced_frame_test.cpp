// Frames of many parts drawn a slice a turn of the loop: nothing shown until
// the frame is whole, then exactly the frame drawn in one go; begun again
// when what it shows changes meanwhile; the light mesh drawn at once for a
// drag.
#include <GL/gl.h>

#include <functional>
#include <vector>

#include "terrain/light_mesh.h"
#include "tests/doubles/timer.h"
#include "tests/glview/wavy_terrain_fixture.h"

using platform::MouseButton;

namespace {

// 13 slices of the lit terrain's triangles.
constexpr FrameSlicing kSmallSlices{100, 250, 0.0};
constexpr int kLitSlices = 13;

class SlicedFrameTest : public WavyTerrainTest {
protected:
    void SetUp() override {
        WavyTerrainTest::SetUp();
        viewState.shaded = true;
        ApplyShadingMode(true);
        doubles::DispatchPaints();
    }
    void TearDown() override {
        SetFrameSlicing(DefaultFrameSlicing());
        WavyTerrainTest::TearDown();
    }
    // The frame the view shows of what it is given now, drawn in one go.
    std::vector<std::uint8_t> WholeFrame() {
        SetFrameSlicing(DefaultFrameSlicing());
        platform::Repaint(*glView);
        doubles::DispatchPaints();
        EXPECT_FALSE(FrameUnderway());
        SetFrameSlicing(kSmallSlices);
        return glView->shownFrame;
    }
    // A sliced frame begun by a paint.
    void BeginSliced() {
        SetFrameSlicing(kSmallSlices);
        platform::Repaint(*glView);
        doubles::DispatchPaints();
        ASSERT_TRUE(FrameUnderway());
    }
    // Lets the loop turn until the frame is shown; how many turns drew.
    int Finish() {
        int turns = 0;
        while (FrameUnderway() && turns < 1000) {
            doubles::PassTime(1);
            ++turns;
        }
        return turns;
    }
};

}  // namespace

TEST_F(SlicedFrameTest, NothingIsShownUntilTheFrameIsWholeThenExactlyTheOneGoFrame) {
    for (bool shaded : {true, false}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        viewState.shaded = shaded;
        ApplyShadingMode(shaded);
        viewState.rotationDegrees = 0.0f;
        const std::vector<std::uint8_t> before = WholeFrame();
        viewState.rotationDegrees = 40.0f;
        const std::vector<std::uint8_t> turned = WholeFrame();
        ASSERT_NE(turned, before);
        viewState.rotationDegrees = 0.0f;
        WholeFrame();

        viewState.rotationDegrees = 40.0f;
        const int swaps = glView->swaps;
        BeginSliced();
        int turns = 0;
        while (FrameUnderway()) {
            EXPECT_EQ(glView->swaps, swaps);
            EXPECT_EQ(glView->shownFrame, before) << "the last frame stays shown";
            ASSERT_LT(turns, 1000);
            // Each slice returns to the loop, which runs what else waits.
            ASSERT_EQ(doubles::PassTime(1), 1);
            ++turns;
        }
        EXPECT_GE(turns, shaded ? kLitSlices - 1 : 2 * kLitSlices);
        EXPECT_EQ(glView->swaps, swaps + 1);
        EXPECT_EQ(glView->shownFrame, turned);
        EXPECT_EQ(BuildShown(), document.mesh.build);
    }
}

TEST_F(SlicedFrameTest, AChangeMidwayBeginsTheFrameAgainAsItIsNow) {
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"turned, repainted",
         [&] {
             viewState.rotationDegrees = 25.0f;
             platform::Repaint(*glView);
         }},
        {"turned, no repaint asked", [&] { viewState.rotationDegrees = -30.0f; }},
        {"wireframe",
         [&] {
             viewState.shaded = false;
             ApplyShadingMode(false);
             platform::Repaint(*glView);
         }},
        {"another terrain",
         [&] {
             // A peak in the middle: the last face's normal, which lights
             // the next frame's base square, stays.
             map.values[map.width * (map.height / 2) + map.width / 2] = 0.95;
             Rebuild();
             platform::Repaint(*glView);
         }},
        {"resized",
         [&] {
             platform::MoveWindow(*glView, {0, 0, 280, 200});
         }},
        {"repainted only", [&] { platform::Repaint(*glView); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        viewState.shaded = true;
        ApplyShadingMode(true);
        viewState.rotationDegrees = 10.0f;
        WholeFrame();
        const int swaps = glView->swaps;
        BeginSliced();
        for (int i = 0; i < 3; ++i)
            doubles::PassTime(1);
        change.make();
        doubles::DispatchPaints();
        const int turns = Finish();
        EXPECT_EQ(glView->swaps, swaps + 1) << "only the frame begun again is shown";
        EXPECT_GE(turns, 2) << "begun again, not drawn at once";
        const std::vector<std::uint8_t> sliced = glView->shownFrame;
        EXPECT_EQ(sliced, WholeFrame());
    }
}

TEST_F(SlicedFrameTest, APaintMidwayDrawsOneSliceAndStartsOver) {
    BeginSliced();
    EXPECT_EQ(Finish(), kLitSlices - 1);
    BeginSliced();
    for (int i = 0; i < 5; ++i)
        doubles::PassTime(1);
    platform::Repaint(*glView);
    doubles::DispatchPaints();
    EXPECT_EQ(Finish(), kLitSlices - 1);
}

TEST_F(SlicedFrameTest, ADragMidwayShowsTheLightMeshAtOnceAndTheReleaseTheWholeTerrain) {
    TerrainMesh light;
    ASSERT_EQ(MakeLightMesh(map, recipe, 60, light), WorkResult::Done);
    TakeLightMesh(std::move(light), document.mesh.build);
    BeginSliced();
    doubles::PassTime(1);
    const int swaps = glView->swaps;
    doubles::PressMouse(*glView, MouseButton::Left, 100, 100);
    doubles::MoveMouse(*glView, 140, 110);
    doubles::DispatchPaints();
    EXPECT_TRUE(LightMeshDrawn());
    EXPECT_FALSE(FrameUnderway());
    EXPECT_EQ(glView->swaps, swaps + 1);
    doubles::PassTime(1);
    EXPECT_EQ(glView->swaps, swaps + 1) << "the frame underway was dropped";

    doubles::ReleaseMouse(*glView, MouseButton::Left, 140, 110);
    doubles::DispatchPaints();
    EXPECT_TRUE(FrameUnderway());
    Finish();
    EXPECT_FALSE(LightMeshDrawn());
    EXPECT_EQ(glView->swaps, swaps + 2);
    const std::vector<std::uint8_t> released = glView->shownFrame;
    EXPECT_EQ(released, WholeFrame());
}
