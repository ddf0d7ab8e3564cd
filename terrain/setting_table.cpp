/*
 * Holds one constant row per terrain setting and does the reading, checking and displaying of
 * values that those rows describe. Text from the converter goes through ReadOptionValue and text
 * from the window through ReadFieldValue; both dispatch on the row's kind, and plain numbers end
 * in ReadNumber, which parses, scales, checks with the row's accepts and then stores through the
 * row's member pointer. Limits that depend on other options wait for SettledRefusal, to be called
 * once all options are read. FieldText goes the other way, from a stored value to text that reads
 * back the same. The constant rows are French; callers get translated copies, built and kept per
 * language under a mutex.
 */
#include "terrain/setting_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/whole_number.h"

namespace {

// These wrappers give every check the signature that SettingRow::accepts points to. They get the
// value as it will be stored, after any division by the field's factor, so the bounds are those of
// the setting and not of what the field shows.
bool HeightOk(double value, bool) { return HeightAccepted(value); }
// The one check here that looks at simplified, since the bound on an axis rises from 4096 to 16384
// with a simplified mesh. The value was parsed as a whole number and only widened to double on the
// way here, so the cast back loses nothing.
bool DivisionsOk(double value, bool simplified) {
    return DivisionsAccepted(static_cast<std::int32_t>(value), simplified);
}
bool ErrorOk(double value, bool) { return ErrorAccepted(value); }
// Two is the smallest count because the terrain's square itself takes two triangles. The value may
// have been rounded on its way to double, which can't matter against so small a bound.
bool TrianglesOk(double value, bool) { return value >= 2; }
bool BaseOk(double value, bool) { return BaseAccepted(value); }
bool PrintSizeOk(double value, bool) { return PrintSizeAccepted(value); }
// Stricter than the height: zero and negative factors are refused here, while a height of 0 or
// below is taken. A NaN fails the first comparison.
bool ExaggerationOk(double value, bool) { return value > 0.0 && HeightAccepted(value); }
bool SmoothingOk(double value, bool) { return SmoothingAccepted(value); }
bool LevelOk(double value, bool) { return LevelAccepted(value); }
// The bounds are the first and last places in kNodataNames, so a name added there needs the upper
// bound raised too. ReadChoiceOption does not ask this check: it stores the place of a name it has
// found, which is in range by construction.
bool ChoiceOk(double value, bool) { return value >= 0.0 && value <= 2.0; }
// A level from 0 to 1, or metres at the true scale: which, the converter
// judges once every option is read.
bool CutOk(double value, bool) { return std::isnan(value) || HeightAccepted(value); }
// ReadPairOption applies this to both numbers of CxR, and ReadFieldValue to each window field by
// itself.
bool TilesOk(double value, bool) { return TilesAccepted(static_cast<std::int32_t>(value)); }

// A name's place is the value stored in nodataMode: lowest is 0, fill 1, cut 2. Reordering the
// names changes what a stored number means. The null ends the loop in ReadChoiceOption.
constexpr const char* kNodataNames[] = {"lowest", "fill", "cut", nullptr};
// Same order and length as kNodataNames, since one stored number picks from both. The null ends
// the loop in TranslatedTable, which copies these labels in the user's language.
constexpr const char* kNodataLabels[] = {N_("au plus bas"), N_("comblés"), N_("découpés"), nullptr};

// The window's patterns begin with the refused text because FieldRefusal puts the field's name in
// front of them. The converter's patterns further down name their setting themselves, as nothing
// is added to those here.
constexpr const char* kNotANumber = N_("{} n'est pas un nombre.");
constexpr const char* kNotAWholeNumber = N_("{} n'est pas un nombre entier.");
// Shown when the mesh is not simplified. It gives both bounds, so that a user who typed 8000
// learns that a max error above 0 would let it through.
constexpr const char* kDivisionsRefused =
    N_("{} est refusé ; il faut un entier de 0 à 4096, ou jusqu'à 16384 avec une erreur max "
       "au-dessus de 0.");
// Shown when the mesh is already simplified: no other setting could raise the bound further, so
// only 16384 is given.
constexpr const char* kSimplifiedDivisionsRefused =
    N_("{} est refusé ; il faut un entier de 0 à 16384.");
// The converter's options that give one refusal for any value not taken.
constexpr const char* kErrorRefused =
    N_("Erreur refusée : {} ; il faut une fraction de la hauteur, de 0 à 1 (0.005 pour 0,5 %)");
constexpr const char* kTrianglesRefused =
    N_("Nombre de triangles refusé : {} ; il faut un entier d'au moins 2, les deux triangles du "
       "carré");
constexpr const char* kBaseRefused = N_("Socle refusé : {} ; il faut un nombre de 0 à 1000");
constexpr const char* kSizeRefused =
    N_("Taille refusée : {} ; il faut un nombre de millimètres au-dessus de 0, jusqu'à 100000");
constexpr const char* kSmoothRefused =
    N_("Lissage refusé : {} ; il faut un nombre de pixels de 0 à 100");
constexpr const char* kWaterRefused = N_("Niveau d'eau refusé : {} ; il faut un niveau de 0 à 1");
constexpr const char* kNodataRefused = N_("Trous refusés : {} ; il faut lowest, fill ou cut");
constexpr const char* kCutRefused =
    N_("Coupe refusée : {} ; il faut un niveau de 0 à 1, ou des mètres avec --true-scale");
constexpr const char* kTilesRefused =
    N_("Morceaux refusés : {} ; il faut CxR, de 1 à 1024 chacun, par exemple 2x2");

// The messages, the usage and the help spell the bounds out.
static_assert(kMaxDivisions == 4096 && kMaxSimplifiedDivisions == 16384 && kMaxBase == 1000.0 &&
              kMaxPrintSize == 100000.0 && kMaxSmoothing == 100.0 && kMaxTiles == 1024);

// The French source of the table. N_ only marks a text for the catalogue; the translation happens
// in TranslatedTable, so code that shows texts must go through SettingRows or SettingRowOf and not
// read this array. Two orders matter: each row sits at the place of its Setting, and TilesZ
// directly follows TilesX, because ReadPairOption writes to the next row's field.
constexpr SettingRow kRows[] = {
    {.setting = Setting::MaxHeight,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::maxHeight,
     .accepts = HeightOk,
     .option = "--height",
     .valueName = "H",
     // TRANSLATORS: the converter's --help shows each usage beside its option, a line at
     // most 58 characters wide: break the lines at about the French width.
     .usage = N_("hauteur maximale en mm, celle d'un point blanc (par\n"
                 "défaut 10) ; tout nombre fini de -3.4e38 à 3.4e38,\n"
                 "négatif compris"),
     .optionInvalid = N_("Hauteur invalide : {} n'est pas un nombre"),
     .optionRefused = N_("Hauteur refusée : {} ; il faut un nombre fini, de -3.4e38 à 3.4e38, pour "
                         "que les hauteurs tiennent dans un flottant de 32 bits"),
     .label = N_("Hauteur Max"),
     .unit = N_("mm"),
     .fieldName = N_("Hauteur Max"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusée ; il faut un nombre fini, de -3.4e38 à 3.4e38, pour que "
                        "les hauteurs tiennent dans un flottant de 32 bits."),
     .helpLine =
         N_("- Hauteur Max : la hauteur d'un point blanc, en unités du modèle ; négative, le "
            "relief se retourne ; 0 donne un terrain plat. La virgule vaut le point : "
            "« 2,5 » est 2.5.\n")},
    // --divisions sets both axes and full resolution; a dense grid's bound is
    // checked once every option is read.
    {.setting = Setting::DivisionsX,
     .kind = SettingKind::Divisions,
     .field = &TerrainSettings::divisionsX,
     .accepts = DivisionsOk,
     .option = "--divisions",
     .valueName = "X[xZ]",
     .usage = N_("nombre de cases en X et en Z, de 0 à 4096 chacun\n"
                 "(par défaut 10x10) ; « 40 » vaut 40x40 ; « full » :\n"
                 "une case par pixel (pleine résolution)"),
     .optionInvalid = N_("Divisions invalides : {} ; il faut X ou XxZ, par exemple 40 ou 40x20"),
     .optionRefused = N_("Divisions refusées : {} ; chaque axe va de 0 à 4096"),
     .optionRefusedSimplified = N_("Divisions refusées : {} ; chaque axe va de 0 à 4096, ou "
                                   "jusqu'à 16384 avec --simplify ou --triangles"),
     .label = N_("X:"),
     .unit = N_("cases"),
     .fieldName = N_("Nombre de divisions X"),
     .fieldInvalid = kNotAWholeNumber,
     .fieldRefused = kDivisionsRefused,
     .fieldRefusedSimplified = kSimplifiedDivisionsRefused,
     .helpLine = N_("- Nombre de divisions X et Z : le nombre de cases de la grille en largeur et "
                    "en hauteur de l'image, de 0 à 4096 (jusqu'à 16384 avec une erreur max).\n")},
    {.setting = Setting::DivisionsZ,
     .kind = SettingKind::Count,
     .field = &TerrainSettings::divisionsZ,
     .accepts = DivisionsOk,
     .label = N_("Z:"),
     .unit = N_("cases"),
     .fieldName = N_("Nombre de divisions Z"),
     .fieldInvalid = kNotAWholeNumber,
     .fieldRefused = kDivisionsRefused,
     .fieldRefusedSimplified = kSimplifiedDivisionsRefused},
    // --divisions full.
    {.setting = Setting::FullResolution,
     .kind = SettingKind::Flag,
     .field = &TerrainSettings::fullResolution,
     .label = N_("Pleine résolution"),
     .fieldName = N_("Pleine résolution"),
     .helpLine = N_("- Pleine résolution : une case par pixel de l'image (sa largeur moins un sur "
                    "sa hauteur moins un), quelles que soient les divisions tapées, que les champs "
                    "gardent ; la grille construite s'affiche sous eux ; au-delà de 4096 "
                    "cases sur un axe, il faut une erreur max. Appliqué par « Mise à jour ».\n")},
    {.setting = Setting::MaxError,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::maxError,
     .accepts = ErrorOk,
     .option = "--simplify",
     .valueName = "E",
     .usage = N_("simplifie le maillage : chaque point de la grille reste\n"
                 "à moins de E fois la hauteur de la surface (0.005 :\n"
                 "0,5 %) ; la grille peut alors aller jusqu'à 16384"),
     .optionInvalid = kErrorRefused,
     .optionRefused = kErrorRefused,
     .label = N_("Erreur max (%)"),
     .unit = N_("%"),
     .fieldName = N_("Erreur max (%)"),
     .fieldFactor = 100.0,
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusée ; il faut un pourcentage de la hauteur de 0 (pas de "
                        "simplification) à 100."),
     .helpLine =
         N_("- Erreur max (%) : simplifie le terrain, en pourcentage de la hauteur "
            "maximale, de 0 (pas de simplification) à 100 : peu de triangles, et aucun "
            "point de la grille plus loin que cela de la surface, verticalement. Un terrain "
            "simplifié est montré et écrit en triangles, même avec « Rectangles ».\n")},
    {.setting = Setting::MaxTriangles,
     .kind = SettingKind::Count,
     .field = &TerrainSettings::maxTriangles,
     .accepts = TrianglesOk,
     .option = "--triangles",
     .valueName = "N",
     .usage = N_("simplifie en N triangles au plus, avec la plus petite\n"
                 "erreur trouvée ; avec --simplify, la première limite\n"
                 "atteinte arrête"),
     .optionInvalid = kTrianglesRefused,
     .optionRefused = kTrianglesRefused},
    {.setting = Setting::QuadMode,
     .kind = SettingKind::Flag,
     .field = &TerrainSettings::quadMode,
     .option = "--quads",
     .usage = N_("des rectangles au lieu des triangles (pas pour un\n"
                 "maillage simplifié, toujours en triangles)"),
     .label = N_("Rectangles"),
     .fieldName = N_("Rectangles"),
     .helpLine =
         N_("- Rectangles : des quadrilatères au lieu des triangles, dans la vue et dans les "
            "fichiers, sauf pour un terrain simplifié.\n")},
    {.setting = Setting::BaseThickness,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::baseThickness,
     .accepts = BaseOk,
     .option = "--base",
     .valueName = "T",
     .usage = N_("épaisseur en mm du socle des solides sous le point le\n"
                 "plus bas, de 0 à 1000 (par défaut 2)"),
     .optionInvalid = kBaseRefused,
     .optionRefused = kBaseRefused,
     .label = N_("Socle"),
     .unit = N_("mm"),
     .fieldName = N_("Socle"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusé ; il faut un nombre de 0 à 1000."),
     .helpLine = N_("- Socle : l'épaisseur du socle des solides STL et 3MF sous le point le plus "
                    "bas, de 0 à 1000 (en millimètres dans ces fichiers).\n")},
    {.setting = Setting::KeepAspect,
     .kind = SettingKind::Flag,
     .field = &TerrainSettings::keepAspect,
     .option = "--keep-aspect",
     .usage = N_("garde les proportions de l'image (ou du terrain d'un\n"
                 "modèle géoréférencé) : le grand côté mesure --size"),
     .label = N_("Proportions"),
     .fieldName = N_("Proportions"),
     .helpLine =
         N_("- Proportions : garde les proportions de l'image (ou du sol d'un modèle "
            "géoréférencé) au lieu de couvrir tout le carré ; appliqué par « Mise à jour ».\n")},
    {.setting = Setting::PrintSize,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::printSize,
     .accepts = PrintSizeOk,
     .option = "--size",
     .valueName = "W",
     .usage = N_("le grand côté du terrain mesure W mm (par défaut 100),\n"
                 "jusqu'à 100000 ; --height et --base restent en mm"),
     .optionInvalid = kSizeRefused,
     .optionRefused = kSizeRefused,
     .label = N_("Taille"),
     .unit = N_("mm"),
     .fieldName = N_("Taille"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusée ; il faut un nombre de millimètres au-dessus de 0, jusqu'à "
                        "100000."),
     .helpLine = N_("- Taille : le grand côté du terrain, en millimètres.\n")},
    // The converter's --exaggeration reads its own way.
    {.setting = Setting::Exaggeration,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::exaggeration,
     .accepts = ExaggerationOk,
     .label = N_("Exagération"),
     .unit = N_("×"),
     .fieldName = N_("Exagération"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusée ; il faut un nombre positif d'au plus 3.4e38."),
     .helpLine = N_("- Exagération : multiplie le relief.\n")},
    {.setting = Setting::Smoothing,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::smoothing,
     .accepts = SmoothingOk,
     .option = "--smooth",
     .valueName = "S",
     .usage = N_("lisse les niveaux d'une gaussienne de S pixels avant le\n"
                 "maillage, de 0 (par défaut) à 100"),
     .optionInvalid = kSmoothRefused,
     .optionRefused = kSmoothRefused,
     .label = N_("Lissage"),
     .unit = N_("px"),
     .fieldName = N_("Lissage"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusé ; il faut un nombre de pixels de 0 à 100."),
     .helpLine = N_("- Lissage : une gaussienne de tant de pixels sur les niveaux.\n")},
    {.setting = Setting::Invert,
     .kind = SettingKind::Flag,
     .field = &TerrainSettings::invert,
     .option = "--invert",
     .usage = N_("inverse le relief : 1 moins le niveau"),
     .label = N_("Inverser"),
     .fieldName = N_("Inverser"),
     .helpLine = N_("- Inverser : le clair devient bas et le sombre haut.\n")},
    {.setting = Setting::WaterLevel,
     .kind = SettingKind::Number,
     .field = &TerrainSettings::waterLevel,
     .accepts = LevelOk,
     .option = "--water",
     .valueName = "Z",
     .usage = N_("les niveaux sous Z (de 0 à 1) remontés à Z : une mer\n"
                 "ou un lac plat"),
     .optionInvalid = kWaterRefused,
     .optionRefused = kWaterRefused,
     .label = N_("Niveau d'eau"),
     .fieldName = N_("Niveau d'eau"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusé ; il faut un niveau de 0 à 1."),
     .helpLine = N_("- Niveau d'eau : les niveaux plus bas, de 0 à 1, remontés à lui.\n")},
    {.setting = Setting::NodataMode,
     .kind = SettingKind::Choice,
     .field = &TerrainSettings::nodataMode,
     .accepts = ChoiceOk,
     .option = "--nodata",
     .valueName = "MODE",
     .usage = N_("les trous d'un modèle : lowest (au plus bas, par\n"
                 "défaut), fill (comblés depuis leurs bords) ou cut\n"
                 "(leurs cases découpées)"),
     .optionInvalid = kNodataRefused,
     .optionRefused = kNodataRefused,
     .choices = kNodataNames,
     .choiceLabels = kNodataLabels,
     .label = N_("Trous"),
     .fieldName = N_("Trous"),
     .helpLine = N_("- Trous : les trous d'un modèle, au plus bas, comblés ou découpés.\n")},
    {.setting = Setting::CutBelow,
     .kind = SettingKind::Optional,
     .field = &TerrainSettings::cutBelow,
     .accepts = CutOk,
     .option = "--cut-below",
     .valueName = "Z",
     .usage = N_("découpe les cases sous le niveau Z (de 0 à 1, ou en\n"
                 "mètres avec --true-scale) : la mer autour des îles"),
     .optionInvalid = kCutRefused,
     .optionRefused = kCutRefused,
     .label = N_("Couper sous"),
     .fieldName = N_("Couper sous"),
     .fieldInvalid = kNotANumber,
     .fieldRefused = N_("{} est refusé ; il faut un niveau de 0 à 1, ou rien."),
     .helpLine = N_("- Couper sous : les cases plus basses que ce niveau sont découpées ; vide, "
                    "rien.\n")},
    {.setting = Setting::TilesX,
     .kind = SettingKind::Pair,
     .field = &TerrainSettings::tilesX,
     .accepts = TilesOk,
     .option = "--tiles",
     .valueName = "CxR",
     .usage = N_("coupe le terrain en C morceaux en largeur et R en\n"
                 "hauteur, de 1 à 1024, pas plus que de cases, posés sur\n"
                 "un même fond et qui s'assemblent : NOM-r-c.EXT par\n"
                 "morceau, un seul paquet en 3mf (par défaut 1x1)"),
     .optionInvalid = kTilesRefused,
     .optionRefused = kTilesRefused,
     .label = N_("X:"),
     .fieldName = N_("Morceaux X"),
     .fieldInvalid = kNotAWholeNumber,
     .fieldRefused = N_("{} est refusé ; il faut un entier de 1 à 1024."),
     .helpLine = N_("- Morceaux X et Z : le terrain coupé en autant de morceaux en largeur et en "
                    "hauteur, posés sur un même fond et qui s'assemblent ; chacun est écrit à côté "
                    "du nom choisi (NOM-r-c.EXT), ou tous dans un seul fichier 3MF.\n")},
    {.setting = Setting::TilesZ,
     .kind = SettingKind::Count,
     .field = &TerrainSettings::tilesZ,
     .accepts = TilesOk,
     .label = N_("Z:"),
     .fieldName = N_("Morceaux Z"),
     .fieldInvalid = kNotAWholeNumber,
     .fieldRefused = N_("{} est refusé ; il faut un entier de 1 à 1024.")},
};

// SettingRowOf finds a row by its place.
constexpr bool InSettingOrder() {
    // Runs at compile time: row i must carry the Setting whose number is i, so a row inserted at
    // the wrong place stops the build instead of making SettingRowOf return a neighbour.
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].setting) != i) return false;
    return true;
}
// The order alone would let a table pass that lacks its last rows, so the count is checked as
// well. A new setting therefore needs its enumerator, its row at the same place and a higher
// kSettingCount.
static_assert(InSettingOrder() && std::size(kRows) == kSettingCount);

// The converter's numbers. One too small for a double (1e-400) is its
// nearest double, 0, as strtod would give; only one too large stays out of
// range.
template <typename Number>
std::errc ParseOptionNumber(std::string_view text, Number& value) {
    std::errc error = ParseWholeNumber(text, value);
    // Only decimals get the second reading. A whole number out of range has no nearest value to
    // fall back on and keeps its error.
    if constexpr (std::is_same_v<Number, double>) {
        long double wide = 0;
        // The out of range error does not tell too large from too small, so the text is read again
        // in a wider type and its size decides. Where long double reaches that far, 1e-400 is
        // below 1 and becomes 0, while 1e400 is not and stays refused.
        if (error == std::errc::result_out_of_range &&
            ParseWholeNumber(text, wide) == std::errc() && std::fabs(wide) < 1) {
            value = static_cast<double>(wide);
            error = std::errc();
        }
    }
    return error;
}

// Drops spaces and tabs at both ends, no other character. The result is a view into the caller's
// text, valid as long as that text is, and empty when there was nothing but blanks.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The window's numbers. A decimal as a French user may write it: "2,5" is
// 2.5; "1,000.5" stays refused.
template <typename Number>
std::errc ParseFieldNumber(std::string_view text, Number& value) {
    // A copy, because the comma is replaced in place and the caller's text must stay as typed for
    // the refusal that quotes it.
    std::string number(Trimmed(text));
    if constexpr (std::is_same_v<Number, double>) {
        // The comma becomes a point only when it is the sole separator: no second comma or point
        // after it, and no point anywhere. In "2,5" it is replaced; in "1,000.5" and "1.000,5" the
        // text is left alone and the parser meets the comma. Whole number fields skip this step,
        // so a comma is not read as a decimal there.
        const std::size_t comma = number.find(',');
        if (comma != std::string::npos &&
            number.find_first_of(",.", comma + 1) == std::string::npos &&
            number.find('.') == std::string::npos)
            number[comma] = '.';
    }
    return ParseWholeNumber(number, value);
}

// The refusal of text read as a number, or nothing and then the value in
// settings. parse reads the text; the setting's value is it / factor.
template <typename Parse>
std::optional<std::string> ReadNumber(const SettingRow& row, std::string_view text,
                                      TerrainSettings& settings, bool simplified, double factor,
                                      const char* invalid, const char* refused, Parse parse) {
    // The type of the row's member pointer chooses Number, so one body serves the double, 32-bit
    // and 64-bit fields, and the parser reports out of range against the very type that will be
    // stored.
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using Number = std::remove_reference_t<decltype(settings.*member)>;
            Number value{};
            const std::errc error = parse(text, value);
            // Text that is no number is settled first, as it has its own message; any other error
            // falls through to the range refusal below.
            if (error == std::errc::invalid_argument) return FilledRefusal(invalid, text);
            // Must come before accepts, whose bounds are for the stored value: with a factor of
            // 100, a typed 5 becomes 0.05, which is then checked as a fraction of the height.
            if constexpr (std::is_same_v<Number, double>) value /= factor;
            // The error is tested first, so accepts never sees a value that failed to parse.
            // accepts is null for flags, and neither reader sends a flag here.
            if (error != std::errc() || !row.accepts(static_cast<double>(value), simplified))
                return FilledRefusal(refused, text);
            // The only write, after every check has passed, so a refused text leaves the settings
            // untouched.
            settings.*member = value;
            return std::nullopt;
        },
        row.field);
}

