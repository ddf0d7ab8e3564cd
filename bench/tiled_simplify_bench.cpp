// The tiled simplification beside the whole one, on fractal heights of
// 4097 x 4097 points and larger, to 1 %: time, peak memory and triangles of
// each, measured one after the other in children of one run, and their
// ratios. The whole simplification holds its map of levels, as the
// converter does; the tiled one reads the same levels a tile at a time from
// a source that computes them (its time counts that), as a model read
// through its blocks is.
//
//   tiled_simplify_bench [side | WxH ...] [--error E] [--threads N] [--tiled-only]
//
// Sides default to 4097 and 16385; --tiled-only leaves the whole
// simplification out (a model it could not take, as 40000x30000).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "terrain/height_source.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/tiled_simplify.h"
#include "tests/support/fractal_heights.h"

using test_support::Fractal;

namespace {

struct Size {
    std::int64_t width, height;
};

class FractalSource : public HeightSource {
public:
    explicit FractalSource(Size size) : size_(size) {}
    std::int64_t Width() const override { return size_.width; }
    std::int64_t Height() const override { return size_.height; }
    WorkResult ReadWindow(const HeightWindow& w, double* levels, std::uint8_t*) const override {
        for (std::int32_t r = 0; r < w.height; ++r)
            for (std::int32_t c = 0; c < w.width; ++c)
                levels[static_cast<std::size_t>(r) * w.width + c] = Fractal(w.x + c, w.y + r);
        return WorkResult::Done;
    }

private:
    Size size_;
};

struct Run {
    double seconds = 0.0;
    double peakMiB = 0.0;
    std::int64_t triangles = 0;
    bool done = false;
    // The largest error found, as a fraction of the height, and at how many
    // grid points.
    double worst = 0.0;
    std::int64_t checked = 0;
};

// The error at every grid point of one face in 97, each point's height
// against the surface of its face: a sample of the grid spread over the
// whole square, checked once the peak is measured.
void CheckSample(const TerrainMesh& mesh, std::int32_t divisionsZ, Run& run) {
    const std::int64_t column = std::int64_t{divisionsZ} + 1;
    std::atomic<std::int64_t> checked{0};
    std::mutex worstHeld;
    ForEachRange((mesh.faceCount + 96) / 97, 64, [&](std::int64_t first, std::int64_t end) {
        double worst = 0.0;
        std::int64_t count = 0;
        for (std::int64_t s = first; s < end; ++s) {
            const TerrainFace face = mesh.faces[static_cast<std::size_t>(s * 97)];
            std::int64_t x[3], z[3];
            double h[3];
            for (int i = 0; i < 3; ++i) {
                const std::int64_t index = mesh.gridIndex[static_cast<std::size_t>(face[i])];
                x[i] = index / column, z[i] = index % column;
                h[i] = Fractal(x[i], z[i]);
            }
            const auto orient = [](std::int64_t ax, std::int64_t az, std::int64_t bx,
                                   std::int64_t bz, std::int64_t cx, std::int64_t cz) {
                return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
            };
            const double whole = static_cast<double>(orient(x[0], z[0], x[1], z[1], x[2], z[2]));
            for (std::int64_t px = std::min({x[0], x[1], x[2]}); px <= std::max({x[0], x[1], x[2]});
                 ++px) {
                for (std::int64_t pz = std::min({z[0], z[1], z[2]});
                     pz <= std::max({z[0], z[1], z[2]}); ++pz) {
                    const std::int64_t wa = orient(x[1], z[1], x[2], z[2], px, pz);
                    const std::int64_t wb = orient(x[2], z[2], x[0], z[0], px, pz);
                    const std::int64_t wc = orient(x[0], z[0], x[1], z[1], px, pz);
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const double surface = (wa * h[0] + wb * h[1] + wc * h[2]) / whole;
                    worst = std::max(worst, std::fabs(surface - Fractal(px, pz)));
                    ++count;
                }
            }
        }
        checked += count;
        const std::lock_guard<std::mutex> hold(worstHeld);
        run.worst = std::max(run.worst, worst);
    });
    run.checked = checked.load();
}

// Runs one simplification in a child, so that its peak memory is its own.
Run InChild(Size size, double error, bool tiled, int threads) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe[0]);
        const tbb::global_control cores(
            tbb::global_control::max_allowed_parallelism,
            threads > 0 ? threads : tbb::this_task_arena::max_concurrency());
        Run run;
        TerrainMesh mesh;
        const auto divisionsX = static_cast<std::int32_t>(size.width - 1);
        const auto divisionsZ = static_cast<std::int32_t>(size.height - 1);
        SimplifyLimits limits{error, 0};
        if (tiled) {
            const FractalSource source(size);
            const auto start = std::chrono::steady_clock::now();
            run.done = SimplifyTerrainTiles(source, divisionsX, divisionsZ, 10.0, {}, limits,
                                            mesh) == WorkResult::Done;
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            BrightnessMap map;
            if (!map.values.Allocate(static_cast<std::size_t>(size.width * size.height))) _exit(1);
            map.width = static_cast<std::int32_t>(size.width);
            map.height = static_cast<std::int32_t>(size.height);
            ForEachRange(size.height, 16, [&](std::int64_t first, std::int64_t end) {
                for (std::int64_t y = first; y < end; ++y)
                    for (std::int64_t x = 0; x < size.width; ++x)
                        map.values[static_cast<std::size_t>(y * size.width + x)] = Fractal(x, y);
            });
            limits.byTiles = false;
            const auto start = std::chrono::steady_clock::now();
            run.done = SimplifyTerrainMesh(map, divisionsX, divisionsZ, 10.0, {}, limits, mesh) ==
                       WorkResult::Done;
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        run.triangles = mesh.faceCount;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        run.peakMiB = usage.ru_maxrss / 1024.0;
        if (run.done) CheckSample(mesh, divisionsZ, run);
        if (write(pipe[1], &run, sizeof run) != sizeof run) _exit(1);
        _exit(0);
    }
    close(pipe[1]);
    Run run;
    if (child < 0 || read(pipe[0], &run, sizeof run) != sizeof run) run = {};
    close(pipe[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Size> sizes;
    double error = 0.01;
    int threads = 0;
    bool wholeToo = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--error" && i + 1 < argc) {
            error = std::atof(argv[++i]);
        } else if (arg == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (arg == "--tiled-only") {
            wholeToo = false;
        } else {
            long long w = 0, h = 0;
            if (std::sscanf(arg.c_str(), "%lldx%lld", &w, &h) != 2) h = w = std::atoll(arg.c_str());
            sizes.push_back({w, h});
        }
    }
    if (sizes.empty()) sizes = {{4097, 4097}, {16385, 16385}};
    for (const Size size : sizes) {
        const Run whole = wholeToo ? InChild(size, error, false, threads) : Run{};
        const Run tiled = InChild(size, error, true, threads);
        std::printf("%lld x %lld points at %.3f %%, %s:\n", static_cast<long long>(size.width),
                    static_cast<long long>(size.height), error * 100.0,
                    threads > 0 ? (std::to_string(threads) + " threads").c_str() : "every core");
        if (wholeToo) {
            std::printf("  whole: %s%lld triangles, %.2f s, peak %.0f MiB (its map held)\n",
                        whole.done ? "" : "FAILED ", static_cast<long long>(whole.triangles),
                        whole.seconds, whole.peakMiB);
        }
        std::printf("  tiled: %s%lld triangles, %.2f s, peak %.0f MiB (levels computed)\n",
                    tiled.done ? "" : "FAILED ", static_cast<long long>(tiled.triangles),
                    tiled.seconds, tiled.peakMiB);
        for (const Run* run : {&whole, &tiled}) {
            if (!run->done) continue;
            std::printf(
                "  %s: largest error %.9f of the height, %s the bound %.6f, at %lld "
                "sampled grid points\n",
                run == &whole ? "whole" : "tiled", run->worst,
                run->worst <= error * (1 + 1e-9) ? "within" : "BEYOND", error,
                static_cast<long long>(run->checked));
        }
        if (whole.done && tiled.done) {
            std::printf("  tiled / whole: triangles %.4f, time %.2f, peak memory %.2f\n",
                        static_cast<double>(tiled.triangles) / whole.triangles,
                        tiled.seconds / whole.seconds, tiled.peakMiB / whole.peakMiB);
        }
    }
    return 0;
}
