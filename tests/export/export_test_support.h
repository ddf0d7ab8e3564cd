// What the writer tests share: a scratch folder, whole-file reading, the
// line end of exported files and a built terrain.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// A new empty folder, removed with its contents when the object goes.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    std::string File(const std::string& name) const { return (path / name).string(); }
    // Names of the entries, sorted.
    std::vector<std::string> Entries() const;
    std::filesystem::path path;
};

// The whole file, or "<missing>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

// text with every "\n" turned into the exported line end "\r\n".
std::string WithCrLf(const std::string& text);

// The triangles built from a picture of width x height colours 0xRRGGBB, top
// row first, released with the object.
struct BuiltTerrain {
    BuiltTerrain() = default;
    BuiltTerrain(const BuiltTerrain&) = delete;
    BuiltTerrain& operator=(const BuiltTerrain&) = delete;
    ~BuiltTerrain() { Release(); }
    // Replaces what was built; a failure is the test's.
    void Build(int width, int height, const std::vector<std::uint32_t>& colours, int divisionsX,
               int divisionsZ, double maxHeight);
    void Release();
    BrightnessMap map;
    TerrainMesh mesh;
};

// The signature the three writers share.
using Writer = WriteResult (*)(const TerrainMesh& mesh, bool quads, std::string& path,
                               WorkProgress* progress);
