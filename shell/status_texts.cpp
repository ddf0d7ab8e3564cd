#include "shell/status_texts.h"

#include <filesystem>

#include "terrain/printable_text.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

std::string TerrainSummary(const TerrainDocument& document) {
    if (document.terrainLoaded != 1) return {};
    const TerrainSettings& settings = document.settings;
    const TerrainMesh& mesh = document.mesh;
    std::string text;
    if (document.wholeModel) {
        text = "Modèle " + ShownCount(static_cast<std::uintmax_t>(document.wholeModel->Width())) +
               " × " + ShownCount(static_cast<std::uintmax_t>(document.wholeModel->Height())) +
               " (vu réduit) · ";
    }
    text += "Grille " + ShownCount(static_cast<std::uintmax_t>(settings.divisionsX)) + " × " +
            ShownCount(static_cast<std::uintmax_t>(settings.divisionsZ)) + " · " +
            ShownCount(static_cast<std::uintmax_t>(mesh.pointCount)) + " points · " +
            ShownCount(static_cast<std::uintmax_t>(mesh.faceCount)) + " triangles";
    if (const auto size = MeasureSolid(mesh, settings.baseThickness))
        text += " · " + ShownDimensions(size->width, size->depth, size->height);
    if (const std::string scale = ShownMapScale(MapScale(document.picture, settings.printSize));
        !scale.empty())
        text += " ; échelle " + scale;
    return text;
}

std::string BuiltMeshText(const TerrainMesh& mesh) {
    return "Maillage écrit : " + ShownCount(static_cast<std::uintmax_t>(mesh.pointCount)) +
           " points · " + ShownCount(static_cast<std::uintmax_t>(mesh.faceCount)) + " triangles";
}

std::string WrittenText(const std::string& path, std::optional<std::uintmax_t> bytes) {
    std::string text = "Écrit : " + Quoted(std::filesystem::path(path).filename().string());
    if (bytes) text += " (" + ShownFileSize(*bytes) + ")";
    return text;
}
