// kelvarion-convert's options: its own (the format, the map scale, the true
// scale, the exaggeration, the threads, the help and the version) around the terrain's settings of
// terrain/setting_table.h, in the order of its --help.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/convert_settings.h"
#include "terrain/setting_table.h"

enum class CommandAction { Convert, ShowHelp, ShowVersion, UsageError };

struct ConvertOption {
    const char* name;   // "--height"
    const char* alias;  // "-h", or null
    // The texts in French, shown through _(): the value's name in the usage
    // (null: the option takes no value); the --help lines, '\n' between them
    // (null for --format's).
    const char* valueName;
    const char* usage;
    // What giving the option does at once: Convert reads on, the others end
    // the reading.
    CommandAction action;
    // Reads the value (empty for an option without one) into settings;
    // returns the refusal, or nothing. Null for a terrain setting's option,
    // which its row reads.
    std::optional<std::string> (*read)(std::string_view value, ConvertSettings& settings);
    // The terrain setting's row, or null for the converter's own.
    const SettingRow* setting;
};

// Every option, in the order of the --help.
std::span<const ConvertOption> ConvertOptions();

// The option named name ("--height" or an alias), or null.
const ConvertOption* ConvertOptionNamed(std::string_view name);

// Reads option's value into settings, its own way or its setting row's.
std::optional<std::string> ReadConvertOption(const ConvertOption& option, std::string_view value,
                                             ConvertSettings& settings);
