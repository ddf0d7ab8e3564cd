#include "cli/convert_arguments.h"

#include "cli/format_usage.h"
#include "export/output_file.h"
#include "terrain/printable_text.h"

#include <optional>
#include <string_view>

namespace {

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

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// The colours against the format and the other options, the format known.
std::optional<std::string> ColourRefusal(const GivenValues& given,
                                         const ConvertSettings& settings) {
    const ColourMode mode = settings.colour;
    // A 3MF's bands take their colours from the ramp.
    const bool colouredBands = !settings.bands.empty() && settings.format == ExportFormat::ThreeMf;
    if (Given(given, "--ramp") && mode != ColourMode::Height && mode != ColourMode::HeightShade &&
        !colouredBands) {
        return std::string(
            "--ramp ne va qu'avec --colour height ou height+shade, ou --bands en 3mf : la "
            "palette colore les hauteurs");
    }
    // Wavefront takes even the picture as a texture, once asked.
    const bool wavefront = settings.format == ExportFormat::Wavefront && settings.colourGiven;
    if (mode == ColourMode::Picture && !wavefront) return std::nullopt;
    if (settings.format != ExportFormat::Ply && settings.format != ExportFormat::Gltf &&
        settings.format != ExportFormat::ThreeMf && !wavefront) {
        return std::string("--colour ne va qu'avec ply, glb, 3mf et wavefront : le format ") +
               FormatInfo(settings.format).name + " ne porte pas de couleurs";
    }
    if (!settings.bands.empty()) {
        return std::string(
            "--colour et --bands s'excluent : chaque bande prend une couleur de la palette "
            "(--ramp)");
    }
    if (wavefront && IsStandardOutput(settings.outputPath)) {
        return std::string(
            "--colour en wavefront écrit un .mtl et un .png à côté du .obj : pas de sortie "
            "standard");
    }
    if (wavefront &&
        HasControlCharacter(settings.outputPath.substr(settings.outputPath.rfind('/') + 1))) {
        return std::string(
            "--colour en wavefront : le nom de SORTIE, que le .obj cite pour ses couleurs, "
            "contient un caractère de contrôle");
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return std::string(
            "--colour et --tiles s'excluent : les morceaux ne portent pas de "
            "couleurs");
    }
    return std::nullopt;
}

// The drape against the format and the other options, the format known.
std::optional<std::string> DrapeRefusal(const ConvertSettings& settings) {
    if (settings.drape.empty()) return std::nullopt;
    if (settings.colour != ColourMode::Picture) {
        return std::string(
            "--drape et --colour height, shade ou height+shade s'excluent : l'un ou l'autre "
            "colore le terrain");
    }
    if (settings.format != ExportFormat::Ply && settings.format != ExportFormat::Gltf &&
        settings.format != ExportFormat::Wavefront && settings.format != ExportFormat::ThreeMf) {
        return std::string("--drape ne va qu'avec ply, glb, 3mf et wavefront : le format ") +
               FormatInfo(settings.format).name + " ne porte pas de couleurs";
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return std::string(
            "--drape et --tiles s'excluent : les morceaux ne portent pas de couleurs");
    }
    if (settings.format == ExportFormat::Wavefront && IsStandardOutput(settings.outputPath)) {
        return std::string(
            "--drape en wavefront écrit un .mtl et un .png à côté du .obj : pas de sortie "
            "standard");
    }
    if (settings.format == ExportFormat::Wavefront &&
        HasControlCharacter(settings.outputPath.substr(settings.outputPath.rfind('/') + 1))) {
        return std::string(
            "--drape en wavefront : le nom de SORTIE, que le .obj cite pour ses couleurs, "
            "contient un caractère de contrôle");
    }
    return std::nullopt;
}

// What the options say together, once all are read.
std::optional<std::string> CrossRefusal(const GivenValues& given, ConvertSettings& settings) {
    if (settings.trueScale && Given(given, "--height")) {
        return "--true-scale et --height s'excluent : la hauteur vient du relief réel";
    }
    if (Given(given, "--scale") && Given(given, "--size")) {
        return "--scale et --size s'excluent : la taille vient de l'échelle";
    }
    if (Given(given, "--crop") && Given(given, "--bbox")) {
        return "--crop et --bbox s'excluent : l'un ou l'autre choisit la partie gardée";
    }
    // The true scale's height is only known once the model is read.
    if (!settings.trueScale &&
        !HeightAccepted(settings.terrain.maxHeight * settings.terrain.exaggeration)) {
        return "Exagération hors limites : la hauteur fois l'exagération dépasse 3.4e38";
    }
    const auto options = ConvertOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].setting == nullptr) continue;
        if (auto refusal =
                SettledRefusal(*options[i].setting, given[i].value_or(""), settings.terrain))
            return refusal;
    }
    // Metres are only read against a model's real heights.
    if (const auto cut = Given(given, "--cut-below");
        cut && !settings.trueScale && !LevelAccepted(settings.terrain.cutBelow)) {
        return FilledRefusal(SettingRowOf(Setting::CutBelow).optionRefused, *cut);
    }
    // Metres are only read against a model's real heights.
    if (const auto bands = Given(given, "--bands"); bands && !settings.trueScale) {
        for (const double level : settings.bands)
            if (!LevelAccepted(level))
                return FilledRefusal(
                    "Bandes hors limites pour --bands : {} ; sans --true-scale, les niveaux vont "
                    "de 0 à 1",
                    *bands);
    }
    // The real relief and a map scale have the ground's proportions.
    if (settings.trueScale || settings.mapScale > 0.0) settings.terrain.keepAspect = 1;
    return std::nullopt;
}

