#include "cli/convert_arguments.h"

#include <optional>
#include <string_view>

namespace {

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

CommandLine Refused(std::string error) {
    CommandLine line;
    line.action = CommandAction::UsageError;
    line.error = std::move(error);
    return line;
}

// The last value given to each option, by its place in ConvertOptions().
using GivenValues = std::vector<std::optional<std::string_view>>;

std::optional<std::string_view> Given(const GivenValues& given, std::string_view name) {
    return given[ConvertOptionNamed(name) - ConvertOptions().data()];
}

// What the options say together, once all are read.
std::optional<std::string> CrossRefusal(const GivenValues& given, ConvertSettings& settings) {
    if (settings.trueScale && Given(given, "--height")) {
        return "--true-scale et --height s'excluent : la hauteur vient du relief réel";
    }
    if (Given(given, "--exaggeration") && !settings.trueScale) {
        return "--exaggeration ne va qu'avec --true-scale";
    }
    const auto options = ConvertOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].setting == nullptr) continue;
        if (auto refusal =
                SettledRefusal(*options[i].setting, given[i].value_or(""), settings.terrain))
            return refusal;
    }
    // The real relief has the ground's proportions.
    if (settings.trueScale) settings.terrain.keepAspect = 1;
    return std::nullopt;
}

}  // namespace

CommandLine ParseConvertArguments(const std::vector<std::string>& arguments) {
    CommandLine line;
    ConvertSettings& settings = line.settings;
    std::vector<std::string_view> paths;
    GivenValues given(ConvertOptions().size());
    bool optionsEnded = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            paths.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const ConvertOption* option = ConvertOptionNamed(name);
        // --help and --version take no value, not even an empty one.
        if (!option || (option->action != CommandAction::Convert && value)) {
            return Refused("Option inconnue : " + Quoted(name));
        }
        if (option->action != CommandAction::Convert) {
            line.action = option->action;
            return line;
        }
        if (option->valueName == nullptr && value) {
            return Refused("L'option " + Quoted(name) + " ne prend pas de valeur");
        }
        if (option->valueName != nullptr && !value) {
            if (i + 1 == arguments.size()) {
                return Refused("L'option " + Quoted(name) + " attend une valeur");
            }
            value = arguments[++i];
        }
        if (auto refusal = ReadConvertOption(*option, value.value_or(""), settings)) {
            return Refused(*refusal);
        }
        given[option - ConvertOptions().data()] = value.value_or("");
    }
    if (auto refusal = CrossRefusal(given, settings)) return Refused(*refusal);

    if (paths.size() < 2) {
        return Refused(paths.empty() ? "Il manque l'image et le fichier à écrire"
                                     : "Il manque le fichier à écrire");
    }
    if (paths.size() > 2) return Refused("Argument en trop : " + Quoted(paths[2]));
    settings.picturePath = paths[0];
    settings.outputPath = paths[1];

    if (!Given(given, "--format")) {
        const std::optional<ExportFormat> format = FormatOfExtension(settings.outputPath);
        if (!format) {
            return Refused("Format inconnu pour " + Quoted(settings.outputPath) +
                           " ; donnez --format (an8, videoscape, wavefront, stl, 3mf, glb ou ply) "
                           "ou un nom en .an8, .obj, .stl, .3mf, .glb ou .ply");
        }
        settings.format = *format;
    }
    line.action = CommandAction::Convert;
    return line;
}

const char* ConvertUsageText() {
    static const std::string text = [] {
        std::string usage =
            "Utilisation : kelvarion-convert IMAGE SORTIE [options]\n"
            "\n"
            "Transforme une image (BMP, JPEG, GIF, WMF, PNG, TIFF...) ou un modèle de\n"
            "terrain (GeoTIFF, SRTM .hgt, ESRI .asc...) en terrain 3D et l'écrit dans\n"
            "SORTIE, octet pour octet comme l'exportation de Kelvarion avec les mêmes\n"
            "réglages.\n"
            "\n"
            "Options :\n";
        for (const ConvertOption& option : ConvertOptions()) {
            std::string names = option.alias ? std::string(option.alias) + ", " : std::string();
            names += option.name;
            if (option.valueName) names += std::string(" ") + option.valueName;
            usage += UsageLines(names, option.usage);
        }
        return usage +
               "\n"
               "Comme dans Kelvarion, SORTIE reçoit l'extension du format (.an8, .obj...)\n"
               "si ses caractères ne la contiennent pas déjà dans l'ordre ; le nom du\n"
               "fichier écrit est affiché à la fin. Un fichier existant n'est remplacé\n"
               "qu'une fois le nouveau écrit en entier.\n"
               "\n"
               "Code de sortie : 0 réussite, 1 échec (image illisible, mémoire, écriture),\n"
               "2 ligne de commande refusée.\n";
    }();
    return text.c_str();
}