// Reads "full", "X" or "XxZ" into the two axes and the full resolution flag. It checks only the
// wider bound of a simplified grid, since the option that simplifies may come later on the command
// line; SettledRefusal applies the dense bound afterwards.
std::optional<std::string> ReadDivisionsOption(const SettingRow& row, std::string_view text,
                                               TerrainSettings& settings) {
    // Written in both cases, so a later "40" cancels an earlier "full". With "full" the two
    // division counts keep what they held.
    settings.fullResolution = text == "full" ? 1 : 0;
    if (settings.fullResolution != 0) return std::nullopt;
    // Without an x, substr(0, npos) is the whole text and Z takes the same text: "40" gives 40 and
    // 40, "40x20" gives 40 and 20.
    const std::size_t cross = text.find('x');
    const std::string_view xText = text.substr(0, cross);
    const std::string_view zText = cross == std::string_view::npos ? xText : text.substr(cross + 1);
    std::int32_t x = 0, z = 0;
    // Both axes are parsed before either error is looked at, so that an axis that is no number
    // wins over one out of range, whichever comes first.
    const std::errc xError = ParseWholeNumber(xText, x);
    const std::errc zError = ParseWholeNumber(zText, z);
    if (xError == std::errc::invalid_argument || zError == std::errc::invalid_argument)
        return FilledRefusal(row.optionInvalid, text);
    // The message names both bounds, because at this point it is not known whether the mesh will
    // be simplified. A count of 8000 passes here; 20000 can't pass in any case.
    if (xError != std::errc() || zError != std::errc() || !DivisionsAccepted(x, true) ||
        !DivisionsAccepted(z, true))
        return FilledRefusal(row.optionRefusedSimplified, text);
    settings.divisionsX = x;
    settings.divisionsZ = z;
    return std::nullopt;
}

