// The window's responsiveness during long work: the program's own window
// (the shell on the wxWidgets backend) opens a 16000 x 16000 picture, then a
// 2049 x 2049 one at full resolution simplified to "Erreur max" 0,2 %, while
// a thread of the bench posts a stamp with CallSoon every 10 ms. The longest
// delay from a stamp's post to its run and the longest gap between two runs
// are the window's longest blocks; the allowance is 100 ms.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" window_bench [--pictures DIR]
//
// The pictures (PNG, smooth grey noise) are made in a temporary folder and
// removed after, or made once in DIR and kept there for the runs after.
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/picture_loader.h"
#include "platform/window_system.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/shell.h"
#include "shell/shell_work.h"
#include "shell/status_texts.h"
#include "terrain/setting_table.h"
#include "terrain/thread_budget.h"
#include "view/gl_view.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kLargeSide = 16000;
constexpr int kSimplifiedSide = 2049;
constexpr milliseconds kStampPeriod{10};
constexpr double kAllowedMilliseconds = 100.0;
// A run that no longer moves (a box waiting for an answer, a fault) ends here.
constexpr auto kGiveUpAfter = std::chrono::minutes(20);

// A value on a lattice point, from a fixed hash: the same picture every run.
double LatticeValue(std::uint32_t x, std::uint32_t y, std::uint32_t octave) {
    std::uint64_t h = (std::uint64_t{x} * 0x9E3779B1u) ^ (std::uint64_t{y} * 0x85EBCA77u) ^
                      (std::uint64_t{octave} * 0xC2B2AE3Du);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Smooth grey noise, side x side RGBA: value noise of five octaves, the
// coarsest lattice an eighth of the side.
std::vector<std::uint8_t> NoisePixels(int side) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
    tbb::parallel_for(0, side, [&](int y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * side * 4;
        for (int x = 0; x < side; ++x) {
            double value = 0.0, amplitude = 0.5, cell = side / 8.0;
            for (std::uint32_t octave = 0; octave < 5; ++octave) {
                const double u = x / cell, v = y / cell;
                const auto ix = static_cast<std::uint32_t>(u), iy = static_cast<std::uint32_t>(v);
                const double fx = Smooth(u - ix), fy = Smooth(v - iy);
                const double top =
                    LatticeValue(ix, iy, octave) * (1 - fx) + LatticeValue(ix + 1, iy, octave) * fx;
                const double bottom = LatticeValue(ix, iy + 1, octave) * (1 - fx) +
                                      LatticeValue(ix + 1, iy + 1, octave) * fx;
                value += amplitude * (top * (1 - fy) + bottom * fy);
                amplitude *= 0.5;
                cell /= 2.0;
            }
            const auto grey = static_cast<std::uint8_t>(std::clamp(value / 0.97, 0.0, 1.0) * 255);
            std::uint8_t* pixel = row + 4 * static_cast<std::size_t>(x);
            pixel[0] = pixel[1] = pixel[2] = grey;
            pixel[3] = 255;
        }
    });
    return rgba;
}

// Writes the noise picture at path unless a file is there already.
bool MakePicture(const std::filesystem::path& path, int side) {
    if (std::filesystem::exists(path)) return true;
    std::printf("making %s\n", path.c_str());
    std::fflush(stdout);
    std::vector<std::uint8_t> png;
    {
        const std::vector<std::uint8_t> rgba = NoisePixels(side);
        if (!platform::EncodePng(rgba.data(), side, side, png)) return false;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out.flush());
}

// The work a phase asked for is over: the terrain of the picture it opened
// is shown, its frame whole on screen, and no command holds the window. With
// the work on a thread of its own, what tells that it is over is to be read
// here.
bool WorkSettled(const Shell& shell, int pictureSide) {
    const TerrainDocument& document = shell.document;
    return document.terrainLoaded == 1 && !shell.commandInProgress && !WorkRunning(shell) &&
           document.picture.pixelWidth == pictureSide && !FrameUnderway() &&
           BuildShown() == document.mesh.build;
}

struct Phase {
    Phase(const char* name, std::filesystem::path picture, int side, bool simplified)
        : name(name), picture(std::move(picture)), side(side), simplified(simplified) {}
    const char* name;
    std::filesystem::path picture;
    int side;
    bool simplified;  // full resolution, "Erreur max" 0,2 %
    Clock::time_point start{}, end{};
    double longestDelay = 0.0;  // milliseconds
    double longestGap = 0.0;
    int stamps = 0;
    std::string terrain;  // what the status bar said of it
};

