// The printable solids on a synthetic 4097 x 4097 picture at 2048 x 2048
// divisions: the STL writer beside its floor, the same bytes written from
// memory with large write calls, and the 3MF writer, measured and
// reported beside the floor of its own bytes; then the memory each writer
// adds. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_terrain.h"
#include "bench/median.h"
#include "bench/write_floor.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"

namespace {

using bench::kDivisions;
using bench::kMaxHeight;
using bench::kPictureSize;
using bench::Median;
using bench::SyntheticPixels;
// The whole of a writer's file.
const auto& ReadFile = bench::ReadFileBytes;

constexpr double kBase = 2.0;
// KELVARION_BENCH_FOLDER picks the file system measured (a disk, a tmpfs).
const std::filesystem::path kFolder = [] {
    const char* folder = std::getenv("KELVARION_BENCH_FOLDER");
    return std::filesystem::path(folder != nullptr ? folder : "/tmp") / "kelvarion-solid-bench";
}();

BrightnessMap pictureMap;
TerrainMesh mesh;

void EnsureMesh() {
    if (mesh.points == nullptr) {
        ComputeBrightnessMap(SyntheticPixels().data(), kPictureSize, kPictureSize, pictureMap);
        BuildTerrainMesh(pictureMap, kDivisions, kDivisions, kMaxHeight, mesh);
    }
}

std::string FileIn(const char* name) {
    std::filesystem::create_directories(kFolder);
    return (kFolder / name).string();
}

// The floor: bytes already in memory written to a new file with large write
// calls and flushed to the disk, as the writers' safe replacement flushes.
bool WriteAll(const std::vector<char>& bytes, const std::string& path) {
    return bench::WriteFloor(bytes, path, true);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

using SolidWriter = WriteResult (*)(const TerrainMesh&, bool, double, std::string&, WorkProgress*);

// Each round's writer and floor times, by writer.
std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> rounds;

// The writer and the floor of its bytes in turn, each round, so that the
// machine's moods fall on both alike; the ratio is taken of the medians.
// Every file is written under a name that does not exist yet, as in
// bench/model_bench.cpp: freeing an old big file is the file system's cost.
void WriterBench(benchmark::State& state, SolidWriter writer, const char* name, bool quads) {
    EnsureMesh();
    const std::string target = FileIn(name);
    const std::string floorPath = FileIn("floor.out");
    std::string warmUp = target;
    if (!writer(mesh, quads, kBase, warmUp, nullptr)) {
        state.SkipWithError("export failed");
        return;
    }
    const std::vector<char> bytes = ReadFile(target);
    WriteAll(bytes, floorPath);
    auto& [writerTimes, floorTimes] = rounds[name];
    for (auto _ : state) {
        std::filesystem::remove(target);
        std::filesystem::remove(floorPath);
        const auto start = std::chrono::steady_clock::now();
        std::string path = target;
        if (!writer(mesh, quads, kBase, path, nullptr)) {
            state.SkipWithError("export failed");
        }
        writerTimes.push_back(Seconds(start));
        const auto floorStart = std::chrono::steady_clock::now();
        WriteAll(bytes, floorPath);
        floorTimes.push_back(Seconds(floorStart));
        state.SetIterationTime(writerTimes.back());
    }
    std::filesystem::remove(floorPath);
    state.counters["floor_ms"] = Median(floorTimes) * 1e3;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// The most resident memory a writer's run adds to what the process holds
// (Linux: clearing the peak, then reading it back).
long PeakGrowth(SolidWriter writer, const char* name, bool quads) {
    const auto field = [](const char* key) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key)) * 1024L;
        }
        return -1L;
    };
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = field("VmRSS:");
    std::string path = FileIn(name);
    writer(mesh, quads, kBase, path, nullptr);
    std::filesystem::remove(path);
    return field("VmHWM:") - before;
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        SolidWriter writer;
        const char* file;
        bool quads;
        int iterations;
    } writers[] = {{"Stl", ExportStl, "terrain.stl", false, 7},
                   {"Stl/quads", ExportStl, "quads.stl", true, 7},
                   {"3mf", Export3mf, "terrain.3mf", false, 2}};
    for (const auto& w : writers) {
        benchmark::RegisterBenchmark((std::string("Writer/") + w.name).c_str(), WriterBench,
                                     w.writer, w.file, w.quads)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(w.iterations)
            ->UseManualTime();
    }
    // Before the timed runs: memory they freed would be handed out again
    // without showing in the resident set.
    EnsureMesh();
    std::map<std::string, long> grown;
    for (const auto& w : writers) {
        grown[w.file] = PeakGrowth(w.writer, w.file, w.quads);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nRatios (median time over median time, rounds taken in turn):\n");
    for (const auto& w : writers) {
        const auto found = rounds.find(w.file);
        if (found == rounds.end() || found->second.first.empty()) continue;
        const double writer = Median(found->second.first), floor = Median(found->second.second);
        std::printf("  %-10s writer / floor of its bytes %7.2f   (%.0f ms / %.0f ms; %s)\n", w.name,
                    writer / floor, writer * 1e3, floor * 1e3,
                    w.writer == ExportStl ? "target <= 1.5" : "measured");
    }
    // The 3MF writer beside the STL writer of the same solid, in time and memory.
    const auto medianOf = [](const char* file) {
        const auto found = rounds.find(file);
        return found == rounds.end() || found->second.first.empty() ? 0.0
                                                                    : Median(found->second.first);
    };
    if (medianOf("terrain.stl") > 0.0 && medianOf("terrain.3mf") > 0.0) {
        std::printf("  3mf / stl  writer time %7.2f   (target <= 1.5)\n",
                    medianOf("terrain.3mf") / medianOf("terrain.stl"));
    }
    const double meshBytes = (static_cast<double>(mesh.pointCount) + mesh.faceCount) * 12;
    std::printf("\nMemory beside the mesh's points and faces (%.0f MB):\n", meshBytes / 1e6);
    for (const auto& w : writers) {
        std::printf("  %-10s the writer's run adds at most %8.1f MB\n", w.name,
                    grown[w.file] / 1e6);
    }
    // The peak of the export as a whole, the mesh's points and faces included.
    std::printf("  3mf / stl  peak memory with the mesh %7.2f   (target <= 1.1)\n",
                (meshBytes + static_cast<double>(grown["terrain.3mf"])) /
                    (meshBytes + static_cast<double>(grown["terrain.stl"])));
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(pictureMap);
    std::error_code ignored;
    std::filesystem::remove_all(kFolder, ignored);
    benchmark::Shutdown();
    return 0;
}
