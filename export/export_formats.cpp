#include "export/export_formats.h"

#include "export/anim8or_export.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"

namespace {

constexpr ExportFormatInfo kFormats[] = {
    {ExportFormat::Anim8or, "an8", ".an8", false},
    {ExportFormat::Videoscape, "videoscape", ".obj", false},
    {ExportFormat::Wavefront, "wavefront", ".obj", false},
    {ExportFormat::Stl, "stl", ".stl", true},
    {ExportFormat::ThreeMf, "3mf", ".3mf", true},
    {ExportFormat::Gltf, "glb", ".glb", false},
    {ExportFormat::Ply, "ply", ".ply", false},
};

}  // namespace

const ExportFormatInfo& FormatInfo(ExportFormat format) {
    return kFormats[static_cast<int>(format)];
}

std::optional<ExportFormat> FormatNamed(std::string_view name) {
    for (const ExportFormatInfo& info : kFormats) {
        if (name == info.name) return info.format;
    }
    return std::nullopt;
}

std::optional<ExportFormat> FormatOfExtension(std::string_view path) {
    // Videoscape files are .obj too; they are asked for by name.
    for (const ExportFormatInfo& info : kFormats) {
        if (info.format != ExportFormat::Videoscape && path.ends_with(info.extension)) {
            return info.format;
        }
    }
    return std::nullopt;
}

int WriteTerrain(ExportFormat format, const TerrainExport& terrain, std::string& path) {
    const TerrainMesh& mesh = *terrain.mesh;
    // A simplified mesh has no cells to make quads of.
    const bool quads = terrain.quads && !IsSimplified(mesh);
    switch (format) {
        case ExportFormat::Anim8or: return ExportAnim8or(mesh, quads, path);
        case ExportFormat::Videoscape: return ExportVideoscape(mesh, quads, path);
        case ExportFormat::Wavefront: return ExportWavefront(mesh, quads, path);
        case ExportFormat::Stl: return ExportStl(mesh, quads, terrain.base, path);
        case ExportFormat::ThreeMf: return Export3mf(mesh, quads, terrain.base, path);
        case ExportFormat::Gltf:
            return ExportGltf(mesh, terrain.divisionsX, terrain.divisionsZ, quads,
                              *terrain.texture, path);
        case ExportFormat::Ply: return ExportPly(mesh, quads, path);
    }
    return 0;
}
