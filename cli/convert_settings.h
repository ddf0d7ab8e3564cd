// What kelvarion-convert is asked to do: what to read, what to write, the
// terrain's settings, and its own, with the program's fresh-start defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "terrain/point_colours.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_settings.h"

struct ConvertSettings {
    std::string picturePath;
    std::string outputPath;
    ExportFormat format = ExportFormat::Anim8or;
    TerrainSettings terrain;
    // The height from a georeferenced model's real relief, times the
    // terrain's exaggeration.
    bool trueScale = false;
    // A georeferenced model printed at the map scale 1:mapScale; 0: by the
    // terrain's print size.
    double mapScale = 0.0;
    // Only this window of the picture, in its pixels, or of a georeferenced
    // model, in degrees of WGS 84 (west, south, east, north); empty: all.
    PictureCrop crop;
    std::optional<GroundBox> box;
    // A geographic model warped to the UTM zone of its centre before meshing.
    bool reproject = false;
    // Many pictures at once: each written into outputDirectory; empty for
    // one picture and one output.
    std::vector<std::string> picturePaths;
    std::string outputDirectory;
    // The solid cut at these levels (0 to 1, or metres with trueScale),
    // increasing, into one file a band; empty: one solid.
    std::vector<double> bands;
    // The most threads at work; 0: one per core.
    std::int32_t threads = 0;
    // The points' colours; Picture: the format's own (glTF's picture).
    ColourMode colour = ColourMode::Picture;
    // --colour given, picture included: Wavefront then carries a texture.
    bool colourGiven = false;
    // --ramp as given: a built-in ramp's name or a colour file; empty: land.
    std::string ramp;
    // --drape: a picture laid over the terrain in the place of its own; empty: none.
    std::string drape;
};
