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
    {ExportFormat::Anim8or, "an8", ".an8", 4003, "Exporter vers &Anim8or (.an8)",
     "Fichiers Anim8or (*.an8)", "*.an8", false, true, false, "Anim8or (.an8)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportAnim8or(*t.mesh, t.quads, path, progress);
     }},
    {ExportFormat::Videoscape, "videoscape", ".obj", 4004,
     "Exporter vers &Blender (videoscape)(.obj)", "Fichiers Videoscape/Wavefront (*.obj)", "*.obj",
     false, false, false, "Blender, Videoscape (.obj)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportVideoscape(*t.mesh, t.quads, path, progress);
     }},
    {ExportFormat::Wavefront, "wavefront", ".obj", 4011, "Exporter vers &Wavefront (.obj)\tCtrl+E",
     "Fichiers Videoscape/Wavefront (*.obj)", "*.obj", false, true, false, "Wavefront (.obj)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportWavefront(*t.mesh, t.quads, path, progress);
     }},
    {ExportFormat::Stl, "stl", ".stl", 4012, "Exporter vers &STL (impression 3D)(.stl)",
     "Fichiers STL (*.stl)", "*.stl", true, true, false, "STL, pour l'impression 3D (.stl)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportStl(*t.mesh, t.quads, t.base, path, progress);
     }},
    {ExportFormat::ThreeMf, "3mf", ".3mf", 4013, "Exporter vers &3MF (impression 3D)(.3mf)",
     "Fichiers 3MF (*.3mf)", "*.3mf", true, true, false, "3MF (.3mf)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return Export3mf(*t.mesh, t.quads, t.base, path, progress);
     }},
    {ExportFormat::Gltf, "glb", ".glb", 4014, "Exporter vers &glTF (.glb)", "Fichiers glTF (*.glb)",
     "*.glb", false, true, true, "glTF (.glb), l'image drapée sur le terrain",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportGltf(*t.mesh, t.divisionsX, t.divisionsZ, t.quads,
                           t.texture != nullptr ? *t.texture : GltfTexture{}, path, progress);
     }},
    {ExportFormat::Ply, "ply", ".ply", 4015, "Exporter vers &PLY (.ply)", "Fichiers PLY (*.ply)",
     "*.ply", false, true, false, "PLY (.ply)",
     [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
         return ExportPly(*t.mesh, t.quads, path, progress);
     }},
};

// The rows stand in the order of the enumeration, which indexes them.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (static_cast<std::size_t>(kFormats[i].format) != i) return false;
    }
    return true;
}
static_assert(InEnumOrder());

}  // namespace

std::span<const ExportFormatInfo> ExportFormats() { return kFormats; }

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
    for (const ExportFormatInfo& info : kFormats) {
        if (info.byExtension && path.ends_with(info.extension)) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::optional<ExportFormat> FormatOfCommand(int id) {
    for (const ExportFormatInfo& info : kFormats) {
        if (id == info.commandId) return info.format;
    }
    return std::nullopt;
}

WriteResult WriteTerrain(ExportFormat format, const TerrainExport& terrain, std::string& path,
                         WorkProgress* progress) {
    TerrainExport written = terrain;
    // A simplified mesh has no cells to make quads of.
    written.quads = terrain.quads && !IsSimplified(*terrain.mesh);
    return FormatInfo(format).write(written, path, progress);
}
