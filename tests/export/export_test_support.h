// What the writer tests share: a scratch folder, whole-file reading, and the
// line end of exported files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Builds document.mesh (triangles) from a picture of width x height pixels,
// 0xRRGGBB, top row first.
void BuildMeshFromPixels(int width, int height, const std::vector<std::uint32_t>& pixels,
                         int divisionsX, int divisionsZ, double maxHeight);
// Releases the mesh and the picture's map; back to triangles.
void ReleaseMesh();
