#include "cli/convert_arguments.h"

#include "cli/format_usage.h"
#include "export/output_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

#include <algorithm>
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
            _("--ramp ne va qu'avec --colour height ou height+shade, ou --bands en "
              "3mf : la palette colore les hauteurs"));
    }
    // Wavefront takes even the picture as a texture, once asked.
    const bool wavefront = settings.format == ExportFormat::Wavefront && settings.colourGiven;
    if (mode == ColourMode::Picture && !wavefront) return std::nullopt;
    if (settings.format != ExportFormat::Ply && settings.format != ExportFormat::Gltf &&
        settings.format != ExportFormat::ThreeMf && !wavefront) {
        // TRANSLATORS: {} is the name of a format, as --format takes it.
        return Filled(_("--colour ne va qu'avec ply, glb, 3mf et wavefront : le format {} ne porte "
                        "pas de couleurs"),
                      {FormatInfo(settings.format).name});
    }
    if (!settings.bands.empty()) {
        return std::string(
            _("--colour et --bands s'excluent : chaque bande prend une couleur de la "
              "palette (--ramp)"));
    }
    if (wavefront && IsStandardOutput(settings.outputPath)) {
        return std::string(
            _("--colour en wavefront écrit un .mtl et un .png à côté du .obj : pas de "
              "sortie standard"));
    }
    if (wavefront &&
        HasControlCharacter(settings.outputPath.substr(settings.outputPath.rfind('/') + 1))) {
        return std::string(
            _("--colour en wavefront : le nom de SORTIE, que le .obj cite pour ses "
              "couleurs, contient un caractère de contrôle"));
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return std::string(
            _("--colour et --tiles s'excluent : les morceaux ne portent pas de couleurs"));
    }
    return std::nullopt;
}

// The drape against the format and the other options, the format known.
std::optional<std::string> DrapeRefusal(const ConvertSettings& settings) {
    if (settings.drape.empty()) return std::nullopt;
    if (settings.colour != ColourMode::Picture) {
        return std::string(
            _("--drape et --colour height, shade ou height+shade s'excluent : l'un ou "
              "l'autre colore le terrain"));
    }
    if (settings.format != ExportFormat::Ply && settings.format != ExportFormat::Gltf &&
        settings.format != ExportFormat::Wavefront && settings.format != ExportFormat::ThreeMf) {
        // TRANSLATORS: {} is the name of a format, as --format takes it.
        return Filled(_("--drape ne va qu'avec ply, glb, 3mf et wavefront : le format {} ne porte "
                        "pas de couleurs"),
                      {FormatInfo(settings.format).name});
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return std::string(
            _("--drape et --tiles s'excluent : les morceaux ne portent pas de couleurs"));
    }
    if (settings.format == ExportFormat::Wavefront && IsStandardOutput(settings.outputPath)) {
        return std::string(
            _("--drape en wavefront écrit un .mtl et un .png à côté du .obj : pas de "
              "sortie standard"));
    }
    if (settings.format == ExportFormat::Wavefront &&
        HasControlCharacter(settings.outputPath.substr(settings.outputPath.rfind('/') + 1))) {
        return std::string(
            _("--drape en wavefront : le nom de SORTIE, que le .obj cite pour ses "
              "couleurs, contient un caractère de contrôle"));
    }
    return std::nullopt;
}

