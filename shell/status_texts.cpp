#include "shell/status_texts.h"

#include <filesystem>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

std::string FrenchFileSize(std::uintmax_t bytes) {
    if (bytes < 1000) {
        return std::to_string(bytes) + kFrenchBeforeUnit + P_("octet", "octets", bytes);
    }
    constexpr const char* kUnits[] = {N_("ko"), N_("Mo"), N_("Go"), N_("To")};
    unsigned __int128 unit = 1;
    for (int k = 0; k < 4; ++k) {
        unit *= 1000;
        // Rounded first, so that 99,96 ko reads "100 ko" and 999,6 ko "1,0 Mo".
        const auto tenths = static_cast<std::uintmax_t>((bytes + unit / 20) / (unit / 10));
        if (tenths < 1000) {
            return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) +
                   kFrenchBeforeUnit + _(kUnits[k]);
        }
        const auto whole = static_cast<std::uintmax_t>((bytes + unit / 2) / unit);
        if (whole < 1000 || k == 3) return FrenchCount(whole) + kFrenchBeforeUnit + _(kUnits[k]);
    }
    return {};
}

namespace {

// "49 665 points · 98 304 triangles".
std::string MeshCounts(const TerrainMesh& mesh) {
    const auto points = static_cast<std::uintmax_t>(mesh.pointCount);
    const auto faces = static_cast<std::uintmax_t>(mesh.faceCount);
    // TRANSLATORS: {} is a count of points; French writes "points" for any count.
    return Filled(P_("{} points", "{} points", points), {FrenchCount(points)}) + " · " +
           // TRANSLATORS: {} is a count of triangles, "triangles" for any count in French.
           Filled(P_("{} triangles", "{} triangles", faces), {FrenchCount(faces)});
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
                      {FrenchCount(static_cast<std::uintmax_t>(document.wholeModel->Width())),
                       FrenchCount(static_cast<std::uintmax_t>(document.wholeModel->Height()))}) +
               " · ";
    }
    // TRANSLATORS: the grid's divisions in X and in Z.
    text += Filled(_("Grille {0} × {1}"),
                   {FrenchCount(static_cast<std::uintmax_t>(settings.divisionsX)),
                    FrenchCount(static_cast<std::uintmax_t>(settings.divisionsZ))}) +
            " · " + MeshCounts(mesh);
    if (const auto size = MeasureSolid(mesh, settings.baseThickness))
        text += " · " + FrenchDimensions(size->width, size->depth, size->height);
    if (const std::string scale = FrenchMapScale(MapScale(document.picture, settings.printSize));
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
    if (bytes) return Filled(_("Écrit : {0} ({1})"), {name, FrenchFileSize(*bytes)});
    // TRANSLATORS: {} is the file's name.
    return Filled(_("Écrit : {}"), {name});
}
