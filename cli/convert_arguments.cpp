#include "cli/convert_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "terrain/terrain_document.h"
#include "terrain/whole_number.h"

namespace {

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

template <typename Number>
std::errc ParseWhole(std::string_view text, Number& value) {
    return ParseWholeNumber(text, value);
}

// A number too small for a double (1e-400) is its nearest double, 0, as
// strtod would give; only a number too large stays out of range.
std::errc ParseWhole(std::string_view text, double& value) {
    std::errc error = ParseWhole<double>(text, value);
    long double wide = 0;
    if (error == std::errc::result_out_of_range && ParseWhole(text, wide) == std::errc() &&
        std::fabs(wide) < 1) {
        value = static_cast<double>(wide);
        error = std::errc();
    }
    return error;
}

std::string DivisionsRefusal(std::string_view text, bool simplified) {
    return "Divisions refusées : " + Quoted(text) + " ; chaque axe va de 0 à " +
           std::to_string(kMaxDivisions) +
           (simplified ? ", ou jusqu'à " + std::to_string(kMaxSimplifiedDivisions) +
                             " avec --simplify ou --triangles"
                       : std::string());
}

std::optional<std::string> ParseHeight(std::string_view text, double& height) {
    std::errc error = ParseWhole(text, height);
    if (error == std::errc::invalid_argument) {
        return "Hauteur invalide : " + Quoted(text) + " n'est pas un nombre";
    }
    if (error != std::errc() || !HeightAccepted(height)) {
        return "Hauteur refusée : " + Quoted(text) +
               " ; il faut un nombre fini, de -3.4e38 à 3.4e38, pour que les hauteurs "
               "tiennent dans un flottant de 32 bits";
    }
    return std::nullopt;
}

// Counts up to a simplified grid's are let through here; a dense grid's
// bound is checked once every option is read.
std::optional<std::string> ParseDivisions(std::string_view text, std::int32_t& x, std::int32_t& z,
                                          std::int32_t& full) {
    full = text == "full" ? 1 : 0;
    if (full != 0) return std::nullopt;
    std::size_t cross = text.find('x');
    std::string_view xText = text.substr(0, cross);
    std::string_view zText = cross == std::string_view::npos ? xText : text.substr(cross + 1);
    std::errc xError = ParseWhole(xText, x);
    std::errc zError = ParseWhole(zText, z);
    if (xError == std::errc::invalid_argument || zError == std::errc::invalid_argument) {
        return "Divisions invalides : " + Quoted(text) +
               " ; il faut X ou XxZ, par exemple 40 ou 40x20";
    }
    if (xError != std::errc() || zError != std::errc() || !DivisionsAccepted(x, true) ||
        !DivisionsAccepted(z, true)) {
        return DivisionsRefusal(text, true);
    }
    return std::nullopt;
}

std::optional<std::string> ParseError(std::string_view text, double& maxError) {
    std::errc error = ParseWhole(text, maxError);
    if (error != std::errc() || !ErrorAccepted(maxError)) {
        return "Erreur refusée : " + Quoted(text) +
               " ; il faut une fraction de la hauteur, de 0 à 1 (0.005 pour 0,5 %)";
    }
    return std::nullopt;
}

std::optional<std::string> ParseTriangles(std::string_view text, std::int64_t& triangles) {
    std::errc error = ParseWhole(text, triangles);
    if (error != std::errc() || triangles < 2) {
        return "Nombre de triangles refusé : " + Quoted(text) +
               " ; il faut un entier d'au moins 2, les deux triangles du carré";
    }
    return std::nullopt;
}

std::optional<std::string> ParseBase(std::string_view text, double& base) {
    std::errc error = ParseWhole(text, base);
    if (error != std::errc() || !BaseAccepted(base)) {
        return "Socle refusé : " + Quoted(text) + " ; il faut un nombre de 0 à " +
               std::to_string(static_cast<int>(kMaxBase));
    }
    return std::nullopt;
}

std::optional<std::string> ParseExaggeration(std::string_view text, double& factor) {
    std::errc error = ParseWhole(text, factor);
    if (error != std::errc() || !(factor > 0.0) || !HeightAccepted(factor)) {
        return "Exagération invalide : " + Quoted(text) + " ; il faut un nombre positif";
    }
    return std::nullopt;
}

// More threads than this would only wait for each other.
constexpr std::int32_t kMaxThreads = 1024;

std::optional<std::string> ParseThreads(std::string_view text, std::int32_t& threads) {
    if (ParseWhole(text, threads) != std::errc() || threads < 1 || threads > kMaxThreads) {
        return "Nombre de fils refusé : " + Quoted(text) + " ; il faut un entier de 1 à " +
               std::to_string(kMaxThreads);
    }
    return std::nullopt;
}

// The formats' names, or the extensions that name one, each once: "a, b ou
// c" with conjunction before the last.
std::string FormatList(bool extensions, const char* conjunction) {
    std::vector<std::string> items;
    for (const ExportFormatInfo& info : ExportFormats()) {
        if (extensions && !info.byExtension) continue;
        const std::string item = extensions ? info.extension : info.name;
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += i + 1 == items.size() ? std::string(" ") + conjunction + " " : ", ";
        list += items[i];
    }
    return list;
}

CommandLine Refused(std::string error) {
    CommandLine line;
    line.action = CommandAction::UsageError;
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine ParseConvertArguments(const std::vector<std::string>& arguments) {
    CommandLine line;
    ConvertSettings& settings = line.settings;
    std::vector<std::string_view> paths;
    std::optional<ExportFormat> format;
    bool heightGiven = false;
    bool exaggerationGiven = false;
    bool optionsEnded = false;
    std::string_view divisionsText;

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
        if (argument == "-h" || argument == "--help") {
            line.action = CommandAction::ShowHelp;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandAction::ShowVersion;
            return line;
        }

        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        bool takesValue = name == "--format" || name == "--height" || name == "--divisions" ||
                          name == "--exaggeration" || name == "--base" || name == "--simplify" ||
                          name == "--triangles" || name == "--threads";
        bool isFlag = name == "--quads" || name == "--keep-aspect" || name == "--true-scale";
        if (!takesValue && !isFlag) {
            return Refused("Option inconnue : " + Quoted(name));
        }
        if (!takesValue) {
            if (value) return Refused("L'option " + Quoted(name) + " ne prend pas de valeur");
            if (name == "--quads") settings.quadMode = 1;
            if (name == "--keep-aspect") settings.keepAspect = 1;
            if (name == "--true-scale") settings.trueScale = true;
            continue;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                return Refused("L'option " + Quoted(name) + " attend une valeur");
            }
            value = arguments[++i];
        }

        if (name == "--format") {
            format = FormatNamed(*value);
            if (!format) {
                return Refused("Format inconnu : " + Quoted(*value) + " ; les formats sont " +
                               FormatList(false, "et"));
            }
        } else if (name == "--height") {
            if (auto error = ParseHeight(*value, settings.maxHeight)) return Refused(*error);
            heightGiven = true;
        } else if (name == "--threads") {
            if (auto error = ParseThreads(*value, settings.threads)) return Refused(*error);
        } else if (name == "--base") {
            if (auto error = ParseBase(*value, settings.base)) return Refused(*error);
        } else if (name == "--exaggeration") {
            if (auto error = ParseExaggeration(*value, settings.exaggeration)) {
                return Refused(*error);
            }
            exaggerationGiven = true;
        } else if (name == "--simplify") {
            if (auto error = ParseError(*value, settings.maxError)) return Refused(*error);
        } else if (name == "--triangles") {
            if (auto error = ParseTriangles(*value, settings.maxTriangles)) return Refused(*error);
        } else if (auto error = ParseDivisions(*value, settings.divisionsX, settings.divisionsZ,
                                               settings.fullResolution)) {
            return Refused(*error);
        } else {
            divisionsText = *value;
        }
    }

