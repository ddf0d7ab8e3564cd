#include "shell/status_texts.h"

#include <filesystem>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

namespace {

// "49 665 points · 98 304 triangles".
std::string MeshCounts(const TerrainMesh& mesh) {
    const auto points = static_cast<std::uintmax_t>(mesh.pointCount);
    const auto faces = static_cast<std::uintmax_t>(mesh.faceCount);
    // TRANSLATORS: {} is a count of points; French writes "points" for any count.
    return Filled(P_("{} points", "{} points", points), {ShownCount(points)}) + " · " +
           // TRANSLATORS: {} is a count of triangles, "triangles" for any count in French.
           Filled(P_("{} triangles", "{} triangles", faces), {ShownCount(faces)});
}

}  // namespace

std::string TerrainSummary(const TerrainDocument& document) {
    if (document.terrainLoaded != 1) return {};
    const TerrainSettings& settings = document.settings;
    const TerrainMesh& mesh = document.mesh;
    std::string text;
    if (document.wholeModel) {
        // TRANSLATORS: the model's width and height in samples.
        text = Filled(_("Modèle {0} × {1} (vu réduit)"),
                      {ShownCount(static_cast<std::uintmax_t>(document.wholeModel->Width())),
                       ShownCount(static_cast<std::uintmax_t>(document.wholeModel->Height()))}) +
               " · ";
    }
    // TRANSLATORS: the grid's divisions in X and in Z.
    text += Filled(_("Grille {0} × {1}"),
                   {ShownCount(static_cast<std::uintmax_t>(settings.divisionsX)),
                    ShownCount(static_cast<std::uintmax_t>(settings.divisionsZ))}) +
            " · " + MeshCounts(mesh);
    if (const auto size = MeasureSolid(mesh, settings.baseThickness))
        text += " · " + ShownDimensions(size->width, size->depth, size->height);
    if (const std::string scale = ShownMapScale(MapScale(document.picture, settings.printSize));
        !scale.empty()) {
        // TRANSLATORS: {0} is the rest of the status line, {1} a map scale ("1:250 000").
        text = Filled(_("{0} ; échelle {1}"), {text, scale});
    }
    return text;
}

std::string BuiltMeshText(const TerrainMesh& mesh) {
    // TRANSLATORS: {} is "49 665 points · 98 304 triangles".
    return Filled(_("Maillage écrit : {}"), {MeshCounts(mesh)});
}

std::string WrittenText(const std::string& path, std::optional<std::uintmax_t> bytes) {
    const std::string name = Quoted(std::filesystem::path(path).filename().string());
    // TRANSLATORS: {0} is the file's name, {1} its size ("421 Mo").
    if (bytes) return Filled(_("Écrit : {0} ({1})"), {name, ShownFileSize(*bytes)});
    // TRANSLATORS: {} is the file's name.
    return Filled(_("Écrit : {}"), {name});
}