// Reads the option at arguments[i] and its value, the next argument unless
// given after '='; i then stands on the last argument read. --help and
// --version set line's action. Returns the refusal, or nothing.
std::optional<std::string> ReadOption(const std::vector<std::string>& arguments, std::size_t& i,
                                      CommandLine& line, GivenValues& given) {
    const std::string_view argument = arguments[i];
    std::string_view name = argument;
    std::optional<std::string_view> value;
    if (std::size_t equals = argument.find('='); equals != std::string_view::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
    }
    const ConvertOption* option = ConvertOptionNamed(name);
    // --help and --version take no value, not even an empty one.
    if (!option || (option->action != CommandAction::Convert && value)) {
        return "Option inconnue : " + Quoted(name);
    }
    if (option->action != CommandAction::Convert) {
        line.action = option->action;
        return std::nullopt;
    }
    if (option->valueName == nullptr && value) {
        return "L'option " + Quoted(name) + " ne prend pas de valeur";
    }
    if (option->valueName != nullptr && !value) {
        if (i + 1 == arguments.size()) return "L'option " + Quoted(name) + " attend une valeur";
        value = arguments[++i];
    }
    given[option - ConvertOptions().data()] = value.value_or("");
    line.options.push_back(value ? std::string(name) + "=" + std::string(*value)
                                 : std::string(name));
    return ReadConvertOption(*option, value.value_or(""), line.settings);
}

// With --output-dir, every path is a picture, and the format must be given:
// there is no output's name to tell it.
std::optional<std::string> ReadPictures(const std::vector<std::string_view>& paths,
                                        const GivenValues& given, ConvertSettings& settings) {
    if (paths.empty()) {
        return "Il manque les images à convertir dans " + Quoted(settings.outputDirectory);
    }
    if (!Given(given, "--format")) {
        return "Il manque --format : avec --output-dir, donnez le format (" +
               FormatList(false, "ou") + ")";
    }
    settings.picturePaths.assign(paths.begin(), paths.end());
    return std::nullopt;
}

// The two paths, and the format from the output's extension unless given.
std::optional<std::string> ReadPaths(const std::vector<std::string_view>& paths,
                                     const GivenValues& given, ConvertSettings& settings) {
    if (!settings.outputDirectory.empty()) return ReadPictures(paths, given, settings);
    if (paths.size() < 2) {
        return paths.empty() ? "Il manque l'image et le fichier à écrire"
                             : "Il manque le fichier à écrire";
    }
    if (paths.size() > 2) return "Argument en trop : " + Quoted(paths[2]);
    settings.picturePath = paths[0];
    settings.outputPath = paths[1];
    if (Given(given, "--format")) return std::nullopt;
    const std::optional<ExportFormat> format = FormatOfExtension(settings.outputPath);
    if (!format) {
        return "Format inconnu pour " + Quoted(settings.outputPath) + " ; donnez --format (" +
               FormatList(false, "ou") + ") ou un nom en " + FormatList(true, "ou");
    }
    settings.format = *format;
    return std::nullopt;
}

// Z up is a turn of the terrain for the formats whose readers assume it; a
// format with an axis of its own keeps it.
bool TakesZUp(ExportFormat format) {
    return format == ExportFormat::Wavefront || format == ExportFormat::Ply ||
           format == ExportFormat::Stl || format == ExportFormat::ThreeMf;
}

std::optional<std::string> AxisRefusal(const ConvertSettings& settings) {
    if (!settings.terrain.upZ || TakesZUp(settings.format)) return std::nullopt;
    return std::string("--up z ne va qu'avec wavefront, ply, stl et 3mf : le format ") +
           FormatInfo(settings.format).name + " garde Y vers le haut";
}