// Touched on the window's thread only, but for stopping.
struct Bench {
    Shell* shell = nullptr;
    std::vector<Phase> phases;
    std::size_t current = 0;
    bool started = false;
    bool finished = false;
    Clock::time_point lastRun{};
    std::atomic<bool> stop{false};
};

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// As the user would: the panel's fields typed, then the picture opened,
// which applies them.
void StartPhase(Bench& bench) {
    Phase& phase = bench.phases[bench.current];
    Shell& shell = *bench.shell;
    if (phase.simplified) {
        if (platform::Window* box = shell.panel.Control(Setting::FullResolution))
            platform::SetChecked(*box, true);
        if (platform::Window* field = shell.panel.Control(Setting::MaxError))
            platform::SetFieldText(*field, "0,2");
    }
    phase.start = Clock::now();
    // The first gap runs from the start when no stamp came before.
    if (bench.lastRun == Clock::time_point{}) bench.lastRun = phase.start;
    bench.started = true;
    OpenFileNamed(shell, phase.picture.string());
}

void Served(Bench& bench, Clock::time_point posted) {
    if (bench.finished) return;
    const Clock::time_point now = Clock::now();
    const Clock::time_point last = bench.lastRun;
    bench.lastRun = now;
    // Between two phases the window is only waiting for the next command.
    if (!bench.started) return;
    Phase& phase = bench.phases[bench.current];
    phase.longestDelay = std::max(phase.longestDelay, Milliseconds(now - posted));
    phase.longestGap = std::max(phase.longestGap, Milliseconds(now - last));
    ++phase.stamps;
    if (!WorkSettled(*bench.shell, phase.side)) return;
    phase.end = now;
    phase.terrain = TerrainSummary(bench.shell->document);
    if (++bench.current == bench.phases.size()) {
        bench.finished = true;
        platform::Quit(0);
        return;
    }
    bench.started = false;
    // The next command arrives as an event, as a user's would.
    platform::CallSoon([&bench] { StartPhase(bench); });
}

void PostStamps(const std::shared_ptr<Bench>& bench) {
    const Clock::time_point giveUp = Clock::now() + kGiveUpAfter;
    Clock::time_point next = Clock::now();
    while (!bench->stop.load()) {
        const Clock::time_point posted = Clock::now();
        platform::CallSoon([bench, posted] { Served(*bench, posted); });
        if (posted > giveUp) {
            std::fputs("window_bench: no end in sight, given up\n", stderr);
            std::_Exit(1);
        }
        next += kStampPeriod;
        std::this_thread::sleep_until(next);
    }
}

void Print(const Bench& bench) {
    std::printf("\nthe window's thread, stamped every %d ms from another thread:\n",
                static_cast<int>(kStampPeriod.count()));
    std::printf("  %-58s %9s %15s %13s %7s\n", "phase", "total", "longest delay", "longest gap",
                "stamps");
    double worst = 0.0;
    for (const Phase& phase : bench.phases) {
        std::printf("  %-58s %7.2f s %12.0f ms %10.0f ms %7d\n", phase.name,
                    Milliseconds(phase.end - phase.start) / 1000.0, phase.longestDelay,
                    phase.longestGap, phase.stamps);
        worst = std::max({worst, phase.longestDelay, phase.longestGap});
    }
    std::printf("  %-58s %9.2f   (at most 1)\n", "longest block over the 100 ms allowed",
                worst / kAllowedMilliseconds);
    std::printf("the terrains built:\n");
    for (const Phase& phase : bench.phases)
        std::printf("  %s\n", phase.terrain.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::StartWindowSystem(argc, argv)) {
        std::fputs("window_bench: no display; run it under xvfb-run\n", stderr);
        return 1;
    }
    StartThreadBudget();
    std::filesystem::path folder;
    bool keep = false;
    if (argc == 3 && std::string(argv[1]) == "--pictures") {
        folder = argv[2];
        keep = true;
        std::filesystem::create_directories(folder);
    } else if (argc == 1) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "window_bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("window_bench: mkdtemp");
            return 1;
        }
        folder = pattern;
    } else {
        std::fputs("usage: window_bench [--pictures DIR]\n", stderr);
        return 2;
    }
    const std::filesystem::path large = folder / "noise-16000.png";
    const std::filesystem::path simplified = folder / "noise-2049.png";
    if (!MakePicture(large, kLargeSide) || !MakePicture(simplified, kSimplifiedSide)) {
        std::fputs("window_bench: the pictures could not be made\n", stderr);
        return 1;
    }

    auto bench = std::make_shared<Bench>();
    Shell shell;
    bench->shell = &shell;
    bench->phases = {
        Phase("opening a 16000 x 16000 PNG (10 x 10 divisions)", large, kLargeSide, false),
        Phase("opening a 2049 x 2049 PNG, full resolution, Erreur max 0,2 %", simplified,
              kSimplifiedSide, true),
    };
    std::thread stamps;
    // Once the loop runs: the window shows, then the first phase starts.
    platform::CallSoon([&] {
        stamps = std::thread(PostStamps, bench);
        platform::CallSoon([&] { StartPhase(*bench); });
    });
    const int exitCode = RunProgram(shell);
    bench->stop = true;
    if (stamps.joinable()) stamps.join();
    if (!bench->finished) {
        std::fputs("window_bench: the window closed before the work was over\n", stderr);
    } else {
        Print(*bench);
    }
    if (!keep) std::filesystem::remove_all(folder);
    return bench->finished ? exitCode : 1;
}
