// The heavy paths from picture to model file, on a synthetic 4097 x 4097
// picture at 2048 x 2048 divisions: the brightness map, its levels shaped
// (inverted, smoothed), the mesh, the face normals and each writer, beside
// the yardsticks that say how good they are: memcpy of the bytes the map and
// the mesh write, a plain fprintf writer of the same Wavefront file, and the
// floor, the same bytes written from memory with large write calls, with and
// without the flush to the disk. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "bench/bench_terrain.h"
#include "bench/fprintf_wavefront.h"
#include "bench/write_floor.h"
#include "export/anim8or_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/level_shaping.h"
#include "terrain/terrain_mesh.h"

namespace {

using bench::kDivisions;
using bench::kMaxHeight;
using bench::kPictureSize;
using bench::PrintRatio;
using bench::RecordingReporter;
using bench::RemoveUntimed;
using bench::SyntheticPixels;
// The whole of a writer's file.
const auto& ReadFile = bench::ReadFileBytes;

const std::filesystem::path kFolder = "/tmp/kelvarion-model-bench";

// The picture's map, made once as the program makes it, and the mesh every
// writer exports (as triangles).
BrightnessMap pictureMap;
TerrainMesh mesh;

const BrightnessMap& EnsureMap() {
    if (pictureMap.values == nullptr) {
        ComputeBrightnessMap(SyntheticPixels().data(), kPictureSize, kPictureSize, pictureMap);
    }
    return pictureMap;
}

void EnsureMesh() {
    if (mesh.points == nullptr) {
        BuildTerrainMesh(EnsureMap(), kDivisions, kDivisions, kMaxHeight, mesh);
    }
}

// Freed memory kept by the allocator and handed out again (true), or given
// back to the system at once, as by default (false).
void KeepFreedMemory(bool keep) {
    if (keep) {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    } else {
        mallopt(M_MMAP_MAX, 65536);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
}

std::string FileIn(const char* name) {
    std::filesystem::create_directories(kFolder);
    return (kFolder / name).string();
}

// A picture's map is made once, when it is opened. range(0) 1: in new
// memory, as in the program; 0: in memory the allocator kept, so that the
// map alone is measured, without the first touch of its pages.
void MapBench(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const std::uint8_t* pixels = SyntheticPixels().data();
    BrightnessMap map;
    if (!fresh) {
        KeepFreedMemory(true);
        ComputeBrightnessMap(pixels, kPictureSize, kPictureSize, map);
    }
    for (auto _ : state) {
        state.PauseTiming();
        FreeBrightnessMap(map);
        state.ResumeTiming();
        if (ComputeBrightnessMap(pixels, kPictureSize, kPictureSize, map) != WorkResult::Done) {
            state.SkipWithError("no map");
        }
        benchmark::ClobberMemory();
    }
    FreeBrightnessMap(map);
    if (!fresh) {
        KeepFreedMemory(false);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kPictureSize} * kPictureSize * 8);
}

// range(0) 0: the arrays are new memory each time, as in the program;
// 1: in memory the allocator kept, so that the build alone is measured.
void MeshBench(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    EnsureMesh();
    const std::int64_t bytes = (std::int64_t{mesh.pointCount} + mesh.faceCount) * 12;
    if (warm) {
        KeepFreedMemory(true);
        FreeTerrainMesh(mesh);
        BuildTerrainMesh(pictureMap, kDivisions, kDivisions, kMaxHeight, mesh);
    }
    for (auto _ : state) {
        state.PauseTiming();
        FreeTerrainMesh(mesh);
        state.ResumeTiming();
        if (BuildTerrainMesh(pictureMap, kDivisions, kDivisions, kMaxHeight, mesh) !=
            WorkResult::Done) {
            state.SkipWithError("no mesh");
        }
        benchmark::ClobberMemory();
    }
    if (warm) {
        FreeTerrainMesh(mesh);
        KeepFreedMemory(false);
        BuildTerrainMesh(pictureMap, kDivisions, kDivisions, kMaxHeight, mesh);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void NormalsBench(benchmark::State& state) {
    EnsureMesh();
    for (auto _ : state) {
        HeapArray<FaceNormal> normals;
        if (ComputeFaceNormals(mesh, normals) != WorkResult::Done) {
            state.SkipWithError("no normals");
        }
        benchmark::ClobberMemory();
        // Freed outside the time, as before the next is made.
        state.PauseTiming();
        normals.Reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{mesh.faceCount} * 12);
}

// The levels shaped on a copy of the map: range(0) 0 inverts them alone (a
// pass at the speed of the memory), above 0 smooths them by that many
// pixels.
void ShapingBench(benchmark::State& state) {
    const BrightnessMap& map = EnsureMap();
    TerrainRecipe recipe;
    recipe.invert = state.range(0) == 0;
    recipe.smoothing = static_cast<double>(state.range(0));
    for (auto _ : state) {
        BrightnessMap shaped;
        if (ShapeLevels(map, recipe, shaped) != WorkResult::Done) state.SkipWithError("no levels");
        benchmark::ClobberMemory();
        state.PauseTiming();
        FreeBrightnessMap(shaped);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{kPictureSize} * kPictureSize * 8);
}

using Writer = WriteResult (*)(const TerrainMesh&, bool, std::string&, WorkProgress*);

void WriterBench(benchmark::State& state, Writer writer, const char* name, bool replacing) {
    EnsureMesh();
    const std::string target = FileIn(name);
    std::string warmUp = target;
    // The first run of a program pays for memory the kernel never gave it before.
    (void)writer(mesh, false, warmUp, nullptr);
    for (auto _ : state) {
        if (!replacing) {
            RemoveUntimed(state, target);
        }
        std::string path = target;
        if (!writer(mesh, false, path, nullptr).Ok()) {
            state.SkipWithError("export failed");
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(target)));
}

void FprintfBench(benchmark::State& state) {
    EnsureMesh();
    const std::string path = FileIn("fprintf.obj");
    for (auto _ : state) {
        RemoveUntimed(state, path);
        bench::FprintfWavefront(mesh, path);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// The floor: the bytes of a writer's file, already in memory, written to a
// new file with large write calls; with sync, also flushed to the disk with
// its folder, as the writers do before and after their rename, so that the
// two floors tell what the flush costs.
void FloorBench(benchmark::State& state, const char* source, bool sync) {
    const std::vector<char> bytes = ReadFile(FileIn(source));
    if (bytes.empty()) {
        state.SkipWithError("run the writer first");
        return;
    }
    const std::string path = FileIn("floor.out");
    const auto writeAll = [&] { return bench::WriteFloor(bytes, path, sync); };
    writeAll();  // warm-up, as for the writers
    for (auto _ : state) {
        RemoveUntimed(state, path);
        if (!writeAll()) {
            state.SkipWithError("write failed");
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// memcpy of as many bytes as the map or the mesh writes, into memory that is
// already mapped (range(1) 0) or newly allocated as theirs is (1).
void MemcpyBench(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const bool fresh = state.range(1) != 0;
    std::vector<char> source(bytes, 7);
    char* reused = fresh ? nullptr : static_cast<char*>(std::malloc(bytes));
    if (reused != nullptr) {
        std::memset(reused, 1, bytes);
    }
    for (auto _ : state) {
        char* target = reused;
        if (fresh) {
            state.PauseTiming();
            target = static_cast<char*>(std::malloc(bytes));
            state.ResumeTiming();
        }
        std::memcpy(target, source.data(), bytes);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        if (fresh) {
            state.PauseTiming();
            std::free(target);
            state.ResumeTiming();
        }
    }
    std::free(reused);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

constexpr std::int64_t kMapBytes = std::int64_t{kPictureSize} * kPictureSize * 8;
constexpr std::int64_t kMeshBytes =
    (std::int64_t{kDivisions + 1} * (kDivisions + 1) + 2 * std::int64_t{kDivisions} * kDivisions) *
    12;

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BrightnessMap/warm", MapBench)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BrightnessMap/new", MapBench)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Mesh", MeshBench)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Mesh/warm", MeshBench)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    for (const int smoothing : {0, 1, 4}) {
        benchmark::RegisterBenchmark(("Shaping/" + std::to_string(smoothing)).c_str(), ShapingBench)
            ->Arg(smoothing)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("FaceNormals", NormalsBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Memcpy/map", MemcpyBench)
        ->Args({kMapBytes, 0})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Memcpy/map/new", MemcpyBench)
        ->Args({kMapBytes, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Memcpy/mesh", MemcpyBench)
        ->Args({kMeshBytes, 0})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Memcpy/mesh/new", MemcpyBench)
        ->Args({kMeshBytes, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->UseRealTime();
    const struct {
        const char* name;
        Writer writer;
        const char* file;
    } writers[] = {{"Anim8or", ExportAnim8or, "terrain.an8"},
                   {"Videoscape", ExportVideoscape, "videoscape.obj"},
                   {"Wavefront", ExportWavefront, "wavefront.obj"}};
    for (const auto& w : writers) {
        benchmark::RegisterBenchmark((std::string("Writer/") + w.name).c_str(), WriterBench,
                                     w.writer, w.file, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Floor/") + w.name).c_str(), FloorBench, w.file,
                                     false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Floor/") + w.name + "/fsync").c_str(),
                                     FloorBench, w.file, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Writer/Wavefront/replacing", WriterBench, ExportWavefront,
                                 "wavefront.obj", true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Fprintf/Wavefront", FprintfBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (time over time):\n");
    PrintRatio(reporter, "map, memory reused / memcpy", "BrightnessMap/warm", "Memcpy/map",
               "target <= 2");
    PrintRatio(reporter, "map, new memory / memcpy, new memory", "BrightnessMap/new",
               "Memcpy/map/new", "same first touch");
    PrintRatio(reporter, "map, new memory / memcpy", "BrightnessMap/new", "Memcpy/map", "");
    PrintRatio(reporter, "mesh, memory reused / memcpy", "Mesh/warm", "Memcpy/mesh", "target <= 2");
    PrintRatio(reporter, "levels inverted / memcpy, new memory", "Shaping/0", "Memcpy/map/new",
               "target <= 2");
    PrintRatio(reporter, "levels smoothed by 1 pixel / mesh, new memory", "Shaping/1", "Mesh", "");
    PrintRatio(reporter, "levels smoothed by 4 pixels / by 1", "Shaping/4", "Shaping/1",
               "below 3.6, the kernels' widths");
    PrintRatio(reporter, "mesh, new memory / memcpy, new memory", "Mesh", "Memcpy/mesh/new",
               "same first touch");
    PrintRatio(reporter, "mesh, new memory / memcpy", "Mesh", "Memcpy/mesh", "");
    for (const auto& w : writers) {
        const std::string writer = std::string("Writer/") + w.name;
        PrintRatio(reporter, (std::string("fprintf Wavefront / ") + w.name + " writer").c_str(),
                   "Fprintf/Wavefront", writer, "target >= 10");
        // The writers flush their files to the disk, so their floor does too;
        // the two floors tell what the flush costs.
        PrintRatio(reporter, (std::string(w.name) + " writer / floor, both with fsync").c_str(),
                   writer, std::string("Floor/") + w.name + "/fsync", "target <= 3");
        PrintRatio(reporter, (std::string(w.name) + " floor with fsync / without").c_str(),
                   std::string("Floor/") + w.name + "/fsync", std::string("Floor/") + w.name,
                   "the cost of fsync");
    }
    PrintRatio(reporter, "Wavefront writer replacing / writing anew", "Writer/Wavefront/replacing",
               "Writer/Wavefront", "");
    const std::vector<char> ours = ReadFile(FileIn("wavefront.obj")),
                            theirs = ReadFile(FileIn("fprintf.obj"));
    if (!ours.empty() && !theirs.empty()) {
        std::printf(
            "  the Wavefront writer's file and the fprintf writer's file are %s (%zu bytes)\n",
            ours == theirs ? "identical" : "DIFFERENT", ours.size());
    }
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(pictureMap);
    std::error_code ignored;
    std::filesystem::remove_all(kFolder, ignored);
    benchmark::Shutdown();
    return 0;
}
