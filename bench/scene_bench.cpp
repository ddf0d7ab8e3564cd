// Frames of the 3D view, rendered off-screen and waited for: wireframe and
// lit, triangles and quads, on terrains of 256 x 256 and 1024 x 1024 cells,
// drawn from the view's arrays beside the drawing point by point that came
// before them (kept here alone, as the yardstick); and an orbit drag.
#include <GL/glu.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/navigation.h"
#include "view/scene.h"

namespace {

// The view's size at the program's start: the 640 x 480 window less the side column.
constexpr int kWidth = 448;
constexpr int kHeight = 480;
constexpr double kMaxHeight = 10.0;

// A rolling terrain built as the program builds it, from a map of one value
// per point, with its normals.
bool MakeTerrain(int divisions, TerrainMesh& mesh, HeapArray<FaceNormal>& normals) {
    const int w = divisions + 1;
    BrightnessMap map;
    if (!map.values.Allocate(static_cast<std::size_t>(w) * w)) return false;
    map.width = map.height = w;
    for (int row = 0; row < w; ++row) {
        for (int column = 0; column < w; ++column) {
            const float x = -50.0f + 100.0f * column / divisions;
            const float z = -50.0f + 100.0f * row / divisions;
            map.values[column + w * row] = 0.5 + 0.5 * std::sin(x * 0.1f) * std::cos(z * 0.13f);
        }
    }
    const bool built =
        BuildTerrainMesh(map, divisions, divisions, kMaxHeight, mesh) == WorkResult::Done &&
        ComputeFaceNormals(mesh, normals) == WorkResult::Done;
    FreeBrightnessMap(map);
    return built;
}

// The frame as it was drawn before the arrays: one begin and end a polygon.
void DrawTerrainPointByPoint(const TerrainMesh& mesh, const FaceNormal* normals,
                             const SceneStyle& style) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    gluLookAt(100.0, 50.0, 100.0, -5.0, 0.0, -5.0, 0.0, 1.0, 0.0);
    glRotatef(style.rotationDegrees, 0.0f, 1.0f, 0.0f);
    glColor3ub(0, 0, 255);
    glBegin(GL_LINES);
    const float square[][2] = {{-50, -50}, {-50, 50}, {-50, 50}, {50, 50},
                               {50, 50},   {50, -50}, {50, -50}, {-50, -50}};
    for (const auto& corner : square)
        glVertex3f(corner[0], 0.0f, corner[1]);
    glEnd();
    glColor3ub(0, 255, 0);
    WalkPolygons(mesh.faces.data(), mesh.faceCount, style.quads, [&](const MeshPolygon& polygon) {
        glBegin(polygon.count == 4 ? GL_QUADS : GL_TRIANGLES);
        std::int32_t normalFace = -1;
        for (int i = 0; i < polygon.count; ++i) {
            if (style.shaded && polygon.FaceOfCorner(i) != normalFace) {
                normalFace = polygon.FaceOfCorner(i);
                const FaceNormal& n = normals[normalFace];
                glNormal3f(n.x, n.y, n.z);
            }
            const TerrainPoint& p = mesh.points[polygon.corner[i]];
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    });
    glPopMatrix();
}

// An off-screen context set up as the view sets up its own, with a terrain.
class Scene {
public:
    Scene(int divisions, benchmark::State& state) : buffer_(std::size_t{kWidth} * kHeight * 4) {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
        if (context_ == nullptr ||
            !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
            state.SkipWithError("no off-screen GL context");
            return;
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, double(kWidth) / kHeight, double(0.1f), 3000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        InitGlState();
        if (!MakeTerrain(divisions, mesh, normals)) {
            state.SkipWithError("no memory for the terrain");
            return;
        }
        ok_ = true;
    }
    ~Scene() {
        FreeTerrainMesh(mesh);
        if (context_) {
            OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
            OSMesaDestroyContext(context_);
        }
    }
    bool ok() const { return ok_; }
    const std::vector<std::uint8_t>& pixels() const { return buffer_; }

    TerrainMesh mesh;
    HeapArray<FaceNormal> normals;

private:
    std::vector<std::uint8_t> buffer_;
    OSMesaContext context_ = nullptr;
    bool ok_ = false;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One frame from the arrays, built once as the view builds them when the
// terrain changes. Counters: the point-by-point frame's time in the same
// run, how many times faster the arrays are, and the pixels the two frames
// do not share.
void BM_Frame(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    SceneStyle style{state.range(1) == 1, state.range(2) == 1, 0.0f};
    ApplyShadingMode(style.shaded);

    // Twice each, so that the second of each frame starts from the state
    // (the current normal) the first left, as every frame of the view does.
    constexpr int kYardstickFrames = 2;
    std::vector<std::uint8_t> before;
    double yardstick = 0.0;
    for (int i = 0; i < kYardstickFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        DrawTerrainPointByPoint(scene.mesh, scene.normals.data(), style);
        glFinish();
        yardstick += Milliseconds(std::chrono::steady_clock::now() - start);
    }
    before = scene.pixels();
    const SceneArrays arrays =
        BuildTerrainArrays(scene.mesh, scene.normals.data(), divisions, divisions, LookOf(style));
    DrawTerrainFrame(scene.mesh, scene.normals.data(), arrays, style);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawTerrainFrame(scene.mesh, scene.normals.data(), arrays, style);
        glFinish();
    }
    const double frame =
        Milliseconds(std::chrono::steady_clock::now() - start) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    long differing = 0;
    for (std::size_t i = 0; i < before.size(); i += 4)
        differing += before[i] != scene.pixels()[i] || before[i + 1] != scene.pixels()[i + 1] ||
                     before[i + 2] != scene.pixels()[i + 2];
    state.counters["pointwise_ms"] = yardstick / kYardstickFrames;
    state.counters["times_faster"] = yardstick / kYardstickFrames / frame;
    state.counters["pixels_differing"] = static_cast<double>(differing);
    state.SetLabel(std::string(style.shaded ? "lit" : "wireframe") +
                   (style.quads ? " quads" : " triangles"));
}

// An orbit drag: each frame the pointer has moved across and down, and the
// view turned and tilted by it is drawn; nothing is built again.
void BM_OrbitDrag(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    const bool lit = state.range(1) == 1;
    ApplyShadingMode(lit);
    const SceneArrays arrays = BuildTerrainArrays(scene.mesh, scene.normals.data(), divisions,
                                                  divisions, ArrayLook{lit, false, false});
    ViewPose pose;
    Gesture gesture =
        Follow({}, platform::MousePressed{platform::MouseButton::Left, 200, 200}, pose, kHeight);
    int x = 200, y = 200, step = 1;
    for (auto _ : state) {
        x += 3;
        y += step;
        if (y > 300 || y < 100) step = -step;
        gesture = Follow(gesture, platform::MouseMoved{x, y}, pose, kHeight);
        const SceneStyle style{lit, false, pose.rotationDegrees, pose.camera};
        DrawTerrainFrame(scene.mesh, scene.normals.data(), arrays, style);
        glFinish();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(lit ? "lit" : "wireframe");
}

}  // namespace

// divisions, lit, quads.
BENCHMARK(BM_Frame)
    ->ArgsProduct({{256, 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"divisions", "lit", "quads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// divisions, lit.
BENCHMARK(BM_OrbitDrag)
    ->ArgsProduct({{512}, {0, 1}})
    ->ArgNames({"divisions", "lit"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
