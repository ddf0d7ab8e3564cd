// The formats the terrain is written in, by name and extension, and one
// entry that writes any of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "terrain/terrain_document.h"

struct GltfTexture;

enum class ExportFormat { Anim8or, Videoscape, Wavefront, Stl, ThreeMf, Gltf, Ply };

struct ExportFormatInfo {
    ExportFormat format;
    const char* name;       // as the converter's --format takes it
    const char* extension;  // the naming rule's, with its dot
    bool solid;             // a closed solid for printing, which needs cells on both axes
};

const ExportFormatInfo& FormatInfo(ExportFormat format);
// The format of a --format name, or none.
std::optional<ExportFormat> FormatNamed(std::string_view name);
// The format a path's extension names, byte for byte like the naming rule
// (".OBJ" names none); .obj is Wavefront's.
std::optional<ExportFormat> FormatOfExtension(std::string_view path);

// What a writer may need beside the mesh.
struct TerrainExport {
    const TerrainMesh* mesh = nullptr;
    bool quads = false;
    std::int32_t divisionsX = 0;
    std::int32_t divisionsZ = 0;
    double base = 2.0;                     // the solids' base under the lowest point
    const GltfTexture* texture = nullptr;  // glTF's picture
};

// Writes terrain in format to path, completed by the naming rule; a
// simplified mesh as triangles whatever terrain.quads says. Returns
// 1, or 0 when the file could not be written (the target then untouched).
int WriteTerrain(ExportFormat format, const TerrainExport& terrain, std::string& path);
