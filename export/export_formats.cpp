/*
 * Holds one table row per export format and finds rows by enumeration value, name, file extension
 * or menu command. A row carries the texts and flags the rest of the program asks about, and a
 * write function that adapts the common TerrainExport to that format's own exporter. WriteTerrain
 * is the way in to those functions: it settles whether quads are possible before handing over.
 * Because the enumeration indexes the table directly, the order of the rows matters and is checked
 * at compile time.
 */
#include "export/export_formats.h"

#include "export/anim8or_export.h"
#include "export/export_naming.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "platform/translation.h"

namespace {

constexpr ExportFormatInfo kFormats[] = {
    {.format = ExportFormat::Anim8or,
     .name = "an8",
     .extension = ".an8",
     .commandId = 4003,
     .menuLabel = N_("Exporter vers &Anim8or (.an8)"),
     .filterLabel = N_("Fichiers Anim8or (*.an8)"),
     .filterPatterns = "*.an8",
     .solid = false,
     .byExtension = true,
     .textured = false,
     .helpLine = "Anim8or (.an8)",
     .usage = "an8 (Anim8or)",
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             return ExportAnim8or(*t.mesh, t.quads, path, progress);
         }},
    {.format = ExportFormat::Videoscape,
     .name = "videoscape",
     .extension = ".obj",
     .commandId = 4004,
     .menuLabel = N_("Exporter vers &Blender (videoscape)(.obj)"),
     .filterLabel = N_("Fichiers Videoscape/Wavefront (*.obj)"),
     .filterPatterns = "*.obj",
     .solid = false,
     .byExtension = false,
     .textured = false,
     .helpLine = "Blender, Videoscape (.obj)",
     .usage = "videoscape (Videoscape .obj)",
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // Neither upZ nor the texture is read for this format.
             return ExportVideoscape(*t.mesh, t.quads, path, progress);
         }},
    {.format = ExportFormat::Wavefront,
     .name = "wavefront",
     .extension = ".obj",
     .commandId = 4011,
     .menuLabel = N_("Exporter vers &Wavefront (.obj)\tCtrl+E"),
     .filterLabel = N_("Fichiers Videoscape/Wavefront (*.obj)"),
     .filterPatterns = "*.obj",
     .solid = false,
     .byExtension = true,
     .textured = false,
     .helpLine = "Wavefront (.obj)",
     .usage = "wavefront (Wavefront .obj)",
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // Texture coordinates are placed by the model's samples, so a texture without a
             // sample count is left out and the plain writers below are used.
             if (t.texture != nullptr && t.texture->size > 0 && t.samplesX > 0) {
                 const WavefrontTexture texture{t.texture->bytes, t.texture->size, t.divisionsX,
                                                t.divisionsZ,     t.samplesX,      t.samplesZ};
                 return ExportTexturedWavefront(*t.mesh, t.quads, t.upZ, texture, path, progress);
             }
             return t.upZ ? ExportWavefrontZUp(*t.mesh, t.quads, path, progress)
                          : ExportWavefront(*t.mesh, t.quads, path, progress);
         }},
    {.format = ExportFormat::Stl,
     .name = "stl",
     .extension = ".stl",
     .commandId = 4012,
     .menuLabel = N_("Exporter vers &STL (impression 3D)(.stl)"),
     .filterLabel = N_("Fichiers STL (*.stl)"),
     .filterPatterns = "*.stl",
     .solid = true,
     .byExtension = true,
     .textured = false,
     .helpLine = N_("STL, pour l'impression 3D (.stl)"),
     .usage = "stl",
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // A null bottom means a whole terrain, whose solid is made from base. A tile comes
             // with the bottom of the terrain it was cut from, and base is then not used.
             if (t.bottom == nullptr) return ExportStl(*t.mesh, t.quads, t.base, path, progress);
             // Completed before the solid is described, so that path is already the final name if
             // that fails.
             ApplyExportName(path, ".stl");
             TerrainSolid solid;
             if (!DescribeTerrainSolidOver(*t.mesh, t.quads, *t.bottom, solid)) {
                 return WriteResult::Failure(0);
             }
             return ExportStlSolid(solid, path, progress);
         }},
    {.format = ExportFormat::ThreeMf,
     .name = "3mf",
     .extension = ".3mf",
     .commandId = 4013,
     .menuLabel = N_("Exporter vers &3MF (impression 3D)(.3mf)"),
     .filterLabel = N_("Fichiers 3MF (*.3mf)"),
     .filterPatterns = "*.3mf",
     .solid = true,
     .byExtension = true,
     .textured = false,
     .helpLine = "3MF (.3mf)",
     .usage = N_("3mf (solides pour l'impression 3D, en millimètres)"),
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // The bottom is not read here: WriteTerrainTiles writes the pieces of a 3MF through
             // Export3mfPieces instead of this function.
             return Export3mfColoured(*t.mesh, t.quads, t.base, t.colours, path, progress);
         }},
    {.format = ExportFormat::Gltf,
     .name = "glb",
     .extension = ".glb",
     .commandId = 4014,
     .menuLabel = N_("Exporter vers &glTF (.glb)"),
     .filterLabel = N_("Fichiers glTF (*.glb)"),
     .filterPatterns = "*.glb",
     .solid = false,
     .byExtension = true,
     .textured = true,
     .helpLine = N_("glTF (.glb), l'image drapée sur le terrain"),
     .usage = N_("glb (glTF avec l'image)"),
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // The exporter takes a texture by reference, so an absent one is replaced by an empty
             // one. Point colours are passed beside it, as a glTF may carry either.
             return ExportGltf(*t.mesh, t.divisionsX, t.divisionsZ, t.quads,
                               t.texture != nullptr ? *t.texture : GltfTexture{}, path, progress,
                               t.colours);
         }},
    {.format = ExportFormat::Ply,
     .name = "ply",
     .extension = ".ply",
     .commandId = 4015,
     .menuLabel = N_("Exporter vers &PLY (.ply)"),
     .filterLabel = N_("Fichiers PLY (*.ply)"),
     .filterPatterns = "*.ply",
     .solid = false,
     .byExtension = true,
     .textured = false,
     .helpLine = "PLY (.ply)",
     .usage = "ply",
     .write =
         [](const TerrainExport& t, std::string& path, WorkProgress* progress) {
             // Colours may be null in both cases; upZ alone chooses the writer.
             return t.upZ ? ExportPlyZUp(*t.mesh, t.quads, path, progress, t.colours)
                          : ExportPly(*t.mesh, t.quads, path, progress, t.colours);
         }},
};

