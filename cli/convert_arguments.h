// kelvarion-convert's command line: what to read, what to write, and the
// settings of the terrain, with the program's fresh-start defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_formats.h"

struct ConvertSettings {
    std::string picturePath;
    std::string outputPath;
    ExportFormat format = ExportFormat::Anim8or;
    double maxHeight = 10.0;
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    std::int32_t quadMode = 0;
    // One cell per pixel, whatever the divisions say.
    std::int32_t fullResolution = 0;
    // Simplification: the largest vertical error, a fraction of the height,
    // and the most triangles; 0 for none.
    double maxError = 0.0;
    std::int64_t maxTriangles = 0;
    std::int32_t keepAspect = 0;
    double base = 2.0;  // the solids' base
    // The height from a georeferenced model's real relief, times exaggeration.
    bool trueScale = false;
    double exaggeration = 1.0;
    // The most threads at work; 0: one per core.
    std::int32_t threads = 0;
};

enum class CommandAction { Convert, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
    CommandAction action = CommandAction::UsageError;
    ConvertSettings settings;
    std::string error;  // French, for a usage error only
};

// arguments: argv without the program's name. Options may come before,
// between or after the two paths, as "--opt value" or "--opt=value"; "--"
// ends the options. Numbers are read without regard to the locale, and
// heights and division counts that must not reach the build are refused
// here. The first error, --help or --version decides the action. Costs
// nothing worth measuring.
CommandLine ParseConvertArguments(const std::vector<std::string>& arguments);

// Exit statuses of kelvarion-convert.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the picture, the build or the file failed
constexpr int kExitUsage = 2;    // the command line was refused

// The French usage text printed by --help.
const char* ConvertUsageText();