// The text must equal one of the names exactly, case included. The field gets the name's place in
// the list: with kNodataNames, "fill" is found at i = 1 and stores 1.
std::optional<std::string> ReadChoiceOption(const SettingRow& row, std::string_view text,
                                            TerrainSettings& settings) {
    for (std::int32_t i = 0; row.choices[i] != nullptr; ++i) {
        if (text == row.choices[i]) {
            // std::get throws if the row's field is not a 32-bit integer, so a row of this kind
            // must point to such a member.
            settings.*std::get<std::int32_t TerrainSettings::*>(row.field) = i;
            return std::nullopt;
        }
    }
    return FilledRefusal(row.optionRefused, text);
}

// CxR: this row's field and the next row's.
std::optional<std::string> ReadPairOption(const SettingRow& row, std::string_view text,
                                          TerrainSettings& settings) {
    // Unlike --divisions, the x is required: "2" alone is refused. The tests run from left to
    // right, so the text is split only once an x has been found. The row's own accepts judges both
    // numbers.
    const std::size_t cross = text.find('x');
    std::int32_t first = 0, second = 0;
    if (cross == std::string_view::npos ||
        ParseWholeNumber(text.substr(0, cross), first) != std::errc() ||
        ParseWholeNumber(text.substr(cross + 1), second) != std::errc() ||
        !row.accepts(first, false) || !row.accepts(second, false))
        return FilledRefusal(row.optionRefused, text);
    // Steps to the neighbour in memory, so row must be an element of the table itself, as
    // SettingRows and SettingRowOf hand it out; a copy of a row would have nothing behind it.
    const SettingRow& next = (&row)[1];
    settings.*std::get<std::int32_t TerrainSettings::*>(row.field) = first;
    settings.*std::get<std::int32_t TerrainSettings::*>(next.field) = second;
    return std::nullopt;
}

