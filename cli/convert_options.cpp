/*
 * Turns the converter's command-line options into a table of rows, and a given value into a field
 * of ConvertSettings. A caller finds a row with ConvertOptionNamed, then hands it with the value
 * to ReadConvertOption, which goes either to the terrain setting's row or to the row's own reader.
 * The readers here share one contract: an accepted value is written and nothing is returned, a
 * refused one comes back as a translated message with settings left as they were. None of them
 * looks at what another option wrote, so conflicts such as --crop with --bbox are not detected
 * here.
 */
#include "cli/convert_options.h"

#include <cmath>
#include <vector>

#include "cli/format_usage.h"
#include "cli/ramp_file.h"

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/whole_number.h"

namespace {

// More threads than this would only wait for each other.
constexpr std::int32_t kMaxThreads = 1024;

// The list in the refusal is built from the table of formats, so a format added there shows up in
// the message without a change here.
std::optional<std::string> ReadFormat(std::string_view value, ConvertSettings& settings) {
    const std::optional<ExportFormat> format = FormatNamed(value);
    if (!format) {
        // TRANSLATORS: {0} is the name refused, {1} the list of the formats' names.
        return Filled(_("Format inconnu : {0} ; les formats sont {1}"),
                      {Quoted(value), FormatList(false, C_("the last of a list", "et"))});
    }
    settings.format = *format;
    return std::nullopt;
}

// The value has no name because the option takes none; the parameter stays so that the function
// fits ConvertOption::read.
std::optional<std::string> ReadTrueScale(std::string_view, ConvertSettings& settings) {
    settings.trueScale = true;
    return std::nullopt;
}

std::optional<std::string> ReadExaggeration(std::string_view value, ConvertSettings& settings) {
    double factor = 0.0;
    // Two refusals share this one result. Out of range without a minus sign, or positive but
    // beyond what HeightAccepted allows, is reported as too large; the other bad values fall to
    // the second test. value.front() is read only after an out-of-range result, the one case where
    // the sign decides the message.
    const std::errc parsed = ParseWholeNumber(value, factor);
    // Too large for a double, or for the float heights it multiplies.
    if ((parsed == std::errc::result_out_of_range && value.front() != '-') ||
        (parsed == std::errc() && factor > 0.0 && !HeightAccepted(factor))) {
        return FilledRefusal(
            _("Exagération hors limites : {} ; il faut un nombre positif d'au plus 3.4e38"), value);
    }
    // Text that is no number, zero, a negative number and one out of range on the negative side
    // end here. The test is written !(factor > 0.0) because a NaN compares false both ways and
    // would pass factor <= 0.0.
    if (parsed != std::errc() || !(factor > 0.0)) {
        return FilledRefusal(_("Exagération invalide : {} ; il faut un nombre positif"), value);
    }
    settings.terrain.exaggeration = factor;
    return std::nullopt;
}

std::optional<std::string> ReadMapScale(std::string_view value, ConvertSettings& settings) {
    double scale = 0.0;
    // Zero cannot be accepted, since a mapScale of 0 stands for no map scale in ConvertSettings. A
    // NaN fails scale > 0.0 and an infinity fails isfinite, so what is stored is finite and
    // positive.
    if (ParseWholeNumber(value, scale) != std::errc() || !(scale > 0.0) || !std::isfinite(scale)) {
        return FilledRefusal(_("Échelle refusée : {} ; il faut le N de 1:N, un nombre au-dessus de "
                               "0 (100000 pour 1:100 000)"),
                             value);
    }
    settings.mapScale = scale;
    return std::nullopt;
}

std::optional<std::string> ReadUp(std::string_view value, ConvertSettings& settings) {
    if (value != "y" && value != "z")
        return FilledRefusal(_("Axe refusé : {} ; il faut y ou z"), value);
    // Only y and z get this far, so one comparison settles both: y stores false, z true.
    settings.terrain.upZ = value == "z";
    return std::nullopt;
}

std::optional<std::string> ReadOutputDirectory(std::string_view value, ConvertSettings& settings) {
    // An empty outputDirectory means one picture and one output in ConvertSettings; storing an
    // empty value would read as if the option had not been given.
    if (value.empty())
        return FilledRefusal(_("Dossier de sortie refusé : {} ; il faut le nom d'un dossier"),
                             value);
    settings.outputDirectory = value;
    return std::nullopt;
}

// The numbers of a list "A,B,C,D" into values; false unless there are
// exactly four, each whole.
template <typename Number>
bool ReadFour(std::string_view text, Number (&values)[4]) {
    for (int i = 0; i < 4; ++i) {
        // The first three numbers end at a comma and the fourth takes what is left. "1,2,3,4"
        // shrinks to "2,3,4", "3,4" and "4". With "1,2,3" the third pass finds no comma and fails;
        // with "1,2,3,4,5" the last piece is "4,5", which is not one number.
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos ||
            ParseWholeNumber(text.substr(0, comma), values[i]) != std::errc()) {
            // values may already hold the first numbers at this point, so a caller must not use
            // them after false.
            return false;
        }
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    return true;
}

std::optional<std::string> ReadCrop(std::string_view value, ConvertSettings& settings) {
    std::int32_t v[4];
    // v is uninitialised until ReadFour succeeds, so that call has to stay first: || then stops
    // before an element is read. Only the signs are judged here; whether the window fits the
    // picture cannot be known before the picture is opened.
    if (!ReadFour(value, v) || v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1) {
        return FilledRefusal(_("Recadrage invalide pour --crop : {} ; il faut X,Y,L,H en pixels, X "
                               "et Y d'au moins 0, L et H d'au moins 1"),
                             value);
    }
    // "10,20,300,200" keeps 300 x 200 pixels whose upper left corner is at (10, 20).
    settings.crop = PictureCrop{v[0], v[1], v[2], v[3]};
    return std::nullopt;
}

std::optional<std::string> ReadBox(std::string_view value, ConvertSettings& settings) {
    double v[4];
    // The shape of the list is tested before its ranges, so that a missing number and a longitude
    // of 200 get different messages.
    if (!ReadFour(value, v)) {
        return FilledRefusal(
            _("Boîte invalide pour --bbox : {} ; il faut OUEST,SUD,EST,NORD en degrés"), value);
    }
    // Both tests ask whether the number is inside, so a NaN, for which the comparisons are false,
    // counts as outside.
    const auto longitude = [](double d) { return d >= -180.0 && d <= 180.0; };
    const auto latitude = [](double d) { return d >= -90.0 && d <= 90.0; };
    // The order is west, south, east, north: 0 and 2 are longitudes, 1 and 3 latitudes. The strict
    // comparisons refuse a box without width or height, and also one that crosses the 180°
    // meridian: in 170,-20,-170,-10 the west, 170, is above the east, -170.
    if (!longitude(v[0]) || !longitude(v[2]) || !latitude(v[1]) || !latitude(v[3]) ||
        !(v[0] < v[2]) || !(v[1] < v[3])) {
        return FilledRefusal(
            _("Boîte hors limites pour --bbox : {} ; il faut des longitudes de -180 "
              "à 180, des latitudes de -90 à 90, OUEST < EST et SUD < NORD"),
            value);
    }
    settings.box = GroundBox{v[0], v[1], v[2], v[3]};
    return std::nullopt;
}

std::optional<std::string> ReadReproject(std::string_view, ConvertSettings& settings) {
    settings.reproject = true;
    return std::nullopt;
}

std::optional<std::string> ReadThreads(std::string_view value, ConvertSettings& settings) {
    std::int32_t threads = 0;
    // 0 is refused although ConvertSettings uses it for one thread per core: that default is
    // reached by leaving the option out.
    if (ParseWholeNumber(value, threads) != std::errc() || threads < 1 || threads > kMaxThreads) {
        // TRANSLATORS: {0} is the number refused, {1} the most threads.
        return Filled(_("Nombre de fils refusé : {0} ; il faut un entier de 1 à {1}"),
                      {Quoted(value), std::to_string(kMaxThreads)});
    }
    settings.threads = threads;
    return std::nullopt;
}

// Levels "Z1,Z2,...", increasing; their range is checked once --true-scale
// is known.
std::optional<std::string> ReadBands(std::string_view value, ConvertSettings& settings) {
    std::vector<double> levels;
    // Each turn takes one level off the front of rest, and the piece without a comma is the last.
    // "0.2,0.5" gives 0.2, then 0.5. The loop runs at least once, so even an empty value goes
    // through the parser.
    for (std::string_view rest = value;;) {
        const std::size_t comma = rest.find(',');
        double level = 0.0;
        // Without a comma, substr(0, npos) takes the whole rest. The isfinite test also keeps NaN
        // out: it is neither equal to nor below the level before, so the two order tests would let
        // it through.
        if (ParseWholeNumber(rest.substr(0, comma), level) != std::errc() ||
            !std::isfinite(level)) {
            return FilledRefusal(
                _("Bandes invalides pour --bands : {} ; il faut des niveaux Z1,Z2,... croissants"),
                value);
        }
        // Only the level just before is compared. In 0.2,0.5,0.2 the repeat is therefore reported
        // as a wrong order, not as a level given twice.
        if (!levels.empty() && level == levels.back()) {
            return FilledRefusal(
                _("Bandes refusées pour --bands : {} ; un niveau est donné deux fois"), value);
        }
        if (!levels.empty() && level < levels.back()) {
            return FilledRefusal(
                _("Bandes refusées pour --bands : {} ; les niveaux doivent aller en croissant"),
                value);
        }
        levels.push_back(level);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    // Stored only once the last level has passed, so a bad one at the end leaves no partial list
    // in settings.
    settings.bands = std::move(levels);
    return std::nullopt;
}

std::optional<std::string> ReadColour(std::string_view value, ConvertSettings& settings) {
    const struct {
        const char* name;
        ColourMode mode;
    } modes[] = {{"picture", ColourMode::Picture},
                 {"height", ColourMode::Height},
                 {"shade", ColourMode::Shade},
                 {"height+shade", ColourMode::HeightShade}};
    for (const auto& mode : modes) {
        if (value == mode.name) {
            settings.colour = mode.mode;
            // Set for picture too, though that is already the default: the flag tells an explicit
            // choice from silence, and WholeMapOption in cli/large_model_convert.cpp counts it as
            // a use of --colour.
            settings.colourGiven = true;
            return std::nullopt;
        }
    }
    return FilledRefusal(
        _("Couleurs inconnues : {} ; il faut picture, height, shade ou height+shade"), value);
}

std::optional<std::string> ReadRamp(std::string_view value, ConvertSettings& settings) {
    if (std::optional<std::string> refusal = RampNameRefusal(std::string(value))) return refusal;
    // What is kept is the text as given, a built-in name or a file's, not the colours it stands
    // for.
    settings.ramp = value;
    return std::nullopt;
}

std::optional<std::string> ReadDrapeOption(std::string_view value, ConvertSettings& settings) {
    // An empty drape means none in ConvertSettings, so an empty name has to be refused rather than
    // stored. The file itself is not opened here.
    if (value.empty())
        return FilledRefusal(_("Image à draper refusée : {} ; il faut un fichier"), value);
    settings.drape = value;
    return std::nullopt;
}

// The format's option, kept apart from the others: its names come from the
// table of formats.
const ConvertOption kFormatOption = {"--format", nullptr, "FORMAT", nullptr, CommandAction::Convert,
                                     ReadFormat, nullptr};

// After the terrain's settings.
const ConvertOption kOwnOptions[] = {
    {"--scale", nullptr, "N",
     N_("un modèle géoréférencé à l'échelle 1:N : son grand côté\n"
        "mesure en mm celui du terrain divisé par N ; implique\n"
        "--keep-aspect et exclut --size"),
     CommandAction::Convert, ReadMapScale, nullptr},
    {"--true-scale", nullptr, nullptr,
     N_("hauteur maximale selon le relief réel d'un modèle\n"
        "géoréférencé (altitudes en mètres), à l'échelle du\n"
        "terrain (--size ou --scale) ; implique --keep-aspect et\n"
        "exclut --height"),
     CommandAction::Convert, ReadTrueScale, nullptr},
    {"--exaggeration", nullptr, "F",
     N_("multiplie le relief par F (par défaut 1), celui de\n"
        "--true-scale aussi"),
     CommandAction::Convert, ReadExaggeration, nullptr},
    {"--up", nullptr, N_("AXE"),
     N_("l'axe vers le haut des fichiers PLY et Wavefront : y\n"
        "(par défaut) ou z, pour les logiciels qui l'attendent\n"
        "(x, y, z devient x, -z, y) ; STL et 3MF ont déjà Z vers\n"
        "le haut ; an8, videoscape et glb refusent z"),
     CommandAction::Convert, ReadUp, nullptr},
    {"--output-dir", nullptr, N_("REP"),
     N_("convertit chaque IMAGE en REP/NOM.EXT (NOM : son nom\n"
        "sans extension), plusieurs à la fois ; demande --format"),
     CommandAction::Convert, ReadOutputDirectory, nullptr},
    {"--crop", nullptr, N_("X,Y,L,H"),
     N_("ne garde de l'image que L x H pixels, le coin\n"
        "supérieur gauche en (X, Y) ; les niveaux d'un modèle\n"
        "vont alors du point le plus bas au plus haut gardé"),
     CommandAction::Convert, ReadCrop, nullptr},
    {"--bbox", nullptr, N_("O,S,E,N"),
     N_("ne garde d'un modèle géoréférencé que la boîte de\n"
        "longitudes O à E et de latitudes S à N, en degrés\n"
        "(WGS 84) ; exclut --crop"),
     CommandAction::Convert, ReadBox, nullptr},
    {"--reproject", nullptr, nullptr,
     N_("projette un modèle géographique (en degrés) dans la\n"
        "zone UTM de son centre avant d'en faire le terrain"),
     CommandAction::Convert, ReadReproject, nullptr},
    {"--bands", nullptr, "Z1,Z2,...",
     N_("coupe le solide à ces niveaux (de 0 à 1, ou en\n"
        "mètres avec --true-scale) en bandes empilées, une par\n"
        "couleur d'impression : en stl NOM-band-1.stl en bas,\n"
        "puis NOM-band-2.stl... ; en 3mf un objet d'une pièce\n"
        "par bande, chacune de sa couleur de --ramp"),
     CommandAction::Convert, ReadBands, nullptr},
    {"--colour", nullptr, "MODE",
     N_("les couleurs des points en ply, glb, 3mf et wavefront\n"
        "(une image .png et un .mtl à côté du .obj) : picture\n"
        "(par défaut : l'image en glb, aucune ailleurs),\n"
        "height (la hauteur par la palette de --ramp), shade\n"
        "(l'ombrage, soleil à 315° et 45° comme gdaldem\n"
        "hillshade) ou height+shade (les deux multipliées)"),
     CommandAction::Convert, ReadColour, nullptr},
    {"--ramp", nullptr, N_("NOM|FICHIER"),
     N_("la palette de --colour height et des bandes en 3mf :\n"
        "land (par défaut), grey, viridis, ou un fichier de\n"
        "couleurs de gdaldem color-relief (hauteur ou NN%,\n"
        "R G B [A], nv)"),
     CommandAction::Convert, ReadRamp, nullptr},
    {"--drape", nullptr, N_("FICHIER"),
     N_("pose l'image FICHIER sur le terrain à la place de la\n"
        "sienne, en ply, glb, 3mf et wavefront : étirée sur\n"
        "toute l'image (et recadrée avec elle), ou placée par\n"
        "ses coordonnées sur un modèle géoréférencé ; exclut\n"
        "--colour height, shade et height+shade"),
     CommandAction::Convert, ReadDrapeOption, nullptr},
    {"--threads", nullptr, "N",
     N_("au plus N fils de calcul (par défaut un par cœur) ;\n"
        "le fichier est le même quel que soit N"),
     CommandAction::Convert, ReadThreads, nullptr},
    {"--help", "-h", nullptr, N_("affiche cette aide"), CommandAction::ShowHelp, nullptr, nullptr},
    {"--version", nullptr, nullptr, N_("affiche la version"), CommandAction::ShowVersion, nullptr,
     nullptr},
};

// A row gets either a reader or a terrain setting, not both; --help and --version have neither.
// The order of the three insertions is the order of the --help.
std::vector<ConvertOption> MakeOptions() {
    std::vector<ConvertOption> options{kFormatOption};
    for (const SettingRow& row : SettingRows()) {
        // A setting without an option must be left out: its null name would reach the string
        // comparison in ConvertOptionNamed, which is undefined for a null pointer.
        if (row.option == nullptr) continue;
        // The row's address is kept, so SettingRows has to give a table that outlives these
        // options.
        options.push_back(
            {row.option, nullptr, row.valueName, row.usage, CommandAction::Convert, nullptr, &row});
    }
    options.insert(options.end(), std::begin(kOwnOptions), std::end(kOwnOptions));
    return options;
}

}  // namespace

std::span<const ConvertOption> ConvertOptions() {
    // Built at the first call and not changed afterwards, so the span and the pointers handed out
    // by ConvertOptionNamed stay valid. A row added later could move the vector's storage and
    // break them.
    static const std::vector<ConvertOption> options = MakeOptions();
    return options;
}

const ConvertOption* ConvertOptionNamed(std::string_view name) {
    // The match is exact: no abbreviation, and no value joined to the name. The alias is checked
    // for null before it is compared, as most rows have none.
    for (const ConvertOption& option : ConvertOptions())
        if (name == option.name || (option.alias != nullptr && name == option.alias))
            return &option;
    return nullptr;
}

std::optional<std::string> ReadConvertOption(const ConvertOption& option, std::string_view value,
                                             ConvertSettings& settings) {
    // The setting comes first because such a row has a null reader.
    if (option.setting != nullptr) return ReadOptionValue(*option.setting, value, settings.terrain);
    // With no reader either, as for --help and --version, nothing is read and nothing refused; the
    // row's action alone tells the caller what to do.
    return option.read ? option.read(value, settings) : std::nullopt;
}