// Bands are STL files, one a band, or the parts of one 3MF object.
std::optional<std::string> BandsRefusal(const ConvertSettings& settings) {
    if (settings.bands.empty()) return std::nullopt;
    if (settings.format != ExportFormat::Stl && settings.format != ExportFormat::ThreeMf) {
        return std::string("--bands ne va qu'avec stl et 3mf : le format ") +
               FormatInfo(settings.format).name + " n'écrit pas de bandes";
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return "--bands et --tiles s'excluent : l'un ou l'autre découpe le solide";
    }
    if (settings.format == ExportFormat::Stl && IsStandardOutput(settings.outputPath)) {
        return "--bands écrit un fichier par bande : pas de sortie standard";
    }
    return std::nullopt;
}

}  // namespace

CommandLine ParseConvertArguments(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<std::string_view> paths;
    GivenValues given(ConvertOptions().size());
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (auto refusal = ReadOption(arguments, i, line, given)) {
            return Refused(*refusal);
        } else if (line.action != CommandAction::UsageError) {
            return line;
        }
    }
    if (auto refusal = CrossRefusal(given, line.settings)) return Refused(*refusal);
    if (auto refusal = ReadPaths(paths, given, line.settings)) return Refused(*refusal);
    if (auto refusal = AxisRefusal(line.settings)) return Refused(*refusal);
    if (auto refusal = BandsRefusal(line.settings)) return Refused(*refusal);
    if (auto refusal = ColourRefusal(given, line.settings)) return Refused(*refusal);
    if (auto refusal = DrapeRefusal(line.settings)) return Refused(*refusal);
    line.action = CommandAction::Convert;
    return line;
}

const char* ConvertUsageText() {
    static const std::string text = [] {
        std::string usage =
            "Utilisation : kelvarion-convert IMAGE SORTIE [options]\n"
            "         ou : kelvarion-convert IMAGE... --output-dir REP [options]\n"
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
            // --format's lines come from the table of formats.
            usage +=
                option.usage != nullptr ? UsageLines(names, option.usage) : FormatUsageLines(names);
        }
        return usage +
               "\n"
               "Comme dans Kelvarion, SORTIE reçoit l'extension du format (.an8, .obj...)\n"
               "si son nom ne finit pas déjà par elle, en majuscules ou en minuscules\n"
               "(terrain.STL reste tel quel) ; le nom du fichier écrit est affiché à la\n"
               "fin, puis sur la sortie d'erreur la taille du modèle en millimètres\n"
               "(« Modèle : 120 × 90 × 18,4 mm, socle compris ; échelle 1:250 000 »). Un\n"
               "fichier existant n'est remplacé qu'une fois le nouveau écrit en entier.\n"
               "\n"
               "Avec --output-dir, chaque IMAGE devient REP/NOM.EXT, avec les mêmes\n"
               "réglages, plusieurs à la fois ; chaque fichier écrit est affiché, chaque\n"
               "échec nomme son image sans arrêter les autres, et un bilan suit. Le code\n"
               "de sortie est alors 1 si l'une a échoué.\n"
               "\n"
               "Couleurs : --colour height colore chaque point selon sa hauteur réelle\n"
               "(celle du modèle en mètres, ou le gris de 0 à 255 d'une image, avant\n"
               "--invert, --smooth et --water) par la palette de --ramp ; shade est\n"
               "l'ombrage de Horn, le soleil à l'azimut 315° et à 45° de hauteur, aux\n"
               "valeurs de gdaldem hillshade -compute_edges sur le même fichier ;\n"
               "height+shade multiplie les deux. Un fichier de --ramp est un fichier de\n"
               "couleurs de gdaldem color-relief : une ligne par palier, une hauteur (ou\n"
               "NN% de l'étendue, ou nv pour les trous) puis R G B et un alpha facultatif,\n"
               "de 0 à 255, séparés par des espaces, des tabulations, des virgules ou des\n"
               "deux-points ; entre deux paliers les couleurs sont interpolées, et les\n"
               "lignes vides ou qui commencent par # sont ignorées. --drape FICHIER pose\n"
               "une autre image (de toute taille, d'un format lu) sur le terrain à la\n"
               "place de l'image source ; sur un modèle géoréférencé, une image\n"
               "géoréférencée est placée selon ses coordonnées. --bands coupe le solide\n"
               "en bandes empilées, chacune un solide fermé, pour imprimer le terrain en\n"
               "plusieurs couleurs, une par bande.\n"
               "\n"
               "Code de sortie : 0 réussite, 1 échec (image illisible, mémoire, écriture),\n"
               "2 ligne de commande refusée.\n";
    }();
    return text.c_str();
}
