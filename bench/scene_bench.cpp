// One frame of DrawTerrain, rendered off-screen and waited for: wireframe and
// lit, triangles and quads, on terrains of 256 x 256 and 1024 x 1024 cells.
#include <GL/glu.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "view/scene.h"

namespace {

// The view's size at the program's start: the 640 x 480 window less the side column.
constexpr int kWidth = 384;
constexpr int kHeight = 480;
constexpr double kMaxHeight = 10.0;

// A rolling terrain built as the program builds it, from a map of one value
// per point, with its normals.
bool MakeTerrain(int divisions, TerrainMesh& mesh) {
    const int w = divisions + 1;
    BrightnessMap map;
    map.values = static_cast<double*>(std::malloc(sizeof(double) * w * w));
    if (map.values == nullptr) return false;
    map.width = map.height = w;
    for (int row = 0; row < w; ++row) {
        for (int column = 0; column < w; ++column) {
            const float x = -50.0f + 100.0f * column / divisions;
            const float z = -50.0f + 100.0f * row / divisions;
            map.values[column + w * row] = 0.5 + 0.5 * std::sin(x * 0.1f) * std::cos(z * 0.13f);
        }
    }
    const bool built = BuildTerrainMesh(map, divisions, divisions, kMaxHeight, mesh) == 1 &&
                       ComputeFaceNormals(mesh) == 1;
    FreeBrightnessMap(map);
    return built;
}

void BM_DrawTerrain(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (context == nullptr ||
        !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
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

    TerrainMesh mesh;
    if (!MakeTerrain(divisions, mesh)) {
        state.SkipWithError("no memory for the terrain");
    } else {
        const SceneStyle style{state.range(1) == 1, state.range(2) == 1, 0.0f};
        ApplyShadingMode(style.shaded);
        for (auto _ : state) {
            DrawTerrain(mesh, style);
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * mesh.faceCount);
        state.SetLabel(std::string(style.shaded ? "lit" : "wireframe") +
                       (style.quads ? " quads" : " triangles"));
    }

    FreeFaceNormals(mesh);
    FreeTerrainMesh(mesh);
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context);
}

}  // namespace

// divisions, lit, quads; items are faces.
BENCHMARK(BM_DrawTerrain)
    ->ArgsProduct({{256, 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"divisions", "lit", "quads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