// What the options say together, once all are read.
std::optional<std::string> CrossRefusal(const GivenValues& given, ConvertSettings& settings) {
    if (settings.trueScale && Given(given, "--height")) {
        return _("--true-scale et --height s'excluent : la hauteur vient du relief réel");
    }
    if (Given(given, "--scale") && Given(given, "--size")) {
        return _("--scale et --size s'excluent : la taille vient de l'échelle");
    }
    if (Given(given, "--crop") && Given(given, "--bbox")) {
        return _("--crop et --bbox s'excluent : l'un ou l'autre choisit la partie gardée");
    }
    // The true scale's height is only known once the model is read.
    if (!settings.trueScale &&
        !HeightAccepted(settings.terrain.maxHeight * settings.terrain.exaggeration)) {
        return _("Exagération hors limites : la hauteur fois l'exagération dépasse 3.4e38");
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
        return FilledRefusal(_(SettingRowOf(Setting::CutBelow).optionRefused), *cut);
    }
    // Metres are only read against a model's real heights.
    if (const auto bands = Given(given, "--bands"); bands && !settings.trueScale) {
        for (const double level : settings.bands)
            if (!LevelAccepted(level))
                return FilledRefusal(_("Bandes hors limites pour --bands : {} ; sans --true-scale, "
                                       "les niveaux vont de 0 à 1"),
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
        return Filled(_("Option inconnue : {}"), {Quoted(name)});
    }
    if (option->action != CommandAction::Convert) {
        line.action = option->action;
        return std::nullopt;
    }
    if (option->valueName == nullptr && value) {
        return Filled(_("L'option {} ne prend pas de valeur"), {Quoted(name)});
    }
    if (option->valueName != nullptr && !value) {
        if (i + 1 == arguments.size())
            return Filled(_("L'option {} attend une valeur"), {Quoted(name)});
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
        // TRANSLATORS: {} is the folder of --output-dir.
        return Filled(_("Il manque les images à convertir dans {}"),
                      {Quoted(settings.outputDirectory)});
    }
    if (!Given(given, "--format")) {
        // TRANSLATORS: {} is the list of the formats' names.
        return Filled(_("Il manque --format : avec --output-dir, donnez le format ({})"),
                      {FormatList(false, C_("the last of a list", "ou"))});
    }
    settings.picturePaths.assign(paths.begin(), paths.end());
    return std::nullopt;
}

// The two paths, and the format from the output's extension unless given.
std::optional<std::string> ReadPaths(const std::vector<std::string_view>& paths,
                                     const GivenValues& given, ConvertSettings& settings) {
    if (!settings.outputDirectory.empty()) return ReadPictures(paths, given, settings);
    if (paths.size() < 2) {
        return paths.empty() ? _("Il manque l'image et le fichier à écrire")
                             : _("Il manque le fichier à écrire");
    }
    if (paths.size() > 2) return Filled(_("Argument en trop : {}"), {Quoted(paths[2])});
    settings.picturePath = paths[0];
    settings.outputPath = paths[1];
    if (Given(given, "--format")) return std::nullopt;
    const std::optional<ExportFormat> format = FormatOfExtension(settings.outputPath);
    if (!format) {
        const char* const either = C_("the last of a list", "ou");
        // TRANSLATORS: {0} is the output's name, {1} the list of the formats' names, {2} that of
        // their extensions.
        return Filled(
            _("Format inconnu pour {0} ; donnez --format ({1}) ou un nom en {2}"),
            {Quoted(settings.outputPath), FormatList(false, either), FormatList(true, either)});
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
    // TRANSLATORS: {} is the name of a format, as --format takes it.
    return Filled(_("--up z ne va qu'avec wavefront, ply, stl et 3mf : le format {} garde Y vers "
                    "le haut"),
                  {FormatInfo(settings.format).name});
}

// Bands are STL files, one a band, or the parts of one 3MF object.
std::optional<std::string> BandsRefusal(const ConvertSettings& settings) {
    if (settings.bands.empty()) return std::nullopt;
    if (settings.format != ExportFormat::Stl && settings.format != ExportFormat::ThreeMf) {
        // TRANSLATORS: {} is the name of a format, as --format takes it.
        return Filled(_("--bands ne va qu'avec stl et 3mf : le format {} n'écrit pas de bandes"),
                      {FormatInfo(settings.format).name});
    }
    if (settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1) {
        return _("--bands et --tiles s'excluent : l'un ou l'autre découpe le solide");
    }
    if (settings.format == ExportFormat::Stl && IsStandardOutput(settings.outputPath)) {
        return _("--bands écrit un fichier par bande : pas de sortie standard");
    }
    return std::nullopt;
}

// The spaces that put the program's name in line under where it stands in
// above, in characters; none when line has it further right already.
std::size_t UnderAlike(std::string_view above, std::string_view line) {
    const auto width = [](std::string_view text) {
        // A UTF-8 character's bytes after its first are 10xxxxxx.
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    constexpr std::string_view kProgram = "kelvarion-convert";
    const std::size_t there = above.find(kProgram), here = line.find(kProgram);
    if (there == std::string_view::npos || here == std::string_view::npos) return 0;
    const std::size_t column = width(above.substr(0, there)), own = width(line.substr(0, here));
    return column > own ? column - own : 0;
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

std::string ConvertUsageText() {
    const std::string usage = _("Utilisation : kelvarion-convert IMAGE SORTIE [options]");
    // TRANSLATORS: the second line of the usage, under the first; the
    // program's names are lined up.
    const std::string batch = _("ou : kelvarion-convert IMAGE... --output-dir REP [options]");
    std::string text =
        usage + "\n" + std::string(UnderAlike(usage, batch), ' ') + batch + "\n\n" +
        _("Transforme une image (BMP, JPEG, GIF, WMF, PNG, TIFF...) ou un modèle de\n"
          "terrain (GeoTIFF, SRTM .hgt, ESRI .asc...) en terrain 3D et l'écrit dans\n"
          "SORTIE, octet pour octet comme l'exportation de Kelvarion avec les mêmes\n"
          "réglages.") +
        "\n\n" + _("Options :") + "\n";
    for (const ConvertOption& option : ConvertOptions()) {
        std::string names = option.alias ? std::string(option.alias) + ", " : std::string();
        names += option.name;
        if (option.valueName) names += std::string(" ") + _(option.valueName);
        // --format's lines come from the table of formats.
        text +=
            option.usage != nullptr ? UsageLines(names, _(option.usage)) : FormatUsageLines(names);
    }
    const char* const paragraphs[] = {
        _("Comme dans Kelvarion, SORTIE reçoit l'extension du format (.an8, .obj...)\n"
          "si son nom ne finit pas déjà par elle, en majuscules ou en minuscules\n"
          "(terrain.STL reste tel quel) ; le nom du fichier écrit est affiché à la\n"
          "fin, puis sur la sortie d'erreur la taille du modèle en millimètres\n"
          "(« Modèle : 120 × 90 × 18,4 mm, socle compris ; échelle 1:250 000 »). Un\n"
          "fichier existant n'est remplacé qu'une fois le nouveau écrit en entier."),
        _("Avec --output-dir, chaque IMAGE devient REP/NOM.EXT, avec les mêmes\n"
          "réglages, plusieurs à la fois ; chaque fichier écrit est affiché, chaque\n"
          "échec nomme son image sans arrêter les autres, et un bilan suit. Le code\n"
          "de sortie est alors 1 si l'une a échoué."),
        // xgettext:no-c-format
        _("Couleurs : --colour height colore chaque point selon sa hauteur réelle\n"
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
          "plusieurs couleurs, une par bande."),
        _("Code de sortie : 0 réussite, 1 échec (image illisible, mémoire, écriture),\n"
          "2 ligne de commande refusée."),
    };
    for (const char* paragraph : paragraphs)
        text += std::string("\n") + paragraph + "\n";
    return text;
}
