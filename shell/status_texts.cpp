#include "shell/status_texts.h"

#include <filesystem>

#include "terrain/printable_text.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

std::string FrenchFileSize(std::uintmax_t bytes) {
    if (bytes < 1000) {
        return std::to_string(bytes) + kFrenchBeforeUnit + (bytes > 1 ? "octets" : "octet");
    }
    constexpr const char* kUnits[] = {"ko", "Mo", "Go", "To"};
    unsigned __int128 unit = 1;
    for (int k = 0; k < 4; ++k) {
        unit *= 1000;
        // Rounded first, so that 99,96 ko reads "100 ko" and 999,6 ko "1,0 Mo".
        const auto tenths = static_cast<std::uintmax_t>((bytes + unit / 20) / (unit / 10));
        if (tenths < 1000) {
            return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) +
                   kFrenchBeforeUnit + kUnits[k];
        }
        const auto whole = static_cast<std::uintmax_t>((bytes + unit / 2) / unit);
        if (whole < 1000 || k == 3) return FrenchCount(whole) + kFrenchBeforeUnit + kUnits[k];
    }
    return {};
}

std::string TerrainSummary(const TerrainDocument& document) {
    if (document.terrainLoaded != 1) return {};
    const TerrainSettings& settings = document.settings;
    const TerrainMesh& mesh = document.mesh;
    std::string text;
    if (document.wholeModel) {
        text = "Modèle " + FrenchCount(static_cast<std::uintmax_t>(document.wholeModel->Width())) +
               " × " + FrenchCount(static_cast<std::uintmax_t>(document.wholeModel->Height())) +
               " (vu réduit) · ";
    }
    text += "Grille " + FrenchCount(static_cast<std::uintmax_t>(settings.divisionsX)) + " × " +
            FrenchCount(static_cast<std::uintmax_t>(settings.divisionsZ)) + " · " +
            FrenchCount(static_cast<std::uintmax_t>(mesh.pointCount)) + " points · " +
            FrenchCount(static_cast<std::uintmax_t>(mesh.faceCount)) + " triangles";
    if (const auto size = MeasureSolid(mesh, settings.baseThickness))
        text += " · " + FrenchDimensions(size->width, size->depth, size->height);
    if (const std::string scale = FrenchMapScale(MapScale(document.picture, settings.printSize));
        !scale.empty())
        text += " ; échelle " + scale;
    return text;
}

std::string BuiltMeshText(const TerrainMesh& mesh) {
    return "Maillage écrit : " + FrenchCount(static_cast<std::uintmax_t>(mesh.pointCount)) +
           " points · " + FrenchCount(static_cast<std::uintmax_t>(mesh.faceCount)) + " triangles";
}

std::string WrittenText(const std::string& path, std::optional<std::uintmax_t> bytes) {
    std::string text = "Écrit : " + Quoted(std::filesystem::path(path).filename().string());
    if (bytes) text += " (" + FrenchFileSize(*bytes) + ")";
    return text;
}
