// Frames of the 3D view, rendered off-screen and waited for. A still frame of
// terrains of 256 x 256 and 1024 x 1024 cells, wireframe and lit, triangles
// and quads, drawn as the view draws it now beside today's drawing (every
// polygon's outline in line mode), kept as the yardstick and alternated with
// it in the same run; the smooth-shaded frame beside the flat one. And orbit
// drags: of a 512 x 512 terrain drawn whole, and of a 2048 x 2048 one drawn
// through its light mesh, as the view draws it while the mouse moves. And a
// still frame of 2 million triangles drawn in slices, as the view draws it
// over turns of the loop, beside the same frame drawn in one go.
#include <GL/glu.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/median.h"
#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/light_mesh.h"
#include "terrain/point_normals.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/frame_slices.h"
#include "view/navigation.h"
#include "view/scene.h"

namespace {

// The view's size at the program's start: the 640 x 480 window less the side column.
constexpr int kWidth = 448;
constexpr int kHeight = 480;
constexpr double kMaxHeight = 10.0;

// An off-screen context set up as the view sets up its own, with a rolling
// terrain built as the program builds it, from a map of one value per point.
class Scene {
public:
    Scene(int divisions, benchmark::State& state)
        : divisions_(divisions), buffer_(std::size_t{kWidth} * kHeight * 4) {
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
        if (!MakeTerrain()) {
            state.SkipWithError("no memory for the terrain");
            return;
        }
        ok_ = true;
    }
    ~Scene() {
        FreeTerrainMesh(mesh);
        FreeBrightnessMap(map);
        if (context_) {
            OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
            OSMesaDestroyContext(context_);
        }
    }
    bool ok() const { return ok_; }
    const std::vector<std::uint8_t>& pixels() const { return buffer_; }
    TerrainRecipe Recipe() const {
        TerrainRecipe recipe;
        recipe.divisionsX = recipe.divisionsZ = divisions_;
        recipe.maxHeight = kMaxHeight;
        return recipe;
    }

    BrightnessMap map;
    TerrainMesh mesh;

private:
    bool MakeTerrain() {
        const int w = divisions_ + 1;
        if (!map.values.Allocate(static_cast<std::size_t>(w) * w)) return false;
        map.width = map.height = w;
        for (int row = 0; row < w; ++row) {
            for (int column = 0; column < w; ++column) {
                const float x = -50.0f + 100.0f * column / divisions_;
                const float z = -50.0f + 100.0f * row / divisions_;
                map.values[column + w * row] = 0.5 + 0.5 * std::sin(x * 0.1f) * std::cos(z * 0.13f);
            }
        }
        return BuildRecipeMesh(map, Recipe(), mesh) == WorkResult::Done;
    }

