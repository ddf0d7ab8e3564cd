// One frame of DrawTerrain, rendered off-screen and waited for: wireframe and
// lit, triangles and quads, on terrains of 256 x 256 and 1024 x 1024 cells.
#include <GL/glu.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "terrain/terrain_document.h"
#include "view/scene.h"

namespace {

// The view's size at the program's start: the 640 x 480 window less the side column.
constexpr int kWidth = 384;
constexpr int kHeight = 480;

struct Terrain {
    std::vector<TerrainPoint> points;
    std::vector<TerrainFace> faces;
    std::vector<FaceNormal> normals;
};

// A rolling terrain in the mesh builder's point order and face pattern, with
// one unit normal per face.
Terrain MakeTerrain(int divisions) {
    Terrain t;
    const int w = divisions + 1;
    t.points.reserve(static_cast<std::size_t>(w) * w);
    for (int ix = 0; ix <= divisions; ++ix)
        for (int iz = 0; iz <= divisions; ++iz) {
            const float x = -50.0f + 100.0f * ix / divisions, z = -50.0f + 100.0f * iz / divisions;
            t.points.push_back({x, 5.0f + 5.0f * std::sin(x * 0.1f) * std::cos(z * 0.13f), z});
        }
    for (int ix = 0; ix < divisions; ++ix)
        for (int iz = 0; iz < divisions; ++iz) {
            const int s = ix * w + iz;
            t.faces.push_back({{s, s + w, s + 1}});
            t.faces.push_back({{s + 1, s + w, s + w + 1}});
        }
    for (const TerrainFace& f : t.faces) {
        const TerrainPoint &p = t.points[f[0]], &q = t.points[f[1]], &r = t.points[f[2]];
        const double ux = p.x - q.x, uy = p.y - q.y, uz = p.z - q.z;
        const double vx = r.x - q.x, vy = r.y - q.y, vz = r.z - q.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        t.normals.push_back({float(nx / length), float(ny / length), float(nz / length)});
    }
    return t;
}

void BM_DrawTerrain(benchmark::State& state) {
    const int divisions = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kWidth) * kHeight * 4);
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (context == nullptr || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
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

    Terrain terrain = MakeTerrain(divisions);
    document.mesh.points = terrain.points.data();
    document.mesh.faces = terrain.faces.data();
    document.mesh.normals = terrain.normals.data();
    document.mesh.pointCount = static_cast<std::int32_t>(terrain.points.size());
    document.mesh.faceCount = static_cast<std::int32_t>(terrain.faces.size());
    document.shadedMode = static_cast<int>(state.range(1));
    document.quadMode = static_cast<int>(state.range(2));
    ApplyShadingMode();

    for (auto _ : state) {
        DrawTerrain();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * document.mesh.faceCount);
    state.SetLabel(std::string(document.shadedMode ? "lit" : "wireframe") + (document.quadMode ? " quads" : " triangles"));

    document.mesh = TerrainMesh{};
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context);
}

}  // namespace

// divisions, shadedMode, quadMode; items are faces.
BENCHMARK(BM_DrawTerrain)
    ->ArgsProduct({{256, 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"divisions", "lit", "quads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
