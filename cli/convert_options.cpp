#include "cli/convert_options.h"

#include <cmath>
#include <vector>

#include "cli/format_usage.h"

#include "terrain/whole_number.h"

namespace {

// More threads than this would only wait for each other.
constexpr std::int32_t kMaxThreads = 1024;

std::optional<std::string> ReadFormat(std::string_view value, ConvertSettings& settings) {
    const std::optional<ExportFormat> format = FormatNamed(value);
    if (!format) {
        return FilledRefusal("Format inconnu : {} ; les formats sont " + FormatList(false, "et"),
                             value);
    }
    settings.format = *format;
    return std::nullopt;
}

std::optional<std::string> ReadTrueScale(std::string_view, ConvertSettings& settings) {
    settings.trueScale = true;
    return std::nullopt;
}

std::optional<std::string> ReadExaggeration(std::string_view value, ConvertSettings& settings) {
    double factor = 0.0;
    const std::errc parsed = ParseWholeNumber(value, factor);
    // Too large for a double, or for the float heights it multiplies.
    if ((parsed == std::errc::result_out_of_range && value.front() != '-') ||
        (parsed == std::errc() && factor > 0.0 && !HeightAccepted(factor))) {
        return FilledRefusal(
            "Exagération hors limites : {} ; il faut un nombre positif d'au plus 3.4e38", value);
    }
    if (parsed != std::errc() || !(factor > 0.0)) {
        return FilledRefusal("Exagération invalide : {} ; il faut un nombre positif", value);
    }
    settings.terrain.exaggeration = factor;
    return std::nullopt;
}

std::optional<std::string> ReadMapScale(std::string_view value, ConvertSettings& settings) {
    double scale = 0.0;
    if (ParseWholeNumber(value, scale) != std::errc() || !(scale > 0.0) || !std::isfinite(scale)) {
        return FilledRefusal(
            "Échelle refusée : {} ; il faut le N de 1:N, un nombre au-dessus de 0 (100000 pour "
            "1:100 000)",
            value);
    }
    settings.mapScale = scale;
    return std::nullopt;
}

std::optional<std::string> ReadUp(std::string_view value, ConvertSettings& settings) {
    if (value != "y" && value != "z")
        return FilledRefusal("Axe refusé : {} ; il faut y ou z", value);
    settings.terrain.upZ = value == "z";
    return std::nullopt;
}

std::optional<std::string> ReadOutputDirectory(std::string_view value, ConvertSettings& settings) {
    if (value.empty())
        return FilledRefusal("Dossier de sortie refusé : {} ; il faut le nom d'un dossier", value);
    settings.outputDirectory = value;
    return std::nullopt;
}

std::optional<std::string> ReadThreads(std::string_view value, ConvertSettings& settings) {
    std::int32_t threads = 0;
    if (ParseWholeNumber(value, threads) != std::errc() || threads < 1 || threads > kMaxThreads) {
        return FilledRefusal(
            "Nombre de fils refusé : {} ; il faut un entier de 1 à " + std::to_string(kMaxThreads),
            value);
    }
    settings.threads = threads;
    return std::nullopt;
}

// The format's option, kept apart from the others: its names come from the
// table of formats.
const ConvertOption kFormatOption = {"--format", nullptr, "FORMAT", nullptr, CommandAction::Convert,
                                     ReadFormat, nullptr};

// After the terrain's settings.
const ConvertOption kOwnOptions[] = {
    {"--scale", nullptr, "N",
     "un modèle géoréférencé à l'échelle 1:N : son grand côté\n"
     "mesure en mm celui du terrain divisé par N ; implique\n"
     "--keep-aspect et exclut --size",
     CommandAction::Convert, ReadMapScale, nullptr},
    {"--true-scale", nullptr, nullptr,
     "hauteur maximale selon le relief réel d'un modèle\n"
     "géoréférencé (altitudes en mètres), à l'échelle du\n"
     "terrain (--size ou --scale) ; implique --keep-aspect et\n"
     "exclut --height",
     CommandAction::Convert, ReadTrueScale, nullptr},
    {"--exaggeration", nullptr, "F",
     "multiplie le relief par F (par défaut 1), celui de\n"
     "--true-scale aussi",
     CommandAction::Convert, ReadExaggeration, nullptr},
    {"--up", nullptr, "AXE",
     "l'axe vers le haut des fichiers PLY et Wavefront : y\n"
     "(par défaut) ou z, pour les logiciels qui l'attendent\n"
     "(x, y, z devient x, -z, y) ; STL et 3MF ont déjà Z vers\n"
     "le haut ; an8, videoscape et glb refusent z",
     CommandAction::Convert, ReadUp, nullptr},
    {"--output-dir", nullptr, "REP",
     "convertit chaque IMAGE en REP/NOM.EXT (NOM : son nom\n"
     "sans extension), plusieurs à la fois ; demande --format",
     CommandAction::Convert, ReadOutputDirectory, nullptr},
    {"--threads", nullptr, "N",
     "au plus N fils de calcul (par défaut un par cœur) ;\n"
     "le fichier est le même quel que soit N",
     CommandAction::Convert, ReadThreads, nullptr},
    {"--help", "-h", nullptr, "affiche cette aide", CommandAction::ShowHelp, nullptr, nullptr},
    {"--version", nullptr, nullptr, "affiche la version", CommandAction::ShowVersion, nullptr,
     nullptr},
};

std::vector<ConvertOption> MakeOptions() {
    std::vector<ConvertOption> options{kFormatOption};
    for (const SettingRow& row : SettingRows()) {
        if (row.option == nullptr) continue;
        options.push_back(
            {row.option, nullptr, row.valueName, row.usage, CommandAction::Convert, nullptr, &row});
    }
    options.insert(options.end(), std::begin(kOwnOptions), std::end(kOwnOptions));
    return options;
}

}  // namespace

std::span<const ConvertOption> ConvertOptions() {
    static const std::vector<ConvertOption> options = MakeOptions();
    return options;
}

const ConvertOption* ConvertOptionNamed(std::string_view name) {
    for (const ConvertOption& option : ConvertOptions())
        if (name == option.name || (option.alias != nullptr && name == option.alias))
            return &option;
    return nullptr;
}

std::optional<std::string> ReadConvertOption(const ConvertOption& option, std::string_view value,
                                             ConvertSettings& settings) {
    if (option.setting != nullptr) return ReadOptionValue(*option.setting, value, settings.terrain);
    return option.read ? option.read(value, settings) : std::nullopt;
}
