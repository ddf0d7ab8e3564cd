// The formats the terrain is written in: one row each, which names the
// format everywhere it shows (the converter's --format, the naming rule's
// extension, the menu, the Save dialog, the help) and the writer to call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

struct GltfTexture;

enum class ExportFormat { Anim8or, Videoscape, Wavefront, Stl, ThreeMf, Gltf, Ply };

// What a writer may need beside the mesh.
struct TerrainExport {
    const TerrainMesh* mesh = nullptr;
    bool quads = false;
    std::int32_t divisionsX = 0;
    std::int32_t divisionsZ = 0;
    double base = 2.0;                     // the solids' base under the lowest point
    const GltfTexture* texture = nullptr;  // glTF's picture
    // PLY and Wavefront turned Z-up (export/z_up.h); the other writers keep
    // their own axes: STL and 3MF are Z-up already.
    bool upZ = false;
    // The solids' bottom when it is not the mesh's own (a piece stands on
    // its whole terrain's); null: base below the lowest point.
    const float* bottom = nullptr;
    // 3 bytes a point (red, green, blue) for PLY, glTF and 3MF, which then
    // carry no picture; null: none.
    const std::uint8_t* colours = nullptr;
    // The map's samples along each axis, which the grid lines take: where
    // Wavefront's texture coordinates fall on texture, then a PNG file's; 0:
    // Wavefront carries no texture.
    std::int32_t samplesX = 0;
    std::int32_t samplesZ = 0;
};

// A format's writer over what the document gives, path completed by the
// naming rule; see the writers' own headers.
using TerrainWriter = WriteResult (*)(const TerrainExport& terrain, std::string& path,
                                      WorkProgress* progress);

// The texts shown (menuLabel, filterLabel, helpLine, usage) are French,
// marked for the catalogue: show them through _().
struct ExportFormatInfo {
    ExportFormat format;
    const char* name;       // as the converter's --format takes it
    const char* extension;  // the naming rule's, with its dot
    int commandId;          // the id of its menu item
    // The menu item: '&' before the mnemonic, a tab before the shortcut.
    const char* menuLabel;
    // The Save dialog's file type; formats of one extension share one.
    const char* filterLabel;
    const char* filterPatterns;
    bool solid;  // a closed solid for printing, which needs cells on both axes
    // The format an output's extension names without --format (.obj names
    // Wavefront, not Videoscape).
    bool byExtension;
    bool textured;         // carries the picture (TerrainExport::texture)
    const char* helpLine;  // the help's line among the formats written
    // The converter's help for --format: the name and what it writes, or the
    // bare name when it shares the next format's words ("stl ou 3mf (...)").
    const char* usage;
    TerrainWriter write;
};

// Every format, in the order of the menu and the lists that name them.
std::span<const ExportFormatInfo> ExportFormats();
const ExportFormatInfo& FormatInfo(ExportFormat format);
// The format of a --format name, or none.
std::optional<ExportFormat> FormatNamed(std::string_view name);
// The format a path's extension names, in any case like the naming rule
// (".OBJ" too); .obj is Wavefront's.
std::optional<ExportFormat> FormatOfExtension(std::string_view path);
// The format whose menu item has id, or none.
std::optional<ExportFormat> FormatOfCommand(int id);

// Writes terrain in format to path, completed by the naming rule; a
// simplified mesh as triangles whatever terrain.quads says. Returns Ok, or
// the failure or the stop (the target then untouched, no new file).
WriteResult WriteTerrain(ExportFormat format, const TerrainExport& terrain, std::string& path,
                         WorkProgress* progress = nullptr);