    int divisions_;
    std::vector<std::uint8_t> buffer_;
    OSMesaContext context_ = nullptr;
    bool ok_ = false;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One frame drawn and waited for, in milliseconds.
double TimedFrame(const TerrainMesh& mesh, const FaceNormal* normals, const SceneArrays& arrays,
                  const SceneStyle& style) {
    const auto start = std::chrono::steady_clock::now();
    DrawTerrainFrame(mesh, normals, arrays, style);
    glFinish();
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

long PixelsDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    long differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

// A still frame from the view's arrays, built once as the view builds them
// when the terrain changes, each iteration beside today's frame. Counters:
// the medians of both, how many times faster the new one is, and the pixels
// the two frames do not share.
void BM_StillFrame(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    SceneStyle style{state.range(1) == 1, state.range(2) == 1, 0.0f};
    ApplyShadingMode(style.shaded);
    HeapArray<FaceNormal> normals;
    if (style.shaded && ComputeFaceNormals(scene.mesh, normals) != WorkResult::Done) {
        state.SkipWithError("no memory for the normals");
        return;
    }
    ArrayLook todaysLook = LookOf(style);
    todaysLook.wires = ArrayLook::Wires::LineMode;
    const SceneArrays today =
        BuildTerrainArrays(scene.mesh, normals.data(), divisions, divisions, todaysLook);
    const SceneArrays now =
        BuildTerrainArrays(scene.mesh, normals.data(), divisions, divisions, LookOf(style));
    // Twice each first, so that every frame starts from the state (the
    // current normal) the one before left, as every frame of the view does.
    for (int i = 0; i < 2; ++i)
        TimedFrame(scene.mesh, normals.data(), today, style);
    const std::vector<std::uint8_t> before = scene.pixels();
    for (int i = 0; i < 2; ++i)
        TimedFrame(scene.mesh, normals.data(), now, style);
    const long differing = PixelsDiffering(before, scene.pixels());
    std::vector<double> todays, news;
    for (auto _ : state) {
        state.PauseTiming();
        todays.push_back(TimedFrame(scene.mesh, normals.data(), today, style));
        state.ResumeTiming();
        news.push_back(TimedFrame(scene.mesh, normals.data(), now, style));
    }
    const double todayMs = bench::Median(todays), newMs = bench::Median(news);
    state.counters["today_ms"] = todayMs;
    state.counters["new_ms"] = newMs;
    state.counters["times_faster"] = todayMs / newMs;
    state.counters["pixels_differing"] = static_cast<double>(differing);
    state.SetLabel(std::string(style.shaded ? "lit" : "wireframe") +
                   (style.quads ? " quads" : " triangles"));
}

// "Ombrage doux": the smooth frame beside the flat one, both lit.
void BM_SmoothFrame(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    SceneStyle flat{true, false, 0.0f};
    SceneStyle smooth = flat;
    smooth.smooth = true;
    ApplyShadingMode(true);
    HeapArray<FaceNormal> faceNormals, pointNormals;
    if (ComputeFaceNormals(scene.mesh, faceNormals) != WorkResult::Done ||
        ComputePointNormals(scene.mesh, divisions, divisions, false, pointNormals) !=
            WorkResult::Done) {
        state.SkipWithError("no memory for the normals");
        return;
    }
    const SceneArrays flatArrays =
        BuildTerrainArrays(scene.mesh, faceNormals.data(), divisions, divisions, LookOf(flat));
    const SceneArrays smoothArrays =
        BuildTerrainArrays(scene.mesh, pointNormals.data(), divisions, divisions, LookOf(smooth));
    std::vector<double> flats, smooths;
    for (auto _ : state) {
        state.PauseTiming();
        flats.push_back(TimedFrame(scene.mesh, faceNormals.data(), flatArrays, flat));
        state.ResumeTiming();
        smooths.push_back(TimedFrame(scene.mesh, pointNormals.data(), smoothArrays, smooth));
    }
    state.counters["flat_ms"] = bench::Median(flats);
    state.counters["smooth_ms"] = bench::Median(smooths);
}

// An orbit drag: each frame the pointer has moved across and down, and the
// view turned and tilted by it is drawn; nothing is built again. Through the
// light mesh when asked, as the view draws a drag once it has it.
void BM_OrbitDrag(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    const bool lit = state.range(1) == 1;
    const bool lighter = state.range(2) == 1;
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    TerrainMesh light;
    if (lighter &&
        MakeLightMesh(scene.map, scene.Recipe(), kLightMeshTriangles, light) != WorkResult::Done) {
        state.SkipWithError("no light mesh");
        return;
    }
    const TerrainMesh& drawn = lighter ? light : scene.mesh;
    HeapArray<FaceNormal> normals;
    if (lit && ComputeFaceNormals(drawn, normals) != WorkResult::Done) {
        state.SkipWithError("no memory for the normals");
        return;
    }
    ApplyShadingMode(lit);
    ArrayLook look{lit, false, false};
    // As the view draws the light mesh: each edge once.
    if (lighter) look.wires = ArrayLook::Wires::EachEdgeOnce;
    const SceneArrays arrays =
        BuildTerrainArrays(drawn, normals.data(), divisions, divisions, look);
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
        DrawTerrainFrame(drawn, normals.data(), arrays, style);
        glFinish();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = drawn.faceCount;
    state.SetLabel(std::string(lit ? "lit" : "wireframe") + (lighter ? ", light mesh" : ""));
    FreeTerrainMesh(light);
}

// The view's slices of a still frame, each waited for and timed, the next
// sized from it, from arrays made a slice at a time as the view makes those
// of a terrain it slices; beside the frame in one go from kept arrays.
// Counters: the medians of both totals and their ratio, the slices and the
// longest, and the pixels the two frames do not share (none).
void BM_SlicedFrame(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    Scene scene(divisions, state);
    if (!scene.ok()) return;
    const SceneStyle style{state.range(1) == 1, false, 0.0f};
    ApplyShadingMode(style.shaded);
    HeapArray<FaceNormal> normals;
    if (style.shaded && ComputeFaceNormals(scene.mesh, normals) != WorkResult::Done) {
        state.SkipWithError("no memory for the normals");
        return;
    }
    const SceneArrays arrays =
        BuildTerrainArrays(scene.mesh, normals.data(), divisions, divisions, LookOf(style));
    const SceneArrays streamed =
        BuildTerrainArrays(scene.mesh, normals.data(), divisions, divisions, LookOf(style), 0);
    const std::int32_t parts = ArrayParts(streamed);
    const FrameSlicing how{kWholeFrameParts, kFirstSliceParts, kSliceMilliseconds};
    for (int i = 0; i < 2; ++i)
        TimedFrame(scene.mesh, normals.data(), arrays, style);
    const std::vector<std::uint8_t> whole = scene.pixels();
    std::vector<double> wholes, sliceds;
    double longest = 0.0;
    int slices = 0;
    long differing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wholes.push_back(TimedFrame(scene.mesh, normals.data(), arrays, style));
        state.ResumeTiming();
        double total = 0.0;
        slices = 0;
        std::int32_t slice = how.firstSlice;
        for (std::int32_t first = 0; first < parts;) {
            const auto start = std::chrono::steady_clock::now();
            DrawTerrainSlice(scene.mesh, normals.data(), streamed, style, first, slice);
            glFinish();
            const double took = Milliseconds(std::chrono::steady_clock::now() - start);
            total += took;
            longest = std::max(longest, took);
            ++slices;
            first += slice;
            slice = NextSliceParts(how, slice, took);
        }
        sliceds.push_back(total);
        differing = std::max(differing, PixelsDiffering(whole, scene.pixels()));
    }
    const double wholeMs = bench::Median(wholes), slicedMs = bench::Median(sliceds);
    state.counters["whole_ms"] = wholeMs;
    state.counters["sliced_ms"] = slicedMs;
    state.counters["sliced_over_whole"] = slicedMs / wholeMs;
    state.counters["slices"] = slices;
    state.counters["longest_slice_ms"] = longest;
    state.counters["pixels_differing"] = static_cast<double>(differing);
    state.SetLabel(style.shaded ? "lit" : "wireframe");
}

}  // namespace

// divisions, lit, quads.
BENCHMARK(BM_StillFrame)
    ->ArgsProduct({{256, 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"divisions", "lit", "quads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SmoothFrame)
    ->Arg(1024)
    ->ArgName("divisions")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// divisions, lit, light mesh.
BENCHMARK(BM_OrbitDrag)
    ->ArgsProduct({{512}, {0, 1}, {0}})
    ->ArgsProduct({{2048}, {0, 1}, {1}})
    ->ArgNames({"divisions", "lit", "light"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// divisions (1024: 2 million triangles), lit.
BENCHMARK(BM_SlicedFrame)
    ->ArgsProduct({{1024}, {0, 1}})
    ->ArgNames({"divisions", "lit"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
