// How the wireframe's lines go, and the lit terrain with one normal per
// point ("Ombrage doux").
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene_fixture.h"
#include "terrain/point_normals.h"

namespace {

float Wave(float x, float z) { return 8.0f + 6.0f * static_cast<float>(x * z) / 2500.0f; }
float Tilted(float x, float z) { return 12.0f + 0.1f * x + 0.05f * z; }
float Dome(float x, float z) { return 24.0f - (x * x + z * z) / 250.0f; }

using Wires = ArrayLook::Wires;

struct Pose {
    const char* name;
    float rotation;
    ViewCamera camera;
};
const Pose kPoses[] = {
    {"start view", 0.0f, ViewCamera{}},
    {"turned", 37.0f, ViewCamera{}},
    {"from above, near", 0.0f, ViewCamera{{20.0, 140.0, 25.0}, {0.0, 0.0, 0.0}}},
};

}  // namespace

TEST_F(SceneTest, WireframeSidesAsLinesShowTheLineModesPixels) {
    const BuiltTerrain wave(37, 23, Wave);
    const BuiltTerrain simplified(40, 40, Wave, 0.01);
    const BuiltTerrain cell(1, 1, Wave);
    struct Case {
        const char* name;
        const BuiltTerrain& terrain;
        bool quads;
        std::size_t kept;
    };
    const Case cases[] = {
        {"triangles", wave, false, kMaxKeptBytes},
        {"quads", wave, true, kMaxKeptBytes},
        {"streamed", wave, false, 0},
        {"streamed quads", wave, true, 0},
        {"simplified", simplified, false, kMaxKeptBytes},
        {"one cell", cell, true, kMaxKeptBytes},
    };
    ApplyShadingMode(false);
    for (const Case& c : cases) {
        for (const Pose& pose : kPoses) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << pose.name);
            style = SceneStyle{false, c.quads, pose.rotation, pose.camera};
            ArrayLook lineMode = LookOf(style);
            lineMode.wires = Wires::LineMode;
            const SceneArrays before =
                BuildTerrainArrays(c.terrain.mesh, nullptr, 0, 0, lineMode, c.kept);
            const SceneArrays sides =
                BuildTerrainArrays(c.terrain.mesh, nullptr, 0, 0, LookOf(style), c.kept);
            ASSERT_TRUE(sides.lines);
            EXPECT_EQ(sides.streamed, c.kept == 0);
            DrawTerrainFrame(c.terrain.mesh, nullptr, before, style);
            glFinish();
            const std::vector<std::uint8_t> expected = view->buffer();
            DrawTerrainFrame(c.terrain.mesh, nullptr, sides, style);
            glFinish();
            const PictureDifference d = ComparePictures(view->buffer(), expected, 0);
            EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest;
        }
    }
}

TEST_F(SceneTest, EachEdgeOnceDrawsEveryEdgeOfADiskAndNoOtherMesh) {
    const BuiltTerrain wave(37, 23, Wave);
    const BuiltTerrain simplified(40, 40, Wave, 0.01);
    for (const auto& [name, terrain, quads] : {std::tuple{"triangles", &wave, false},
                                               {"quads", &wave, true},
                                               {"simplified", &simplified, false}}) {
        SCOPED_TRACE(name);
        const TerrainMesh& mesh = terrain->mesh;
        ArrayLook once{false, quads, false};
        once.wires = Wires::EachEdgeOnce;
        const SceneArrays edges = BuildTerrainArrays(mesh, nullptr, 0, 0, once);
        ASSERT_TRUE(edges.lines);
        // Points less edges plus polygons is 1 over a disk.
        const std::int64_t polygons = quads ? mesh.faceCount / 2 : mesh.faceCount;
        EXPECT_EQ(edges.lineEnds, 2 * (mesh.pointCount + polygons - 1));
        // Near the sides' picture: only an end pixel here and there.
        style = SceneStyle{false, quads};
        ApplyShadingMode(false);
        DrawTerrainFrame(mesh, nullptr, BuildTerrainArrays(mesh, nullptr, 0, 0, LookOf(style)),
                         style);
        glFinish();
        const std::vector<std::uint8_t> sides = view->buffer();
        DrawTerrainFrame(mesh, nullptr, edges, style);
        glFinish();
        EXPECT_LE(ComparePictures(view->buffer(), sides, 0).pixelsOver, 100);
    }
    // Two faces apart: no disk, so each polygon's sides.
    TerrainPoint points[] = {{-10, 20, -10}, {10, 20, -10}, {-10, 20, 10},
                             {20, 0, 20},    {40, 0, 20},   {20, 0, 40}};
    TerrainFace faces[] = {{{0, 1, 2}}, {{3, 4, 5}}};
    TerrainMesh apart;
    apart.points.Assign(points, 6);
    apart.faces.Assign(faces, 2);
    apart.pointCount = 6;
    apart.faceCount = 2;
    ArrayLook once;
    once.wires = Wires::EachEdgeOnce;
    const SceneArrays arrays = BuildTerrainArrays(apart, nullptr, 0, 0, once);
    EXPECT_TRUE(arrays.lines);
    EXPECT_EQ(arrays.lineEnds, 12);
}

TEST_F(SceneTest, SmoothShadingMatchesFlatOnAPlaneAndLosesTheFacetsOfACurve) {
    style.shaded = true;
    ApplyShadingMode(true);
    // Frames of terrain flat and smooth, from the same state.
    auto frames = [&](const BuiltTerrain& terrain, int divisions, bool quads) {
        HeapArray<FaceNormal> pointNormals;
        EXPECT_EQ(ComputePointNormals(terrain.mesh, divisions, divisions, quads, pointNormals),
                  WorkResult::Done);
        std::vector<std::uint8_t> pictures[2];
        for (bool smooth : {false, true}) {
            NewView();
            ApplyShadingMode(true);
            style.quads = quads;
            style.smooth = smooth;
            const FaceNormal* normals = smooth ? pointNormals.data() : terrain.normals.data();
            Frame(terrain.mesh, normals);
            pictures[smooth] = view->buffer();
        }
        return std::pair{pictures[0], pictures[1]};
    };
    const BuiltTerrain plane(12, 12, Tilted);
    for (bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "plane, quads" : "plane, triangles");
        const auto [flat, smooth] = frames(plane, 12, quads);
        // The means of equal normals are those normals, to the last bit or so.
        const PictureDifference d = ComparePictures(smooth, flat, 1);
        EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest;
    }

    const BuiltTerrain dome(24, 24, Dome);
    const auto [flat, smooth] = frames(dome, 24, false);
    EXPECT_GT(ComparePictures(smooth, flat, 2).pixelsOver, 2000);
    // Down the slope that faces the viewer, flat shading steps from face to
    // face and smooth shading glides.
    auto largestStep = [&](const std::vector<std::uint8_t>& picture) {
        int largest = 0, previous = -1;
        for (float t = 4.0f; t <= 34.0f; t += 0.25f) {
            const ScreenPoint p = view->Project(t, Dome(t, t), t, 0);
            const std::size_t at =
                (static_cast<std::size_t>(p.y) * kWidth + static_cast<std::size_t>(p.x)) * 4;
            const int green = picture[at + 1];
            if (previous >= 0) largest = std::max(largest, std::abs(green - previous));
            previous = green;
        }
        return largest;
    };
    EXPECT_GE(largestStep(flat), 6);
    EXPECT_LE(largestStep(smooth), 3);
}
