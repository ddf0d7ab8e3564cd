// What every frame shares: the turn of the scene, hidden surfaces, and the
// state each drawing leaves behind.
#include <GL/gl.h>

#include <vector>

#include "scene_fixture.h"

namespace {

// Raised toward the corner x +50, z -50 and flat along the opposite edges.
float Corner(float x, float z) { return (x + 50.0f) * (50.0f - z) / 400.0f; }

}  // namespace

TEST_F(SceneTest, RotationTurnsTheSceneCounterClockwiseSeenFromAbove) {
    const BuiltTerrain corner(4, 4, Corner);
    BuiltTerrain turnedBack(4, 4, Corner);
    TurnQuarter(turnedBack, true);
    BuiltTerrain turnedOn(4, 4, Corner);
    TurnQuarter(turnedOn, false);
    for (bool shaded : {false, true}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        style.shaded = shaded;
        auto picture = [&](const BuiltTerrain& terrain, float rotation) {
            style.rotationDegrees = rotation;
            Frame(terrain);
            return view->buffer();
        };
        const auto turnedBy90 = picture(corner, 90);
        const auto handTurned = picture(turnedBack, 0);
        const auto unturned = picture(corner, 0);
        const auto turnedTheOtherWay = picture(turnedOn, 0);

        // Only a few pixels may fall differently: the GL's quarter turn is
        // not exactly the test's. Blue is left out: lit, the base square
        // takes whatever normal is current, which the turn changes too.
        const int tolerance = 4, fewPixels = 100;
        EXPECT_LE(ComparePictures(turnedBy90, handTurned, tolerance, 2).pixelsOver, fewPixels);
        EXPECT_GT(ComparePictures(turnedBy90, unturned, tolerance).pixelsOver, 10 * fewPixels);
        EXPECT_GT(ComparePictures(turnedBy90, turnedTheOtherWay, tolerance).pixelsOver,
                  10 * fewPixels);
    }
}

TEST_F(SceneTest, NearerFacesHideFartherOnesWhateverTheOrder) {
    // The first face floats at height 20 and faces up; the second, drawn
    // after it, lies on the ground beneath it facing away from the light.
    TerrainPoint points[] = {{-10, 20, -10},  {10, 20, -10},  {-10, 20, 10},
                             {-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}};
    TerrainFace faces[] = {{{0, 1, 2}}, {{3, 4, 5}}};
    FaceNormal normals[] = {{0, 1, 0}, {0, -1, 0}};
    TerrainMesh mesh;
    mesh.points.Assign(points, 6);
    mesh.faces.Assign(faces, 2);
    mesh.pointCount = 6;
    mesh.faceCount = 2;
    style.shaded = true;
    Frame(mesh, normals);
    const Rgb floating = view->PixelAt(view->Project(-4, 20, -4, 0));
    const Rgb ground = view->PixelAt(view->Project(-60, 0, -60, 0));
    EXPECT_GT(floating.g, ground.g + 100);
}

TEST_F(SceneTest, DrawingsLeaveTheModelviewAsTheyFoundIt) {
    const BuiltTerrain terrain(2, 2, Corner);
    style.rotationDegrees = 45;
    auto expectIdentity = [](const char* drawing) {
        SCOPED_TRACE(drawing);
        GLint mode = 0, depth = 0;
        GLdouble m[16];
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(depth, 1);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    };
    Frame(terrain);
    expectIdentity("terrain");
    FlatFrame(10, 10);
    expectIdentity("flat grid");
}

TEST_F(SceneTest, ShadingSwitchesBackAndForth) {
    // The state of InitGlState alone.
    DrawGridFrame(BuildGridArrays(3, 3, LookOf(style)), style);
    glFinish();
    const std::vector<std::uint8_t> initial = view->buffer();

    style.shaded = true;
    FlatFrame(3, 3);
    EXPECT_GT(ComparePictures(view->buffer(), initial, 0).pixelsOver, 5000) << "filled";

    style.shaded = false;
    FlatFrame(3, 3);
    EXPECT_EQ(ComparePictures(view->buffer(), initial, 0).pixelsOver, 0);
}