    if (settings.trueScale && heightGiven) {
        return Refused("--true-scale et --height s'excluent : la hauteur vient du relief réel");
    }
    if (exaggerationGiven && !settings.trueScale) {
        return Refused("--exaggeration ne va qu'avec --true-scale");
    }
    const bool simplified = settings.maxError > 0.0 || settings.maxTriangles > 0;
    if (!simplified && settings.fullResolution == 0 &&
        (!DivisionsAccepted(settings.divisionsX) || !DivisionsAccepted(settings.divisionsZ))) {
        return Refused(DivisionsRefusal(divisionsText, false));
    }
    // The real relief has the ground's proportions.
    if (settings.trueScale) settings.keepAspect = 1;

    if (paths.size() < 2) {
        return Refused(paths.empty() ? "Il manque l'image et le fichier à écrire"
                                     : "Il manque le fichier à écrire");
    }
    if (paths.size() > 2) return Refused("Argument en trop : " + Quoted(paths[2]));
    settings.picturePath = paths[0];
    settings.outputPath = paths[1];

    if (!format) format = FormatOfExtension(settings.outputPath);
    if (!format) {
        return Refused("Format inconnu pour " + Quoted(settings.outputPath) +
                       " ; donnez --format (" + FormatList(false, "ou") + ") ou un nom en " +
                       FormatList(true, "ou"));
    }
    settings.format = *format;
    line.action = CommandAction::Convert;
    return line;
}

