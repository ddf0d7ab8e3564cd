// A dense 2048 x 2048 grid (a 2049 x 2049 picture at full resolution):
// first the peak memory and wall time of whole kelvarion-convert runs in
// child processes (STL, PLY, glTF, Videoscape, Wavefront, 3MF), this tree's
// and the one KELVARION_BENCH_BEFORE names (a build of an earlier tree),
// when given;
// then binary STL, PLY and glTF written from the map without a mesh, beside
// the mesh built first and then written (as the converter did before), each
// against the safe-write floor of the file's bytes, rounds taken in turn.
// Files go to KELVARION_BENCH_FOLDER (a tmpfs for the targets), /tmp by
// default.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_terrain.h"
#include "bench/median.h"
#include "bench/write_floor.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "export/stl_export.h"
#include "terrain/brightness_map.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_mesh.h"

// POSIX leaves this declaration to the program. Convert hands it to posix_spawn, so that a child
// sees the same environment, KELVARION_BENCH_FOLDER included.
extern char** environ;

namespace {

constexpr int kSide = 2049;
constexpr int kRounds = 7;
// Given to both STL writers alike, since main compares their files byte for byte.
constexpr double kBase = 2.0;

// A subfolder of its own, because main removes the whole of it at the end. It is worked out before
// main runs, in the child that writes the picture as well.
const std::filesystem::path kFolder = [] {
    const char* folder = std::getenv("KELVARION_BENCH_FOLDER");
    return std::filesystem::path(folder != nullptr ? folder : "/tmp") / "kelvarion-dense-bench";
}();

std::string FileIn(const char* name) { return (kFolder / name).string(); }

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The synthetic hills as a 24-bit BMP file, which the converter reads in
// about the memory of its pixels.
bool WritePicture(const std::vector<std::uint8_t>& pixels, const std::string& path) {
    // BMP rows are padded to a multiple of 4 bytes: 3 * 2049 = 6147 becomes 6148, one byte of
    // padding.
    const std::uint32_t rowBytes = (3 * kSide + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * kSide;
    // 14 bytes of file header and 40 of info header come before the pixels. The zero fill also
    // serves the padding and the header fields not set below, such as the compression.
    std::vector<char> file(54 + imageBytes, 0);
    // Stores value lowest byte first, as BMP wants it, whatever the byte order of the machine.
    const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, 54 + imageBytes, 4), put(10, 54, 4), put(14, 40, 4);
    put(18, kSide, 4), put(22, kSide, 4), put(26, 1, 2), put(28, 24, 2), put(34, imageBytes, 4);
    for (int top = 0; top < kSide; ++top) {
        // A positive height in the header means that the bottom row comes first, so the top row 0
        // lands at index 2048, the last one.
        char* row = file.data() + 54 + static_cast<std::size_t>(kSide - 1 - top) * rowBytes;
        for (int x = 0; x < kSide; ++x) {
            const std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(top) * kSide + x) * 4];
            // BMP keeps blue, green, red, so the first and third channels change places; the
            // fourth byte is dropped.
            row[3 * x] = static_cast<char>(pixel[2]);
            row[3 * x + 1] = static_cast<char>(pixel[1]);
            row[3 * x + 2] = static_cast<char>(pixel[0]);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// A child that ran but exited with an error still has its seconds and peak filled in, so ok has to
// be read first.
struct Run {
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

// One converter run in a child process: its wall time and peak resident set.
Run Convert(const std::string& converter, const std::string& picture, const std::string& output,
            const char* format = "stl") {
    std::vector<std::string> words = {converter, picture,       output, "--format",
                                      format,    "--divisions", "full"};
    // argv points into the strings of words, which must therefore neither change nor go away
    // before the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child only, so that its messages stay out of the report while this process
    // keeps its own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, converter.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 gives the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
        // largest peak of all children waited for so far.
        if (wait4(child, &status, 0, &usage) == child) {
            run.seconds = Seconds(start);
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Linux counts ru_maxrss in KiB.
            run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The peak resident set of this process so far.
double OwnPeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives the figure in kB after the six characters of the label, and atof skips
        // the blanks between: 51200 reads as 50 MiB.
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

// The converters' runs, before this process grows: a spawned child's peak
// starts from the peak of the process that spawned it.
void ReportConverters(const std::string& self) {
    // This program runs itself to write the picture: "--picture" takes the place of the output
    // name and so arrives as argv[2], where main looks for it. The 16 MiB of pixels and the file's
    // buffer then count towards the child's peak and not towards this process's.
    const std::string picture = FileIn("hills.bmp");
    if (!Convert(self, picture, "--picture").ok) {
        std::printf("the picture could not be written\n");
        return;
    }
    std::printf(
        "kelvarion-convert hills.bmp (%d x %d) --divisions full, median of 3\n"
        "(each peak includes this process's %.1f MiB):\n",
        kSide, kSide, OwnPeakMiB());
    struct Converter {
        const char* label;
        std::string path;
    };
    std::vector<Converter> converters = {{"now", KELVARION_CONVERTER}};
    if (const char* before = std::getenv("KELVARION_BENCH_BEFORE")) {
        // Put in front, so that the earlier build's line stands above this one's for each format.
        converters.insert(converters.begin(), {"before", before});
    }
    for (const char* format : {"stl", "ply", "glb", "videoscape", "wavefront", "3mf"}) {
        for (const Converter& c : converters) {
            std::vector<double> times, peaks;
            for (int round = 0; round < 3; ++round) {
                const Run run = Convert(c.path, picture, FileIn("converted"), format);
                if (!run.ok) {
                    std::printf("  %-10s %-7s failed\n", format, c.label);
                    // One failure ends the rounds of this format and converter; the rounds already
                    // measured still give a median below.
                    break;
                }
                times.push_back(run.seconds);
                peaks.push_back(run.peakMiB);
            }
            if (times.empty()) continue;
            // Matches only the label "now" with the format "stl", the one pair that has a target.
            const bool target = c.label[0] == 'n' && format[0] == 's';
            std::printf("  %-10s %-7s peak %6.1f MiB%s   wall %6.0f ms\n", format, c.label,
                        bench::Median(peaks), target ? " (target <= 120)" : "",
                        bench::Median(times) * 1e3);
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::create_directories(kFolder);
    // Has to come before ReportConverters, or the child meant to write the picture would start
    // children of its own.
    if (argc >= 3 && std::string(argv[2]) == "--picture") {
        return WritePicture(bench::SyntheticPixels(kSide), argv[1]) ? 0 : 1;
    }
    // argv[0] serves as a path to spawn, and posix_spawn does not search PATH.
    ReportConverters(argv[0]);
    const std::vector<std::uint8_t> pixels = bench::SyntheticPixels(kSide);
    BrightnessMap map;
    if (ComputeBrightnessMap(pixels.data(), kSide, kSide, map) != WorkResult::Done) return 1;
    // 2049 samples a side leave 2048 cells between them, one grid line for each pixel.
    const std::int32_t divisions = kSide - 1;
    const std::string floorPath = FileIn("floor.out");
    using BuiltWriter = bool (*)(const TerrainMesh&, std::string&);
    using DenseWriter = bool (*)(const DenseGrid&, std::string&);
    // The lambdas capture nothing and so convert to plain function pointers. Both writers of a row
    // need matching options, or the comparison of their files below fails.
    const struct {
        const char* name;
        const char* extension;
        BuiltWriter built;
        DenseWriter dense;
    } formats[] = {
        {"binary STL", ".stl",
         [](const TerrainMesh& mesh, std::string& path) {
             return ExportStl(mesh, false, kBase, path).Ok();
         },
         [](const DenseGrid& grid, std::string& path) {
             return ExportDenseStl(grid, false, kBase, path).Ok();
         }},
        {"PLY", ".ply",
         [](const TerrainMesh& mesh, std::string& path) {
             return ExportPly(mesh, false, path).Ok();
         },
         [](const DenseGrid& grid, std::string& path) {
             return ExportDensePly(grid, false, false, path).Ok();
         }},
        {"glTF", ".glb",
         [](const TerrainMesh& mesh, std::string& path) {
             return ExportGltf(mesh, kSide - 1, kSide - 1, false, {}, path).Ok();
         },
         [](const DenseGrid& grid, std::string& path) {
             return ExportDenseGltf(grid, false, {}, path).Ok();
         }},
    };
    for (const auto& format : formats) {
        // Named as the naming rule names them, so that they are read back.
        const std::string builtPath = FileIn("built") + format.extension;
        const std::string densePath = FileIn("dense") + format.extension;
        // Building the mesh is part of what is timed, and nothing is written if it fails. path is
        // a fresh copy because the writer takes it by non-const reference, while builtPath is
        // needed again to read the file back.
        const auto writeBuilt = [&] {
            TerrainMesh mesh;
            std::string path = builtPath;
            return BuildTerrainMesh(map, divisions, divisions, bench::kMaxHeight, mesh) ==
                       WorkResult::Done &&
                   format.built(mesh, path);
        };
        // Takes the same map, divisions and height as writeBuilt, but only describes the grid,
        // leaving the exporter to work from that.
        const auto writeDense = [&] {
            DenseGrid grid;
            std::string path = densePath;
            return DescribeDenseGrid(map, divisions, divisions, bench::kMaxHeight, {}, grid) ==
                       WorkResult::Done &&
                   format.dense(grid, path);
        };
        // An untimed first write of each, which shows that both work and leaves files in place for
        // the timed rounds to replace.
        if (!writeBuilt() || !writeDense()) return 1;
        const std::vector<char> bytes = bench::ReadFileBytes(builtPath);
        // The times compare only if both ways produce the same file; its bytes then serve as the
        // floor's content too.
        if (bytes != bench::ReadFileBytes(densePath)) {
            std::fprintf(stderr, "the dense %s file differs from the built mesh's\n", format.name);
            return 1;
        }
        std::vector<double> built, dense, floor;
        // The three take turns within a round, so that a slow spell of the machine falls on all of
        // them and not on one alone.
        for (int round = 0; round < kRounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            writeBuilt();
            built.push_back(Seconds(start));
            start = std::chrono::steady_clock::now();
            writeDense();
            dense.push_back(Seconds(start));
            start = std::chrono::steady_clock::now();
            bench::ReplaceFloor(bytes, floorPath);
            floor.push_back(Seconds(start));
        }
        // Both ways are divided by this median: 600 ms over a floor of 500 ms prints as 1.20 x
        // floor.
        const double floorTime = bench::Median(floor);
        std::printf("Dense %d x %d grid to %s (%.0f MB), median of %d rounds:\n", divisions,
                    divisions, format.name, bytes.size() / 1e6, kRounds);
        std::printf("  safe-write floor of its bytes        %7.0f ms\n", floorTime * 1e3);
        std::printf("  mesh built, then written (before)    %7.0f ms   %5.2f x floor\n",
                    bench::Median(built) * 1e3, bench::Median(built) / floorTime);
        std::printf(
            "  written from the map (now)           %7.0f ms   %5.2f x floor   (target <= 1.5)\n",
            bench::Median(dense) * 1e3, bench::Median(dense) / floorTime);
    }
    FreeBrightnessMap(map);
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not spoil a finished run.
    std::error_code ignored;
    std::filesystem::remove_all(kFolder, ignored);
    return 0;
}
