/*
 * Gives the writer tests a temporary folder, whole-file reads and writes in binary mode, so that
 * line ends stay as they are, and a terrain mesh built from a list of colours. Folder and terrain
 * clean up in their destructors, so they go even when an assertion ends a test early.
 */
#include "tests/export/export_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/pixel_tables.h"

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the letters it picks over the X's, so it needs a writable string, and path
    // takes the pattern only afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvarion-export-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a scratch folder";
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> ScratchFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "<missing>";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

void BuiltTerrain::Build(int width, int height, const std::vector<std::uint32_t>& colours,
                         int divisionsX, int divisionsZ, double maxHeight) {
    Release();
    map = MapOfColours(width, height, colours);
    // A failed assertion returns from Build alone; a caller that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, mesh), WorkResult::Done);
}

void BuiltTerrain::Release() {
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
    mesh = TerrainMesh{};
}