// The shortest text that reads back as the same number.
std::string ShortestText(double value) {
    // Long enough for the shortest form of every double, which takes at most 24 characters.
    // to_chars writes a point whatever the locale, which the field's parser reads back.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// The shortest text of value * factor that the field reads back as value:
// a percentage came from one typed, and the fewest digits that give it back
// are the ones typed, or as short.
std::string ScaledText(double value, double factor) {
    // The product can carry rounding noise: 0.07 * 100 is 7.000000000000001 in doubles. The loop
    // gets rid of it by trying fewer digits first: one digit gives "7", and 7 / 100 is exactly the
    // stored 0.07, so "7" is shown.
    const double shown = value * factor;
    char text[32];
    // Seventeen significant digits tell any two doubles apart, so more would add nothing. For
    // 0.125 the shown value is 12.5: one and two digits read back as other values, and three give
    // "12.5".
    for (int digits = 1; digits <= 17; ++digits) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text, shown, std::chars_format::general, digits);
        if (error != std::errc()) break;
        double back = 0.0;
        std::from_chars(text, end, back);
        // The same division as in ReadNumber, compared exactly: a field shown and then read
        // without an edit must not change the setting.
        if (back / factor == value) return std::string(text, end);
    }
    // Reached when no digit count gives the value back through the division; the text then stands
    // for the product itself.
    return ShortestText(shown);
}

