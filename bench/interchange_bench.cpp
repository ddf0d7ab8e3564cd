// The interchange formats on a synthetic 4097 x 4097 picture at 2048 x 2048
// divisions: the PLY and glTF writers, in triangles and in quads, each beside
// its floor, the same bytes written from memory with large write calls. The
// glTF file carries a picture of 4 MiB, about what a JPEG of that size takes.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "bench/bench_terrain.h"
#include "bench/write_floor.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "terrain/brightness_map.h"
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

constexpr std::size_t kTextureSize = std::size_t{4} << 20;
const std::filesystem::path kFolder = "/tmp/kelvarion-interchange-bench";

TerrainMesh mesh;

void EnsureMesh() {
    if (mesh.points == nullptr) {
        BrightnessMap map;
        ComputeBrightnessMap(SyntheticPixels().data(), kPictureSize, kPictureSize, map);
        BuildTerrainMesh(map, kDivisions, kDivisions, kMaxHeight, mesh);
        FreeBrightnessMap(map);
    }
}

// The picture's bytes as a file would hold them: their content is no
// concern of the writer, which copies them.
const std::vector<std::uint8_t>& TextureBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(kTextureSize);
        std::uint32_t state = 12345;
        for (std::uint8_t& byte : b) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
        b[0] = 0xFF, b[1] = 0xD8, b[2] = 0xFF;
        return b;
    }();
    return bytes;
}

std::string FileIn(const std::string& name) {
    std::filesystem::create_directories(kFolder);
    return (kFolder / name).string();
}

bool WritePly(bool quads, std::string& path) { return ExportPly(mesh, quads, path).Ok(); }

bool WriteGltf(bool quads, std::string& path) {
    const GltfTexture texture{TextureBytes().data(), TextureBytes().size(), "image/jpeg"};
    return ExportGltf(mesh, kDivisions, kDivisions, quads, texture, path).Ok();
}

using Writer = bool (*)(bool quads, std::string& path);

void WriterBench(benchmark::State& state, Writer writer, bool quads, std::string name) {
    EnsureMesh();
    TextureBytes();
    const std::string target = FileIn(name);
    std::string warmUp = target;
    writer(quads, warmUp);  // the first run pays for memory the kernel never gave it before
    for (auto _ : state) {
        RemoveUntimed(state, target);
        std::string path = target;
        if (!writer(quads, path)) {
            state.SkipWithError("export failed");
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(target)));
}

// The floor: the bytes of a writer's file, already in memory, written to a
// new file with large write calls and flushed to the disk.
void FloorBench(benchmark::State& state, std::string source) {
    const std::vector<char> bytes = ReadFile(FileIn(source));
    if (bytes.empty()) {
        state.SkipWithError("run the writer first");
        return;
    }
    const std::string path = FileIn("floor.out");
    // Flushed as the writers' safe replacement flushes.
    const auto writeAll = [&] { return bench::WriteFloor(bytes, path, true); };
    writeAll();
    for (auto _ : state) {
        RemoveUntimed(state, path);
        if (!writeAll()) {
            state.SkipWithError("write failed");
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        Writer writer;
        bool quads;
        const char* file;
    } writers[] = {{"PLY", WritePly, false, "terrain.ply"},
                   {"PLY/quads", WritePly, true, "quads.ply"},
                   {"glTF", WriteGltf, false, "terrain.glb"},
                   {"glTF/quads", WriteGltf, true, "quads.glb"}};
    for (const auto& w : writers) {
        benchmark::RegisterBenchmark((std::string("Writer/") + w.name).c_str(), WriterBench,
                                     w.writer, w.quads, std::string(w.file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Floor/") + w.name).c_str(), FloorBench,
                                     std::string(w.file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (time over time):\n");
    for (const auto& w : writers) {
        const bool ply = std::string(w.name).rfind("PLY", 0) == 0;
        PrintRatio(reporter, std::string(w.name) + " writer / floor of its bytes",
                   std::string("Writer/") + w.name, std::string("Floor/") + w.name,
                   ply ? "target <= 1.5" : "target <= 2");
    }
    for (const auto& w : writers) {
        std::error_code error;
        const auto size = std::filesystem::file_size(FileIn(w.file), error);
        if (!error) std::printf("  %-44s %10.1f MiB\n", w.file, size / 1048576.0);
    }
    FreeTerrainMesh(mesh);
    std::error_code ignored;
    std::filesystem::remove_all(kFolder, ignored);
    benchmark::Shutdown();
    return 0;
}
