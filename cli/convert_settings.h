// What kelvarion-convert is asked to do: what to read, what to write, the
// terrain's settings, and its own, with the program's fresh-start defaults.
#pragma once

#include <cstdint>
#include <string>

#include "export/export_formats.h"
#include "terrain/terrain_settings.h"

struct ConvertSettings {
    std::string picturePath;
    std::string outputPath;
    ExportFormat format = ExportFormat::Anim8or;
    TerrainSettings terrain;
    // The height from a georeferenced model's real relief, times exaggeration.
    bool trueScale = false;
    double exaggeration = 1.0;
    // The most threads at work; 0: one per core.
    std::int32_t threads = 0;
};