// The texts of a row that the user reads; the option's and the choices'
// names are typed, and stay as they are.
constexpr const char* SettingRow::*kShownTexts[] = {
    &SettingRow::usage,         &SettingRow::optionInvalid,
    &SettingRow::optionRefused, &SettingRow::optionRefusedSimplified,
    &SettingRow::label,         &SettingRow::unit,
    &SettingRow::fieldName,     &SettingRow::fieldInvalid,
    &SettingRow::fieldRefused,  &SettingRow::fieldRefusedSimplified,
    &SettingRow::helpLine,
};

// The rows in one language, and the choices' labels they point to.
struct ShownTable {
    SettingRow rows[kSettingCount];
    // Owns the arrays of label pointers that the rows' choiceLabels refer to, each ending with
    // null; empty for a row without choices.
    std::vector<const char*> choiceLabels[kSettingCount];

    // Compares addresses, not characters: two tables are equal when every text is the very same
    // pointer. The rows' choiceLabels pointers are left out, since a stored table's point into its
    // own vectors and would differ from a fresh table's; the labels themselves are compared
    // instead.
    bool operator==(const ShownTable& other) const {
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            for (const char* SettingRow::*text : kShownTexts)
                if (rows[i].*text != other.rows[i].*text) return false;
            if (choiceLabels[i] != other.choiceLabels[i]) return false;
        }
        return true;
    }
};