// The rows stand in the order of the enumeration, which indexes them.
constexpr bool InEnumOrder() {
    // This compares the rows that exist with their index. It does not notice an enumerator added
    // at the end without a row, so the two must be extended together.
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (static_cast<std::size_t>(kFormats[i].format) != i) return false;
    }
    return true;
}
static_assert(InEnumOrder());

}  // namespace

std::span<const ExportFormatInfo> ExportFormats() { return kFormats; }

// Takes constant time and checks no bounds: format must be one of the enumerators that has a row.
// The reference is to static data and stays valid for the whole run.
const ExportFormatInfo& FormatInfo(ExportFormat format) {
    return kFormats[static_cast<int>(format)];
}

// The match is exact, case included: "glb" finds glTF, while "gltf" or "GLB" finds nothing.
std::optional<ExportFormat> FormatNamed(std::string_view name) {
    for (const ExportFormatInfo& info : kFormats) {
        if (name == info.name) return info.format;
    }
    return std::nullopt;
}

// For "land.obj" the Videoscape row is passed over because its byExtension is false, and Wavefront
// is returned; Videoscape has to be asked for by name or by command.
std::optional<ExportFormat> FormatOfExtension(std::string_view path) {
    // A string_view need not end in a null character, which HasExtension needs, hence the copy.
    const std::string named(path);
    for (const ExportFormatInfo& info : kFormats) {
        if (info.byExtension && HasExtension(info.extension, named.c_str())) {
            return info.format;
        }
    }
    return std::nullopt;
}

// An id that belongs to no export gives nullopt, so a caller can try any menu command here.
std::optional<ExportFormat> FormatOfCommand(int id) {
    for (const ExportFormatInfo& info : kFormats) {
        if (id == info.commandId) return info.format;
    }
    return std::nullopt;
}

// The writers trust quads as they find it, so calling a row's write directly would skip the
// correction made here. The mesh pointer must not be null; path may come back completed with the
// format's extension.
WriteResult WriteTerrain(ExportFormat format, const TerrainExport& terrain, std::string& path,
                         WorkProgress* progress) {
    // A shallow copy, since the caller's terrain is const: the mesh, texture and colours are still
    // the caller's and must live until the writing ends.
    TerrainExport written = terrain;
    // A simplified mesh has no cells to make quads of.
    written.quads = terrain.quads && !IsSimplified(*terrain.mesh);
    return FormatInfo(format).write(written, path, progress);
}
