// What every frame shares: the turn of the scene, hidden surfaces, and the
// state each drawing leaves behind.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "scene_fixture.h"

namespace {

// Raised toward the corner x +50, z -50 and flat along the opposite edges.
float Corner(float x, float z) { return (x + 50.0f) * (50.0f - z) / 400.0f; }

// The mesh with every point and normal turned about Y by a quarter turn,
// counter-clockwise seen from above (x, z) -> (z, -x), or clockwise.
TestMesh Turned(const TestMesh& mesh, bool counterClockwise) {
    TestMesh turned = mesh;
    const float s = counterClockwise ? 1.0f : -1.0f;
    for (TerrainPoint& p : turned.points) p = {s * p.z, p.y, -s * p.x};
    for (FaceNormal& n : turned.normals) n = {s * n.z, n.y, -s * n.x};
    return turned;
}

std::vector<std::uint8_t> TerrainPicture(OffscreenView& view, const TestMesh& mesh, float rotation) {
    mesh.Lend();
    document.rotationDegrees = rotation;
    ApplyShadingMode();
    view.Render(DrawTerrain);
    TestMesh::Release();
    return view.buffer();
}

}  // namespace

TEST_F(SceneTest, RotationTurnsTheSceneCounterClockwiseSeenFromAbove) {
    const TestMesh corner = TestMesh::Grid(4, 4, Corner);
    for (int shaded : {0, 1}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        document.shadedMode = shaded;
        const auto turnedBy90 = TerrainPicture(*view, corner, 90);
        const auto handTurned = TerrainPicture(*view, Turned(corner, true), 0);
        const auto unturned = TerrainPicture(*view, corner, 0);
        const auto turnedTheOtherWay = TerrainPicture(*view, Turned(corner, false), 0);

        // Only a few pixels may fall differently: the GL's quarter turn is
        // not exactly the test's. Blue is left out: lit, the base square
        // takes whatever normal is current, which the turn changes too.
        const int tolerance = 4, fewPixels = 100;
        EXPECT_LE(ComparePictures(turnedBy90, handTurned, tolerance, 2).pixelsOver, fewPixels);
        EXPECT_GT(ComparePictures(turnedBy90, unturned, tolerance).pixelsOver, 10 * fewPixels);
        EXPECT_GT(ComparePictures(turnedBy90, turnedTheOtherWay, tolerance).pixelsOver, 10 * fewPixels);
    }
}

TEST_F(SceneTest, NearerFacesHideFartherOnesWhateverTheOrder) {
    // The first face floats at height 20 and faces up; the second, drawn
    // after it, lies on the ground beneath it facing away from the light.
    document.shadedMode = 1;
    TestMesh mesh;
    mesh.points = {{-10, 20, -10}, {10, 20, -10}, {-10, 20, 10},
                   {-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}};
    mesh.faces = {{{0, 1, 2}}, {{3, 4, 5}}};
    mesh.normals = {{0, 1, 0}, {0, -1, 0}};
    mesh.Lend();
    Frame(DrawTerrain);
    const Rgb floating = view->PixelAt(view->Project(-4, 20, -4, 0));
    const Rgb ground = view->PixelAt(view->Project(-60, 0, -60, 0));
    EXPECT_GT(floating.g, ground.g + 100);
}

TEST_F(SceneTest, DrawingsLeaveTheModelviewAsTheyFoundIt) {
    TestMesh mesh = TestMesh::Grid(2, 2, Corner);
    mesh.Lend();
    document.rotationDegrees = 45;
    for (auto draw : {DrawTerrain, DrawFlatGrid}) {
        Frame(draw);
        GLint mode = 0, depth = 0;
        GLdouble m[16];
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(depth, 1);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
}

TEST_F(SceneTest, ShadingSwitchesBackAndForth) {
    document.divisionsX = document.divisionsZ = 3;
    view->Render(DrawFlatGrid);  // the state of InitGlState alone
    const std::vector<std::uint8_t> initial = view->buffer();

    document.shadedMode = 1;
    Frame(DrawFlatGrid);
    EXPECT_GT(ComparePictures(view->buffer(), initial, 0).pixelsOver, 5000) << "filled";

    document.shadedMode = 0;
    Frame(DrawFlatGrid);
    EXPECT_EQ(ComparePictures(view->buffer(), initial, 0).pixelsOver, 0);
}