// Builds a fresh table from kRows for the language of the moment. A row's choiceLabels still
// points to the French array when this returns; CurrentTable redirects it once the table has
// reached its final place.
ShownTable TranslatedTable() {
    ShownTable table;
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        SettingRow& row = table.rows[i] = kRows[i];
        for (const char* SettingRow::*text : kShownTexts)
            row.*text = Translated(row.*text);
        if (row.choiceLabels == nullptr) continue;
        std::vector<const char*>& labels = table.choiceLabels[i];
        for (const char* const* label = row.choiceLabels; *label != nullptr; ++label)
            labels.push_back(Translated(*label));
        // The French array's null ended the loop without being copied, and readers of choiceLabels
        // stop at one, so it is put back here.
        labels.push_back(nullptr);
    }
    return table;
}

// The table of the language the catalogue gives now. Each language met keeps
// its table to the end, so that a row once handed out stays valid; a table's
// labels stay where they are when it moves.
const ShownTable& CurrentTable() {
    // Guards the list of tables from the search to the last pointer set, so that another thread
    // can't find a table whose labels are still the French ones.
    static std::mutex guard;
    // A deque because adding at its end leaves references to earlier elements valid, which a
    // vector would not. It is allocated and never deleted, so rows remain usable even by code that
    // runs while static objects are being destroyed.
    static std::deque<ShownTable>& tables = *new std::deque<ShownTable>;
    // Built before the lock is taken, so the catalogue is not searched while other threads wait.
    // When the language is already known, this table serves only for the comparison and is
    // dropped.
    ShownTable wanted = TranslatedTable();
    const std::lock_guard<std::mutex> lock(guard);
    const auto known = std::find(tables.begin(), tables.end(), wanted);
    // The reference outlives the lock: a stored table is neither changed nor removed once its
    // labels are set.
    if (known != tables.end()) return *known;
    ShownTable& added = tables.emplace_back(std::move(wanted));
    // Done after the move into the deque, on the stored table's own vectors. From here on these
    // pointers hold for as long as the table does.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (added.rows[i].choiceLabels != nullptr)
            added.rows[i].choiceLabels = added.choiceLabels[i].data();
    return added;
}

}  // namespace

