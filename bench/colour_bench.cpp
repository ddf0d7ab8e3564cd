// What colour costs an export: kelvarion-convert run as the user runs it on
// a 2049 x 2049 georeferenced model at 2048 x 2048 divisions, to glTF and
// PLY, with and without --colour height+shade, the runs alternating so that
// both see the same machine, on a folder of the disk and on a tmpfs. Each
// time is printed, then the median ratio of coloured over plain. A plain
// glTF carries the model's picture, which the colours replace.
//
//   colour_bench [--rounds N] [--disk DIR] [--tmpfs DIR]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/median.h"
#include "tests/support/elevation_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 2049;
constexpr int kDivisions = 2048;

struct Medium {
    const char* name;
    fs::path folder;
};

// Runs the converter on model into output with extra options; returns the
// wall time, or a negative number when it failed.
double RunConverter(const fs::path& model, const fs::path& output,
                    const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {KELVARION_CONVERT, model.string(), output.string(),
                                          "--divisions", std::to_string(kDivisions)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "colour_bench: %s\n", what.c_str());
    std::exit(1);
}

// Rolling hills with some grain, 30 m cells in a UTM zone, heights in metres.
void WriteModel(const fs::path& path) {
    test_support::RasterFixture model;
    model.width = kSide;
    model.height = kSide;
    model.samples.resize(static_cast<std::size_t>(kSide) * kSide);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::uint32_t grain = (static_cast<std::uint32_t>(row) * 2654435761u) ^
                                        (static_cast<std::uint32_t>(column) * 40503u);
            model.samples[column + static_cast<std::size_t>(kSide) * row] =
                1500.0 + 600.0 * std::sin(column * 0.0031) + 600.0 * std::cos(row * 0.0047) +
                (grain & 15);
        }
    }
    model.transform = std::vector<double>{500000.0, 30.0, 0.0, 5100000.0, 0.0, -30.0};
    model.epsg = 32632;
    test_support::WriteModel(path, model);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::vector<Medium> media = {{"disk", fs::path(KELVARION_BINARY_DIR) / "colour-bench"},
                                 {"tmpfs", "/dev/shm/kelvarion-colour-bench"}};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--disk") {
            media[0].folder = argv[i + 1];
        } else if (option == "--tmpfs") {
            media[1].folder = argv[i + 1];
        } else {
            Fail("unknown option " + option);
        }
    }
    for (const Medium& medium : media)
        fs::create_directories(medium.folder);
    const fs::path model = media[0].folder / "model.tif";
    WriteModel(model);
    const std::vector<std::string> coloured = {"--colour", "height+shade"};
    const char* formats[] = {"glb", "ply"};

    std::printf("kelvarion-convert %s, %d x %d GeoTIFF, --divisions %d; %u cores\n",
                KELVARION_CONVERT, kSide, kSide, kDivisions,
                static_cast<unsigned>(sysconf(_SC_NPROCESSORS_ONLN)));
    // A first run of each: the model and the program in the page cache, the
    // targets there to be replaced.
    for (const Medium& medium : media) {
        for (const char* format : formats) {
            const fs::path target = medium.folder / (std::string("terrain.") + format);
            if (RunConverter(model, target, {}) < 0 || RunConverter(model, target, coloured) < 0) {
                Fail("the converter failed on " + target.string());
            }
        }
    }

    std::vector<double> ratios[2][2];
    std::printf("\n%-6s %-5s %5s %10s %12s %9s\n", "", "", "round", "plain s", "coloured s",
                "ratio");
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t m = 0; m < media.size(); ++m) {
            for (std::size_t f = 0; f < 2; ++f) {
                const fs::path target = media[m].folder / (std::string("terrain.") + formats[f]);
                const double plain = RunConverter(model, target, {});
                const double colour = RunConverter(model, target, coloured);
                if (plain < 0 || colour < 0) Fail("the converter failed");
                ratios[m][f].push_back(colour / plain);
                std::printf("%-6s %-5s %5d %10.3f %12.3f %9.2f\n", media[m].name, formats[f], round,
                            plain, colour, colour / plain);
            }
        }
    }
    std::printf("\nmedians of %d rounds, --colour height+shade over none:\n", rounds);
    for (std::size_t m = 0; m < media.size(); ++m) {
        for (std::size_t f = 0; f < 2; ++f) {
            std::printf("  %-6s %-4s %5.2f (target <= 1.25)\n", media[m].name, formats[f],
                        bench::Median(ratios[m][f]));
        }
    }
    for (const Medium& medium : media)
        fs::remove_all(medium.folder);
    return 0;
}
