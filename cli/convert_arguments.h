// kelvarion-convert's command line: what to read, what to write, and the
// settings of the terrain, with the program's fresh-start defaults.
#pragma once

#include <string>
#include <vector>

#include "cli/convert_options.h"
#include "cli/convert_settings.h"

struct CommandLine {
    CommandAction action = CommandAction::UsageError;
    ConvertSettings settings;
    std::string error;  // in the user's language, for a usage error only
    // Each option read, in order, as "--name=value" or "--name": what a
    // conversion of another picture with the same settings is given.
    std::vector<std::string> options;
};

// arguments: argv without the program's name. Options may come before,
// between or after the two paths (or, with --output-dir, the pictures), as "--opt value" or
// "--opt=value"; "--" ends the options. Numbers are read without regard to the locale, and heights
// and division counts that must not reach the build are refused here. The first error, --help or
// --version decides the action. Costs nothing worth measuring.
CommandLine ParseConvertArguments(const std::vector<std::string>& arguments);

// Exit statuses of kelvarion-convert.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the picture, the build or the file failed
constexpr int kExitUsage = 2;    // the command line was refused

// The usage text printed by --help, in the user's language, made from the
// options' rows: their descriptions in one column whatever the language.
std::string ConvertUsageText();
