// A frame drawn in slices, one range of its parts after another, shows
// exactly the frame drawn whole, whatever way its arrays draw it.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene_fixture.h"
#include "terrain/point_normals.h"

namespace {

// A saddle with a slight tilt, so opposite sides differ: 20.5 at (50, 0) but 15.5 at (-50, 0).
float Hills(float x, float z) {
    return 10.0f + 8.0f * static_cast<float>((x * x - z * z) / 2500.0f) + 0.05f * x;
}

// One way of drawing the same terrain. A maxKeptBytes of 0 forces streamed arrays, which the test
// asserts; wires replaces the choice LookOf makes.
struct SlicedCase {
    const char* name;
    bool shaded, quads, smooth, textured;
    ArrayLook::Wires wires;
    std::size_t maxKeptBytes;
};

}  // namespace

// Each case draws the terrain whole, copies the picture, then draws it again in slices over the
// same context and asks for identical pixels.
TEST_F(SceneTest, SlicesDrawnInTurnShowTheWholeFrame) {
    using Wires = ArrayLook::Wires;
    constexpr std::size_t kKept = kMaxKeptBytes;
    const SlicedCase cases[] = {
        {"wire sides", false, false, false, false, Wires::Sides, kKept},
        {"wire sides of quads, streamed", false, true, false, false, Wires::Sides, 0},
        {"each edge once", false, false, false, false, Wires::EachEdgeOnce, kKept},
        {"line mode triangles", false, false, false, false, Wires::LineMode, kKept},
        {"line mode quads", false, true, false, false, Wires::LineMode, kKept},
        {"lit", true, false, false, false, Wires::Sides, kKept},
        {"lit quads, streamed", true, true, false, false, Wires::Sides, 0},
        {"lit, textured", true, false, false, true, Wires::Sides, kKept},
        {"smooth", true, false, true, false, Wires::Sides, kKept},
        {"smooth quads, textured", true, true, true, true, Wires::Sides, kKept},
    };
    // 60 x 40 cells; slices that cut polygons' runs anywhere, the first of
    // one part.
    const BuiltTerrain terrain(60, 40, Hills);
    for (const SlicedCase& c : cases) {
        SCOPED_TRACE(c.name);
        style.shaded = c.shaded;
        style.quads = c.quads;
        style.smooth = c.smooth;
        style.textured = c.textured;
        style.rotationDegrees = 30.0f;
        ApplyShadingMode(c.shaded);
        // Declared outside the branch because normals may point into it until the last slice is
        // drawn.
        HeapArray<FaceNormal> pointNormals;
        const FaceNormal* normals = c.shaded ? terrain.normals.data() : nullptr;
        if (c.smooth) {
            ASSERT_EQ(ComputePointNormals(terrain.mesh, 60, 40, c.quads, pointNormals),
                      WorkResult::Done);
            normals = pointNormals.data();
        }
        ArrayLook look = LookOf(style);
        look.wires = c.wires;
        const SceneArrays arrays =
            BuildTerrainArrays(terrain.mesh, normals, 60, 40, look, c.maxKeptBytes);
        ASSERT_EQ(arrays.streamed, c.maxKeptBytes == 0);
        const std::int32_t parts = ArrayParts(arrays);
        // More than 2000 parts means at least four slices, starting at 0, 1, 998 and 1995.
        ASSERT_GT(parts, 2000);
        // Whole twice, so that the base square is lit by the normal a frame
        // leaves, as it is under the sliced one.
        DrawTerrainFrame(terrain.mesh, normals, arrays, style);
        DrawTerrainFrame(terrain.mesh, normals, arrays, style);
        glFinish();
        // A copy, since buffer() refers to the live picture that the slices draw over.
        const std::vector<std::uint8_t> whole = view->buffer();
        std::int32_t first = 0;
        // The count is 1 for the first slice only and 997 from then on. The last slice may ask for
        // parts past the end, so DrawTerrainSlice has to accept a range that overruns.
        for (std::int32_t count = 1; first < parts; count = 997) {
            DrawTerrainSlice(terrain.mesh, normals, arrays, style, first, count);
            first += count;
        }
        glFinish();
        const PictureDifference d = ComparePictures(view->buffer(), whole, 0);
        EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest;
    }
}

// Cuts 1200 parts into 0 to 499, 500 to 999 and the remaining 200, and checks the current normal
// after the second and third slices as well as the final picture.
TEST_F(SceneTest, TheGridInSlicesShowsTheWholeGridAndOnlyTheLastSliceLeavesTheNormal) {
    for (bool shaded : {false, true}) {
        SCOPED_TRACE(shaded ? "lit" : "wireframe");
        style.shaded = shaded;
        ApplyShadingMode(shaded);
        const SceneArrays arrays = BuildGridArrays(30, 20, LookOf(style));
        const std::int32_t parts = ArrayParts(arrays);
        // Two triangles for each of the 600 cells; the slice bounds below rely on this total.
        ASSERT_EQ(parts, 30 * 20 * 2);
        DrawGridFrame(arrays, style);
        // Drawn twice for the same reason as the terrain: the second frame starts from the normal
        // the first one left, so both pictures begin alike.
        DrawGridFrame(arrays, style);
        glFinish();
        const std::vector<std::uint8_t> whole = view->buffer();
        DrawGridSlice(arrays, style, 0, 500);
        // A marker that the middle slice must leave in place. In the lit pass the final comparison
        // would also show a slice shaded by this normal instead of the grid's own.
        glNormal3f(1.0f, 0.0f, 0.0f);  // not the grid's
        DrawGridSlice(arrays, style, 500, 500);
        GLfloat normal[4] = {};
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        EXPECT_EQ(normal[0], 1.0f) << "a slice short of the end leaves the normal alone";
        // Asks for 1200 parts from 1000 on, where 200 remain. Having reached the end, this slice
        // must leave the upward normal.
        DrawGridSlice(arrays, style, 1000, parts);  // clamped to the end
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        EXPECT_EQ(normal[1], 1.0f);
        glFinish();
        EXPECT_EQ(ComparePictures(view->buffer(), whole, 0).pixelsOver, 0);
    }
}
