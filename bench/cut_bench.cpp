// The cut below a level of a 2048 x 2048 grid of rolling hills, half of it
// sea: the cut's time beside the grid build's, both on every core, medians
// of five runs, and the time of the cut solid's walk beside the whole one's
// per triangle.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/median.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_cut.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_solid.h"

namespace {

constexpr std::int32_t kSide = 2049;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds to walk every triangle of mesh's solid, summing a coordinate so
// that nothing is left out.
double WalkSeconds(const TerrainMesh& mesh, std::int64_t& triangles) {
    TerrainSolid solid;
    if (!DescribeTerrainSolid(mesh, false, 2.0, solid)) return 0.0;
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    WalkSolidTriangles(solid, [&](const SolidTriangle& t) { sum += t.corner[2].y; });
    const double seconds = Seconds(start);
    triangles = solid.triangleCount;
    if (sum == 0.5) std::printf(" ");
    return seconds;
}

}  // namespace

int main() {
    BrightnessMap map;
    std::vector<double> levels(static_cast<std::size_t>(kSide) * kSide);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x)
            levels[static_cast<std::size_t>(y) * kSide + x] =
                0.5 + 0.25 * std::sin(x / 97.0) * std::cos(y / 131.0) +
                0.2 * std::sin((x + 2 * y) / 41.0);
    if (!map.values.Assign(levels.data(), levels.size())) return 1;
    map.width = kSide;
    map.height = kSide;
    TerrainRecipe recipe;
    recipe.divisionsX = kSide - 1;
    recipe.divisionsZ = kSide - 1;
    recipe.cutBelow = 0.5;
    std::vector<double> builds, cuts, wholeWalks, cutWalks;
    std::int64_t wholeTriangles = 0, cutTriangles = 0;
    for (int run = 0; run < 5; ++run) {
        TerrainMesh mesh;
        auto start = std::chrono::steady_clock::now();
        if (BuildTerrainMesh(map, recipe.divisionsX, recipe.divisionsZ, 10.0, mesh) !=
            WorkResult::Done)
            return 1;
        builds.push_back(Seconds(start));
        wholeWalks.push_back(WalkSeconds(mesh, wholeTriangles));
        start = std::chrono::steady_clock::now();
        if (CutTerrainMesh(map, recipe, mesh) != WorkResult::Done) return 1;
        cuts.push_back(Seconds(start));
        cutWalks.push_back(WalkSeconds(mesh, cutTriangles));
        FreeTerrainMesh(mesh);
    }
    const double build = bench::Median(builds), cut = bench::Median(cuts);
    const double wholeWalk = bench::Median(wholeWalks) / static_cast<double>(wholeTriangles);
    const double cutWalk = bench::Median(cutWalks) / static_cast<double>(cutTriangles);
    std::printf("%d x %d cells cut below 0.5: grid build %.3f s, cut %.3f s\n", kSide - 1,
                kSide - 1, build, cut);
    std::printf("cut / grid build: %.2f\n", cut / build);
    std::printf("solid walk per triangle, cut / whole: %.2f (%lld and %lld triangles)\n",
                cutWalk / wholeWalk, static_cast<long long>(cutTriangles),
                static_cast<long long>(wholeTriangles));
    return 0;
}
