// The light mesh: drawn while the mouse drags or the wheel turns, the full
// terrain again once they rest, and dropped when the terrain is no longer
// the one it stands for.
#include <GL/gl.h>

#include <vector>

#include "terrain/light_mesh.h"
#include "tests/doubles/timer.h"
#include "tests/glview/wavy_terrain_fixture.h"

using platform::MouseButton;

namespace {

class LightMeshTest : public WavyTerrainTest {
protected:
    void SetUp() override {
        WavyTerrainTest::SetUp();
        // Delivers any paint still pending from the set-up, so that the frames and swap counts in
        // a test come from its own actions.
        doubles::DispatchPaints();
    }
    // A light mesh of the terrain, as the shell hands it over.
    void GiveLightMesh(std::uint64_t build) {
        // The light mesh must have fewer faces than the full one, or the tests could not tell the
        // two apart. It is moved into the view together with the build number it claims to stand
        // for. A failed ASSERT here leaves only this helper, not the calling test.
        TerrainMesh light;
        ASSERT_EQ(MakeLightMesh(map, recipe, 60, light), WorkResult::Done);
        ASSERT_LT(light.faceCount, document.mesh.faceCount);
        TakeLightMesh(std::move(light), build);
    }
    // Returns a copy of the frame, so a kept result is not changed by later paints.
    std::vector<std::uint8_t> Painted() {
        doubles::DispatchPaints();
        return glView->shownFrame;
    }
};

}  // namespace

TEST_F(LightMeshTest, DrawnWhileTheMouseDragsAndTheFullTerrainOnceReleased) {
    for (bool shaded : {false, true}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        viewState.shaded = shaded;
        ApplyShadingMode(shaded);
        GiveLightMesh(document.mesh.build);
        ASSERT_TRUE(HoldsLightMesh());
        platform::Repaint(*glView);
        Painted();
        EXPECT_FALSE(LightMeshDrawn()) << "at rest";

        for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
            doubles::PressMouse(*glView, button, 100, 100);
            doubles::MoveMouse(*glView, 130, 120);
            Painted();
            EXPECT_TRUE(LightMeshDrawn());
            // This second move ends where the button is released, so the moving and released
            // frames share one pose and can differ only by the mesh drawn.
            doubles::MoveMouse(*glView, 150, 110);
            const std::vector<std::uint8_t> moving = Painted();
            EXPECT_TRUE(LightMeshDrawn());

            // The release does not move the pointer, yet it must cause exactly one more swap, the
            // one that brings the full terrain back.
            const int swaps = glView->swaps;
            doubles::ReleaseMouse(*glView, button, 150, 110);
            const std::vector<std::uint8_t> released = Painted();
            EXPECT_EQ(glView->swaps, swaps + 1) << "painted again where the mouse left it";
            EXPECT_FALSE(LightMeshDrawn());
            EXPECT_NE(released, moving);
            // What the view shows of the full terrain there without any
            // light mesh.
            ReleaseTerrainArrays();
            EXPECT_FALSE(HoldsLightMesh());
            platform::Repaint(*glView);
            EXPECT_EQ(Painted(), released);
            // ReleaseTerrainArrays dropped the light mesh as well, so the next button needs a new
            // one.
            GiveLightMesh(document.mesh.build);
        }
        ReleaseTerrainArrays();
    }
}

TEST_F(LightMeshTest, TheWheelDrawsItUntilAQuarterSecondPassesUntouched) {
    GiveLightMesh(document.mesh.build);
    doubles::TurnWheel(*glView, 1);
    Painted();
    EXPECT_TRUE(LightMeshDrawn());
    EXPECT_EQ(doubles::PendingTimers(), 1);
    // Counted from the first turn, the second comes at 200 ms and moves the end of the wait from
    // 250 to 450. At 300 the light mesh is still drawn; the last 150 reach 450, where PassTime
    // alone brings the one repaint.
    doubles::PassTime(200);
    doubles::TurnWheel(*glView, 1);  // the quiet time begins again
    Painted();
    doubles::PassTime(100);  // the first turn's time is up, not the second's
    EXPECT_TRUE(LightMeshDrawn());
    const int swaps = glView->swaps;
    doubles::PassTime(150);
    EXPECT_FALSE(LightMeshDrawn());
    EXPECT_EQ(glView->swaps, swaps + 1);
    EXPECT_EQ(doubles::PendingTimers(), 0);
}

TEST_F(LightMeshTest, OneLeftFromAnotherTerrainIsDroppedAndADragDrawsTheFullOne) {
    const auto dragFrame = [&] {
        doubles::PressMouse(*glView, MouseButton::Left, 100, 100);
        doubles::MoveMouse(*glView, 120, 100);
        Painted();
        // Read before the release, whose repaint goes back to the full terrain and would make this
        // false every time.
        const bool light = LightMeshDrawn();
        doubles::ReleaseMouse(*glView, MouseButton::Left, 120, 100);
        Painted();
        return light;
    };
    EXPECT_FALSE(dragFrame()) << "none yet";

    // A wrong build number is refused on handing over, before any paint.
    GiveLightMesh(document.mesh.build + 1);
    EXPECT_FALSE(HoldsLightMesh()) << "made for another build";

    GiveLightMesh(document.mesh.build);
    // Here the mesh is accepted first and goes stale afterwards, so it is the drag's paint that
    // has to drop it.
    Rebuild();
    EXPECT_FALSE(dragFrame()) << "the terrain was built again meanwhile";
    EXPECT_FALSE(HoldsLightMesh());

    GiveLightMesh(document.mesh.build);
    document.terrainLoaded = 0;
    platform::Repaint(*glView);
    Painted();
    EXPECT_FALSE(HoldsLightMesh()) << "emptied";
    // Loading the flag again does not bring the dropped mesh back, although the build number has
    // not changed.
    document.terrainLoaded = 1;
    EXPECT_FALSE(dragFrame());

    GiveLightMesh(document.mesh.build);
    // The same gesture does draw a matching light mesh, so the false results above come from the
    // mesh and not from the drag.
    EXPECT_TRUE(dragFrame());
}