namespace {

// The usage up to the options' list, then from --height on; --format's lines
// come from the table of formats.
const char* UsageStart() {
    return "Utilisation : kelvarion-convert IMAGE SORTIE [options]\n"
           "\n"
           "Transforme une image (BMP, JPEG, GIF, WMF, PNG, TIFF...) ou un modèle de\n"
           "terrain (GeoTIFF, SRTM .hgt, ESRI .asc...) en terrain 3D et l'écrit dans\n"
           "SORTIE, octet pour octet comme l'exportation de Kelvarion avec les mêmes\n"
           "réglages.\n"
           "\n"
           "Options :\n";
}

const char* UsageEnd() {
    return "  --height H         hauteur maximale, celle d'un point blanc (par défaut 10) ;\n"
           "                     tout nombre fini de -3.4e38 à 3.4e38, négatif compris\n"
           "  --divisions X[xZ]  nombre de cases en X et en Z, de 0 à 4096 chacun\n"
           "                     (par défaut 10x10) ; « 40 » vaut 40x40 ; « full » :\n"
           "                     une case par pixel (pleine résolution)\n"
           "  --simplify E       simplifie le maillage : chaque point de la grille reste\n"
           "                     à moins de E fois la hauteur de la surface (0.005 :\n"
           "                     0,5 %) ; la grille peut alors aller jusqu'à 16384\n"
           "  --triangles N      simplifie en N triangles au plus, avec la plus petite\n"
           "                     erreur trouvée ; avec --simplify, la première limite\n"
           "                     atteinte arrête\n"
           "  --quads            des rectangles au lieu des triangles (pas pour un\n"
           "                     maillage simplifié, toujours en triangles)\n"
           "  --base T           épaisseur du socle des solides sous le point le plus\n"
           "                     bas, de 0 à 1000 (par défaut 2)\n"
           "  --keep-aspect      garde les proportions de l'image (ou du terrain d'un\n"
           "                     modèle géoréférencé) : le grand côté va de -50 à 50\n"
           "  --true-scale       hauteur maximale selon le relief réel d'un modèle\n"
           "                     géoréférencé (altitudes en mètres) ; implique\n"
           "                     --keep-aspect et exclut --height\n"
           "  --exaggeration F   multiplie par F la hauteur de --true-scale\n"
           "  --threads N        au plus N fils de calcul (par défaut un par cœur) ;\n"
           "                     le fichier est le même quel que soit N\n"
           "  -h, --help         affiche cette aide\n"
           "  --version          affiche la version\n"
           "\n"
           "Comme dans Kelvarion, SORTIE reçoit l'extension du format (.an8, .obj...)\n"
           "si ses caractères ne la contiennent pas déjà dans l'ordre ; le nom du\n"
           "fichier écrit est affiché à la fin. Un fichier existant n'est remplacé\n"
           "qu'une fois le nouveau écrit en entier.\n"
           "\n"
           "Code de sortie : 0 réussite, 1 échec (image illisible, mémoire, écriture),\n"
           "2 ligne de commande refusée.\n";
}

// What --format takes: the formats in the table's order, ", " between them
// but " ou " after a bare name, which shares the next one's words, and
// before the last; then the extensions that name a format, that of several
// formats with the name of the one it names.
std::string FormatUsage() {
    const std::span<const ExportFormatInfo> formats = ExportFormats();
    std::string text;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            const bool shared = std::string_view(formats[i - 1].usage) == formats[i - 1].name;
            text += shared || i + 1 == formats.size() ? " ou " : ", ";
        }
        text += formats[i].usage;
    }
    text += " ; sans cette option, le format vient de l'extension de SORTIE : ";
    std::vector<std::string> extensions;
    for (const ExportFormatInfo& info : formats) {
        if (!info.byExtension) continue;
        std::string item = info.extension;
        if (std::count_if(formats.begin(), formats.end(), [&](const ExportFormatInfo& other) {
                return std::string_view(other.extension) == info.extension;
            }) > 1) {
            const std::string_view title = info.helpLine;
            item += " (" + std::string(title.substr(0, title.find(" ("))) + ")";
        }
        extensions.push_back(item);
    }
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) text += i + 1 == extensions.size() ? " ou " : ", ";
        text += extensions[i];
    }
    return text;
}

// text's words in lines of at most 74 characters, the first after the
// option's name, the others under it.
std::string OptionLines(const std::string& option, const std::string& text) {
    const std::string indent(21, ' ');
    const auto width = [](const std::string& line) {
        // Characters, not bytes: a UTF-8 character's bytes after its first
        // are 10xxxxxx.
        return std::count_if(line.begin(), line.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    std::string lines;
    std::string line = "  " + option + std::string(indent.size() - 2 - option.size(), ' ');
    bool empty = true;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!empty && width(line) + 1 + width(word) > 74) {
            lines += line + "\n";
            line = indent;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
        start = end + 1;
    }
    return lines + line + "\n";
}

}  // namespace

const char* ConvertUsageText() {
    static const std::string text =
        UsageStart() + OptionLines("--format FORMAT", FormatUsage()) + UsageEnd();
    return text.c_str();
}
