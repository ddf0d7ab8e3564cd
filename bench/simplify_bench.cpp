// Greedy insertion on a 2049 x 2049 plasma picture at one cell per pixel, to
// 1 % and 0.5 % of the height: triangles and time beside the figures of the
// field's greedy-insertion mesher on this machine (17,089 triangles in
// 0.42 s, and 48,497 in 0.47 s, whole runs), and the dense mesh's bytes.
//
//   simplify_bench [picture.ppm]     also writes the plasma picture there
//   simplify_bench --read grey.pgm   a 2049 x 2049 grey picture instead
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/median.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"

namespace {

constexpr std::int32_t kSide = 2049;

// Diamond-square midpoint displacement, the displacement halving at each
// level, from a fixed seed: the same plasma every run.
std::vector<double> Plasma(bool bytes) {
    std::vector<double> h(static_cast<std::size_t>(kSide) * kSide, 0.0);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) - 0.5;
    };
    const auto at = [&h](std::int32_t x, std::int32_t y) -> double& {
        return h[static_cast<std::size_t>(y) * kSide + x];
    };
    for (const std::int32_t x : {0, kSide - 1})
        for (const std::int32_t y : {0, kSide - 1})
            at(x, y) = 0.5 + random() * 0.5;
    double amplitude = 1.0;
    for (std::int32_t step = kSide - 1; step > 1; step /= 2, amplitude *= 0.5) {
        const std::int32_t half = step / 2;
        for (std::int32_t y = half; y < kSide; y += step)
            for (std::int32_t x = half; x < kSide; x += step)
                at(x, y) = (at(x - half, y - half) + at(x + half, y - half) +
                            at(x - half, y + half) + at(x + half, y + half)) /
                               4 +
                           random() * amplitude;
        for (std::int32_t y = 0; y < kSide; y += half)
            for (std::int32_t x = (y / half) % 2 == 0 ? half : 0; x < kSide; x += step) {
                double sum = 0.0;
                int n = 0;
                if (x >= half) sum += at(x - half, y), ++n;
                if (x + half < kSide) sum += at(x + half, y), ++n;
                if (y >= half) sum += at(x, y - half), ++n;
                if (y + half < kSide) sum += at(x, y + half), ++n;
                at(x, y) = sum / n + random() * amplitude;
            }
    }
    double low = h[0], high = h[0];
    for (const double v : h)
        low = std::min(low, v), high = std::max(high, v);
    // Grey levels of a byte, as a picture brings them, or every level, as an
    // elevation model or a 16-bit picture does.
    for (double& v : h) {
        v = (v - low) / (high - low);
        if (bytes) v = static_cast<double>(static_cast<int>(v * 255.0 + 0.5)) / 255.0;
    }
    return h;
}

void WritePicture(const std::vector<double>& levels, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fprintf(file, "P6\n%d %d\n255\n", kSide, kSide);
    std::vector<unsigned char> row(static_cast<std::size_t>(kSide) * 3);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            const auto grey = static_cast<unsigned char>(
                levels[static_cast<std::size_t>(y) * kSide + x] * 255.0 + 0.5);
            row[3 * static_cast<std::size_t>(x)] = row[3 * static_cast<std::size_t>(x) + 1] =
                row[3 * static_cast<std::size_t>(x) + 2] = grey;
        }
        std::fwrite(row.data(), 1, row.size(), file);
    }
    std::fclose(file);
}

}  // namespace

// A binary grey PGM of kSide x kSide, as ImageMagick writes it.
bool ReadPgm(const char* path, std::vector<double>& levels) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    int w = 0, h = 0, most = 0;
    const bool ok = std::fscanf(file, "P5 %d %d %d", &w, &h, &most) == 3 && w == kSide &&
                    h == kSide && most == 255 && std::fgetc(file) != EOF;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kSide) * kSide);
    const bool read = ok && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read) return false;
    levels.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        levels[i] = bytes[i] / 255.0;
    return true;
}

// Simplifies levels to each target five times: the median time.
void Measure(const char* name, std::vector<double>& levels) {
    BrightnessMap map;
    if (!map.values.Assign(levels.data(), levels.size())) return;
    map.width = kSide;
    map.height = kSide;
    std::printf("%s, %d x %d at %d x %d divisions:\n", name, kSide, kSide, kSide - 1, kSide - 1);
    struct Target {
        double error;
        double triangles;
        double seconds;
    };
    for (const Target target : {Target{0.01, 17089, 0.42}, Target{0.005, 48497, 0.47}}) {
        std::vector<double> times;
        std::int32_t faces = 0, points = 0;
        double reached = 0.0;
        for (int run = 0; run < 5; ++run) {
            TerrainMesh mesh;
            const auto start = std::chrono::steady_clock::now();
            SimplifyTerrainMesh(map, kSide - 1, kSide - 1, 10.0, {}, {target.error, 0}, mesh,
                                &reached);
            times.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            faces = mesh.faceCount;
            points = mesh.pointCount;
            FreeTerrainMesh(mesh);
        }
        const double median = bench::Median(times);
        std::printf(
            "  error %.3f: %d triangles (%.2f x the mesher's %.0f), %d points, reached %.5f, "
            "%.3f s (%.2f x its %.2f s whole run)\n",
            target.error, faces, faces / target.triangles, target.triangles, points, reached,
            median, median / target.seconds, target.seconds);
    }
}

int main(int argc, char** argv) {
    const double denseBytes =
        (static_cast<double>(kSide) * kSide + 2.0 * (kSide - 1) * (kSide - 1)) * 12.0;
    std::printf("the dense mesh's points and faces: %.1f MiB\n", denseBytes / 1048576.0);
    std::vector<double> levels;
    if (argc > 2 && std::string(argv[1]) == "--read") {
        if (!ReadPgm(argv[2], levels)) return 1;
        Measure(argv[2], levels);
        return 0;
    }
    levels = Plasma(true);
    if (argc > 1) WritePicture(levels, argv[1]);
    Measure("plasma in grey bytes", levels);
    levels = Plasma(false);
    Measure("the same plasma in every level (as a model or a 16-bit picture)", levels);
    return 0;
}