std::span<const SettingRow> SettingRows() { return CurrentTable().rows; }

// Indexes by the enumerator's number, which the compile-time check on kRows makes the row's place.
const SettingRow& SettingRowOf(Setting setting) {
    return CurrentTable().rows[static_cast<int>(setting)];
}

std::optional<std::string> ReadOptionValue(const SettingRow& row, std::string_view text,
                                           TerrainSettings& settings) {
    switch (row.kind) {
        case SettingKind::Flag:
            // The option's presence is the value, so text is ignored. The field must be a 32-bit
            // integer, or std::get throws.
            settings.*std::get<std::int32_t TerrainSettings::*>(row.field) = 1;
            return std::nullopt;
        case SettingKind::Divisions: return ReadDivisionsOption(row, text, settings);
        case SettingKind::Choice: return ReadChoiceOption(row, text, settings);
        case SettingKind::Pair: return ReadPairOption(row, text, settings);
        case SettingKind::Number:
        case SettingKind::Count:
        case SettingKind::Optional: break;
    }
    // The factor is 1 because the converter takes the value as stored: 0.005 here is what the
    // window shows as 0.5 %. Passing false for simplified has no effect on the rows that get this
    // far, as only the division counts look at it and they are read elsewhere.
    return ReadNumber(row, text, settings, false, 1.0, row.optionInvalid, row.optionRefused,
                      [](std::string_view t, auto& value) { return ParseOptionNumber(t, value); });
}

