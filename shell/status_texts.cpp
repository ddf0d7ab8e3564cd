#include "shell/status_texts.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "terrain/printable_text.h"
#include "terrain/solid_size.h"

namespace {

constexpr const char* kThousands = "\u202F";
constexpr const char* kBeforeUnit = "\u00A0";

// digits, a run of decimal digits, grouped by three from the right.
std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kThousands;
        out += digits[i];
    }
    return out;
}

// whole with its thousands grouped, a decimal comma and decimals, whatever
// they are, trailing zeros left out.
std::string WithDecimals(std::uintmax_t whole, unsigned decimals, int places) {
    std::string out = FrenchCount(whole);
    std::string fraction = std::to_string(decimals);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) out += "," + fraction;
    return out;
}

}  // namespace

std::string FrenchCount(std::uintmax_t count) { return Grouped(std::to_string(count)); }

std::string FrenchFileSize(std::uintmax_t bytes) {
    if (bytes < 1000) {
        return std::to_string(bytes) + kBeforeUnit + (bytes > 1 ? "octets" : "octet");
    }
    constexpr const char* kUnits[] = {"ko", "Mo", "Go", "To"};
    unsigned __int128 unit = 1;
    for (int k = 0; k < 4; ++k) {
        unit *= 1000;
        // Rounded first, so that 99,96 ko reads "100 ko" and 999,6 ko "1,0 Mo".
        const auto tenths = static_cast<std::uintmax_t>((bytes + unit / 20) / (unit / 10));
        if (tenths < 1000) {
            return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + kBeforeUnit +
                   kUnits[k];
        }
        const auto whole = static_cast<std::uintmax_t>((bytes + unit / 2) / unit);
        if (whole < 1000 || k == 3) return FrenchCount(whole) + kBeforeUnit + kUnits[k];
    }
    return {};
}

std::string FrenchMillimetres(double millimetres) {
    if (!(millimetres >= 0.0)) millimetres = 0.0;
    // Beyond what tenths count in 64 bits, the whole millimetres alone.
    if (millimetres >= 1e15) {
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", millimetres);
        return Grouped(digits);
    }
    const int places = millimetres < 0.995 ? 2 : 1;
    const double scale = places == 2 ? 100.0 : 10.0;
    const auto units = static_cast<std::uintmax_t>(std::llround(millimetres * scale));
    const auto per = static_cast<std::uintmax_t>(scale);
    return WithDecimals(units / per, static_cast<unsigned>(units % per), places);
}

std::string TerrainSummary(const TerrainDocument& document) {
    if (document.terrainLoaded != 1) return {};
    const TerrainSettings& settings = document.settings;
    const TerrainMesh& mesh = document.mesh;
    std::string text = "Grille " + FrenchCount(static_cast<std::uintmax_t>(settings.divisionsX)) +
                       " × " + FrenchCount(static_cast<std::uintmax_t>(settings.divisionsZ)) +
                       " · " + FrenchCount(static_cast<std::uintmax_t>(mesh.pointCount)) +
                       " points · " + FrenchCount(static_cast<std::uintmax_t>(mesh.faceCount)) +
                       " triangles";
    if (const auto size = MeasureSolid(mesh, settings.baseThickness)) {
        text += " · " + FrenchMillimetres(size->width) + " × " + FrenchMillimetres(size->depth) +
                " × " + FrenchMillimetres(size->height) + kBeforeUnit + "mm";
    }
    return text;
}

std::string WrittenText(const std::string& path, std::optional<std::uintmax_t> bytes) {
    std::string text = "Écrit : " + Quoted(std::filesystem::path(path).filename().string());
    if (bytes) text += " (" + FrenchFileSize(*bytes) + ")";
    return text;
}
