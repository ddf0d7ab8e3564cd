// kelvarion-convert end to end: the dense 2048 x 2048 Wavefront export of a
// synthetic 2049 x 2049 BMP picture, run as the user runs it, beside the
// floor of a safe export, the same number of bytes written from memory to a
// new file beside the target, flushed to the disk and renamed over it. The
// two alternate, on a folder of the disk and on a tmpfs, so that both see
// the same machine; each time and each ratio is printed. The fprintf writer
// of the same file is the yardstick. With --base, another build of the
// converter (an earlier version) and this one alternate on two cores.
//
//   convert_bench [--rounds N] [--disk DIR] [--tmpfs DIR] [--base CONVERTER]
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_terrain.h"
#include "bench/fprintf_wavefront.h"
#include "bench/median.h"
#include "bench/write_floor.h"
#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"
#include "tests/support/bmp_fixture.h"

namespace fs = std::filesystem;

namespace {

using bench::Median;

constexpr int kSide = 2049;
constexpr int kDivisions = 2048;

struct Medium {
    const char* name;
    fs::path folder;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs converter on picture into output, on the cores 0 and 1 alone with
// twoCores; returns the wall time, or a negative number when it failed.
double RunConverter(const std::string& converter, const fs::path& picture, const fs::path& output,
                    bool twoCores) {
    // Nothing of ours left in the buffer for the child to write again.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (twoCores) {
            cpu_set_t cores;
            CPU_ZERO(&cores);
            CPU_SET(0, &cores);
            CPU_SET(1, &cores);
            if (sched_setaffinity(0, sizeof cores, &cores) != 0) _exit(126);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0) _exit(126);
        const std::string divisions = std::to_string(kDivisions);
        execl(converter.c_str(), converter.c_str(), picture.c_str(), output.c_str(), "--format",
              "wavefront", "--divisions", divisions.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "convert_bench: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string base;
    std::vector<Medium> media = {{"disk", fs::path(KELVARION_BINARY_DIR) / "convert-bench"},
                                 {"tmpfs", "/dev/shm/kelvarion-convert-bench"}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--disk") {
            media[0].folder = argv[i + 1];
        } else if (option == "--tmpfs") {
            media[1].folder = argv[i + 1];
        } else if (option == "--base") {
            base = argv[i + 1];
        } else {
            Fail("unknown option " + option);
        }
    }
    const std::string converter = KELVARION_CONVERT;
    for (const Medium& medium : media)
        fs::create_directories(medium.folder);
    const fs::path picture = media[0].folder / "picture.bmp";
    const std::vector<std::uint8_t> pixels = bench::SyntheticPixels(kSide);
    test_support::WriteBmp(picture, kSide, kSide, [&](int x, int y) {
        const std::uint8_t* p = pixels.data() + 4 * (static_cast<std::size_t>(y) * kSide + x);
        return test_support::Rgba{p[0], p[1], p[2]};
    });

    std::printf("kelvarion-convert %s, %d x %d BMP, --divisions %d, Wavefront; %u cores\n",
                converter.c_str(), kSide, kSide, kDivisions,
                static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
    // A first run of each: the picture and the program in the page cache,
    // the target there to be replaced, the bytes of the floor.
    std::vector<char> bytes;
    for (const Medium& medium : media) {
        if (RunConverter(converter, picture, medium.folder / "terrain.obj", false) < 0) {
            Fail("the converter failed on " + medium.folder.string());
        }
    }
    bytes = bench::ReadFileBytes((media[0].folder / "terrain.obj").string());
    std::printf("file: %zu bytes\n\n", bytes.size());

    std::vector<double> ratios[2], converterTimes[2];
    std::printf("%-6s %5s %13s %13s %9s\n", "", "round", "converter s", "safe floor s", "ratio");
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t m = 0; m < media.size(); ++m) {
            const fs::path target = media[m].folder / "terrain.obj";
            const double ours = RunConverter(converter, picture, target, false);
            const auto start = std::chrono::steady_clock::now();
            if (!bench::ReplaceFloor(bytes, target.string())) Fail("the floor failed");
            const double floor = Seconds(std::chrono::steady_clock::now() - start);
            if (ours < 0) Fail("the converter failed");
            ratios[m].push_back(ours / floor);
            converterTimes[m].push_back(ours);
            std::printf("%-6s %5d %13.3f %13.3f %9.2f\n", media[m].name, round, ours, floor,
                        ours / floor);
            std::fflush(stdout);
        }
    }

    // The yardstick, once on each: it takes seconds.
    BrightnessMap map;
    TerrainMesh mesh;
    if (ComputeBrightnessMap(pixels.data(), kSide, kSide, map) != WorkResult::Done ||
        BuildTerrainMesh(map, kDivisions, kDivisions, 10.0, mesh) != WorkResult::Done) {
        Fail("no mesh for the fprintf writer");
    }
    double fprintfTimes[2] = {0.0, 0.0};
    bool identical = true;
    for (std::size_t m = 0; m < media.size(); ++m) {
        const fs::path path = media[m].folder / "fprintf.obj";
        const auto start = std::chrono::steady_clock::now();
        if (!bench::FprintfWavefront(mesh, path.string())) Fail("the fprintf writer failed");
        fprintfTimes[m] = Seconds(std::chrono::steady_clock::now() - start);
        identical = identical && bench::ReadFileBytes(path.string()) == bytes;
        fs::remove(path);
    }
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);

    std::printf("\nmedians of %d rounds:\n", rounds);
    for (std::size_t m = 0; m < media.size(); ++m) {
        std::printf(
            "  %-6s converter / safe floor %5.2f (target <= 1.3);  fprintf writer %.3f s, "
            "/ converter %.2f\n",
            media[m].name, Median(ratios[m]), fprintfTimes[m],
            fprintfTimes[m] / Median(converterTimes[m]));
    }
    std::printf("  the fprintf writer's file and the converter's are %s\n",
                identical ? "identical" : "DIFFERENT");

    if (!base.empty()) {
        std::printf("\non cores 0 and 1: %s against this converter\n", base.c_str());
        std::printf("%-6s %5s %13s %13s %9s\n", "", "round", "base s", "this s", "this/base");
        std::vector<double> twoCoreRatios[2];
        for (int round = 1; round <= rounds; ++round) {
            for (std::size_t m = 0; m < media.size(); ++m) {
                const fs::path target = media[m].folder / "terrain.obj";
                const double theirs = RunConverter(base, picture, target, true);
                const double ours = RunConverter(converter, picture, target, true);
                if (theirs < 0 || ours < 0) Fail("a converter failed on two cores");
                twoCoreRatios[m].push_back(ours / theirs);
                std::printf("%-6s %5d %13.3f %13.3f %9.2f\n", media[m].name, round, theirs, ours,
                            ours / theirs);
                std::fflush(stdout);
            }
        }
        for (std::size_t m = 0; m < media.size(); ++m) {
            std::printf("  %-6s median this / base on two cores %5.2f (target <= 1)\n",
                        media[m].name, Median(twoCoreRatios[m]));
        }
    }
    for (const Medium& medium : media)
        fs::remove_all(medium.folder);
    return 0;
}
