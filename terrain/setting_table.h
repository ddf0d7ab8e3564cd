// The terrain's settings as the user meets them: one row per field of
// TerrainSettings, with the converter's option, the window's field and the
// help window's line, so that a new setting is one row here plus the code
// that uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "terrain/terrain_settings.h"

// The rows, in the order of the converter's --help.
enum class Setting {
    MaxHeight,
    DivisionsX,
    DivisionsZ,
    FullResolution,
    MaxError,
    MaxTriangles,
    QuadMode,
    BaseThickness,
    KeepAspect,
    PrintSize,
    Exaggeration,
    Smoothing,
    Invert,
    WaterLevel,
    NodataMode,
    CutBelow,
    TilesX,
    TilesZ,
};

// How many there are.
constexpr std::size_t kSettingCount = 18;

enum class SettingKind {
    Number,     // a decimal
    Count,      // a whole number
    Divisions,  // the converter's X, XxZ or full, which sets three fields
    Flag,       // on or off; an option without a value, a check box
    Choice,     // one of a few names, a whole number field: its place among them
    Pair,       // the converter's CxR, which sets this row's field and the next row's
    Optional,   // a decimal, or none (NaN): an empty field
};

// The field of TerrainSettings that a row reads and writes.
using SettingField = std::variant<double TerrainSettings::*, std::int32_t TerrainSettings::*,
                                  std::int64_t TerrainSettings::*>;

// The texts are French as the table writes them, and in the user's language
// as SettingRows and SettingRowOf give them; "{}" stands for the text
// refused, quoted. A row leaves null what it does not have.
struct SettingRow {
    Setting setting;
    SettingKind kind;
    SettingField field;
    // Whether a value may reach the build; simplified: with a simplified mesh,
    // which allows a larger grid. Null for a flag.
    bool (*accepts)(double value, bool simplified) = nullptr;

    // The converter: its option, or null when another row's option sets the
    // field; the value's name in the usage; the --help lines, one after the
    // other, '\n' between them; the refusals of a text that is no number and
    // of one out of range, and of one out of range even for a simplified
    // mesh (null: the same).
    const char* option = nullptr;
    const char* valueName = nullptr;
    const char* usage = nullptr;
    const char* optionInvalid = nullptr;
    const char* optionRefused = nullptr;
    const char* optionRefusedSimplified = nullptr;
    // A choice's names for the converter and its labels for the window, each
    // ending with null, in the order of the field's values.
    const char* const* choices = nullptr;
    const char* const* choiceLabels = nullptr;

    // The window: the label beside the control, or null when it has none;
    // the unit after a field, or null; the name its refusals give it; the field shows the setting's
    // value times fieldFactor (100 for a percentage); the refusals, after the name and the text, of
    // a text that is no number, of one out of range, and of one out of range for a simplified mesh
    // (null: the same).
    const char* label = nullptr;
    const char* unit = nullptr;
    const char* fieldName = nullptr;
    double fieldFactor = 1.0;
    const char* fieldInvalid = nullptr;
    const char* fieldRefused = nullptr;
    const char* fieldRefusedSimplified = nullptr;

    // The help window's line, or null.
    const char* helpLine = nullptr;
};

// Every row, in the order of Setting, its texts in the user's language of
// the moment (the option's and the choices' names stay as typed). The rows
// of a language stay valid to the end of the program, when it changes too.
// Each call looks every text up in the catalogue (tens of microseconds): a
// loop holds the rows rather than asking again.
std::span<const SettingRow> SettingRows();

// The row of setting, from SettingRows.
const SettingRow& SettingRowOf(Setting setting);

// Reads the converter's value text for row's option into settings: the text
// whole, a point for decimals, whatever the locale. A division count is let
// through up to a simplified grid's bound here; SettledRefusal checks the
// dense one. A flag takes no text. Returns the refusal, or nothing.
std::optional<std::string> ReadOptionValue(const SettingRow& row, std::string_view text,
                                           TerrainSettings& settings);

// Once every option is read: the refusal of row's option given as text that
// depends on the other settings (dense divisions beyond kMaxDivisions), or
// nothing.
std::optional<std::string> SettledRefusal(const SettingRow& row, std::string_view text,
                                          const TerrainSettings& settings);

// Reads the window's field text for row into settings, blanks around it
// ignored and a decimal comma read as a point; simplified as for accepts. A
// value refused leaves settings as they were. Returns the refusal, naming the
// field, or nothing. A flag is a check box, which the panel reads itself:
// nothing is read then; so is a choice. An optional field left empty is
// none (NaN).
std::optional<std::string> ReadFieldValue(const SettingRow& row, std::string_view text,
                                          TerrainSettings& settings, bool simplified = false);

// The text the window's field shows for row's value in settings; it reads
// back as the same value.
std::string FieldText(const SettingRow& row, const TerrainSettings& settings);

// The --help lines of an option: name (and "-h, " aliases) and value name
// padded to the description's column, then usage's lines.
std::string UsageLines(std::string_view names, std::string_view usage);

// pattern in the user's language, its "{}" replaced by text quoted as
// Quoted does. pattern may be a French text of the catalogue as marked with
// N_(), or one already translated.
std::string FilledRefusal(std::string_view pattern, std::string_view text);

// A field's refusal as the window shows it: row's field name, then refusal
// (a filled pattern of the row).
std::string FieldRefusal(const SettingRow& row, std::string_view refusal);