// Makes the check that ReadDivisionsOption had to postpone. It needs the final settings: 8000x10
// is refused by itself but goes through if --simplify or --triangles was given, before or after
// it.
std::optional<std::string> SettledRefusal(const SettingRow& row, std::string_view text,
                                          const TerrainSettings& settings) {
    if (row.kind != SettingKind::Divisions) return std::nullopt;
    // Either limit is enough to simplify the mesh, and with it the wider bound already checked
    // while reading is the right one.
    const bool simplified = settings.maxError > 0.0 || settings.maxTriangles > 0;
    // With full resolution the two counts are not what was asked for, so they are not judged.
    if (simplified || settings.fullResolution != 0 ||
        (DivisionsAccepted(settings.divisionsX) && DivisionsAccepted(settings.divisionsZ)))
        return std::nullopt;
    return FilledRefusal(row.optionRefused, text);
}

std::optional<std::string> ReadFieldValue(const SettingRow& row, std::string_view text,
                                          TerrainSettings& settings, bool simplified) {
    // The other kinds, Divisions and Pair included, each hold a single number here: the window has
    // separate fields for X and Z, so neither the "XxZ" nor the "CxR" form is read.
    if (row.kind == SettingKind::Flag || row.kind == SettingKind::Choice) return std::nullopt;
    // Must come before ReadNumber, which would see the empty text as something that has to be a
    // number. Blanks alone count as empty. The NaN stored is what FieldText shows as an empty
    // field.
    if (row.kind == SettingKind::Optional && Trimmed(text).empty()) {
        settings.*std::get<double TerrainSettings::*>(row.field) =
            std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }
    // For the max error, "0,5" becomes 0.5, then 0.005 after the factor of 100, and that is what
    // ErrorOk judges. The separate message for a simplified mesh is used only if the row has one;
    // otherwise the usual refusal serves both cases.
    std::optional<std::string> refusal = ReadNumber(
        row, text, settings, simplified, row.fieldFactor, row.fieldInvalid,
        simplified && row.fieldRefusedSimplified ? row.fieldRefusedSimplified : row.fieldRefused,
        [](std::string_view t, auto& value) { return ParseFieldNumber(t, value); });
    if (refusal) return FieldRefusal(row, *refusal);
    return std::nullopt;
}

// The inverse of ReadFieldValue for the fields where text is typed. Flags and choices come out as
// their stored number, though ReadFieldValue does not read those back.
std::string FieldText(const SettingRow& row, const TerrainSettings& settings) {
    return std::visit(
        [&](auto member) -> std::string {
            // Being const, value has the type const double for a decimal field, which is why the
            // test below compares with that and not with double.
            const auto value = settings.*member;
            if constexpr (std::is_same_v<decltype(value), const double>) {
                if (std::isnan(value)) return std::string();
                // A factor of 1 needs no search: the shortest text of the value already reads back
                // as itself.
                return row.fieldFactor == 1.0 ? ShortestText(value)
                                              : ScaledText(value, row.fieldFactor);
            } else {
                return std::to_string(value);
            }
        },
        row.field);
}

// Lays out one option of the --help: names after two spaces, the description from column 21 on.
std::string UsageLines(std::string_view names, std::string_view usage) {
    constexpr std::size_t kColumn = 21;
    std::string lines = "  " + std::string(names);
    // Short names are padded to the column with at least two spaces: "  --divisions X[xZ]" is 19
    // characters and gets 2. From 20 characters on a single space follows, so a longer name pushes
    // its first line to the right rather than running into it. Sizes are in bytes, so the columns
    // line up for names in plain ASCII.
    lines.append(lines.size() < kColumn - 1 ? kColumn - lines.size() : 1, ' ');
    for (char c : usage) {
        lines += c;
        // Indents each following line to the same column. usage should not end with a line break,
        // as the last one is added on return and the indent would leave a line of blanks.
        if (c == '\n') lines.append(kColumn, ' ');
    }
    return lines + "\n";
}

std::string FilledRefusal(std::string_view pattern, std::string_view text) {
    // A string_view need not end with a null character, and Translated is given a C string. The
    // copy is a named local so that it lives until Filled is done, even if the pointer that comes
    // back is the one passed in.
    const std::string french(pattern);
    return Filled(Translated(french.c_str()), {Quoted(text)});
}

// Joins the name and an already filled refusal, giving for instance "Socle : " and then the
// sentence about the text. The joining pattern is itself translated, so a language can set its own
// spacing around the colon. The row should come from SettingRows or SettingRowOf, as its name is
// inserted as it stands.
std::string FieldRefusal(const SettingRow& row, std::string_view refusal) {
    // TRANSLATORS: a field's name, then why what it holds is refused.
    return Filled(_("{} : {}"), {row.fieldName, refusal});
}
