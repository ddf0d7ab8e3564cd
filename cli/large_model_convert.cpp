/*
 * Converts an elevation model through an opened ModelHeights instead of a whole map in memory: the
 * heights feed the mesh, and the mesh is written in the asked format. IsLargeModelConversion
 * decides from the settings and the model's window size whether to go this way; ConvertLargeModel
 * then does the work and returns the exit status. Both use ReadingOf, so they see the same crop,
 * box and projection, and both depend on WholeMapOption to name what this way cannot serve. The
 * document brings the terrain settings and receives the picture's measures, the grid's divisions
 * and the mesh.
 */
#include "cli/large_model_convert.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "cli/convert_arguments.h"
#include "cli/convert_failures.h"
#include "cli/convert_progress.h"
#include "cli/model_size_line.h"
#include "conversion/document_export.h"
#include "conversion/source_terrain.h"
#include "export/output_file.h"
#include "export/output_name.h"
#include "picture/model_heights.h"
#include "picture/picture_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"
#include "terrain/process_room.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_proportions.h"
#include "terrain/tiled_simplify.h"

namespace {

PictureReading ReadingOf(const ConvertSettings& settings) {
    PictureReading reading;
    reading.crop = settings.crop;
    reading.box = settings.box;
    reading.reproject = settings.reproject;
    reading.nodataMode = settings.terrain.nodataMode;
    return reading;
}

// The option that asks for the whole map or the picture, or empty; a format
// that carries the picture is told apart by WholeMapRefusal.
std::string WholeMapOption(const ConvertSettings& settings) {
    const TerrainSettings& terrain = settings.terrain;
    // This test has to stay first: WholeMapRefusal repeats it to choose its wording, and takes the
    // returned text for a format's name whenever the format is textured.
    if (FormatInfo(settings.format).textured) return FormatInfo(settings.format).name;
    if (settings.colour != ColourMode::Picture || settings.colourGiven) return "--colour";
    if (!settings.drape.empty()) return "--drape";
    if (!settings.bands.empty()) return "--bands";
    if (terrain.tilesX > 1 || terrain.tilesZ > 1) return "--tiles";
    if (terrain.nodataMode == kNodataFill || terrain.nodataMode == kNodataCut) return "--nodata";
    // NaN in cutBelow means that no cut was asked for.
    if (!std::isnan(terrain.cutBelow)) return "--cut-below";
    if (settings.trueScale) return "--true-scale";
    if (settings.mapScale > 0.0) return "--scale";
    return {};
}

// The refusal of what asks for the whole map of the model at path, or empty.
std::string WholeMapRefusal(const ConvertSettings& settings, const char* path) {
    const std::string option = WholeMapOption(settings);
    if (option.empty()) return {};
    if (FormatInfo(settings.format).textured) {
        // TRANSLATORS: a format's name, then a model's.
        return Filled(_("Le format {} ne s'applique pas à {}, un modèle trop grand pour être lu "
                        "entier"),
                      {option, Named(path)});
    }
    // TRANSLATORS: an option, then a model's name.
    return Filled(_("{} ne s'applique pas à {}, un modèle trop grand pour être lu entier"),
                  {option, Named(path)});
}

}  // namespace

bool IsLargeModelConversion(const ConvertSettings& settings) {
    // An empty picture is enough to learn whether the settings simplify at all, which spares
    // opening the file when they do not.
    const TerrainRecipe asked = SettingsRecipe(settings.terrain, PictureImage{});
    if (!Simplifies(asked)) return false;
    std::int64_t width = 0, height = 0;
    bool rawBlocks = false;
    const PictureReading reading = ReadingOf(settings);
    if (!ModelWindowSize(settings.picturePath.c_str(), reading, width, height, &rawBlocks))
        return false;
    // Beyond the limits the answer is true even if an option needs the whole map;
    // ConvertLargeModel then refuses with that option's name. The product is computed only when
    // both sides are within kMaxPictureSide.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return true;
    // Within the limits, only where the files come out the same: the grid
    // simplified tile by tile, nothing reading the whole map or the picture.
    // The benches set KELVARION_WHOLE_MAP to measure the whole reading beside.
    const char* whole = std::getenv("KELVARION_WHOLE_MAP");
    if ((whole != nullptr && *whole != '\0') || !WholeMapOption(settings).empty()) return false;
    TerrainRecipe recipe = asked;
    // At full resolution a division lies between two neighbouring samples: 1000 samples make 999
    // divisions. A window one sample wide gives 0, which the test on divisions below turns away.
    if (settings.terrain.fullResolution != 0) {
        recipe.divisionsX = static_cast<std::int32_t>(width - 1);
        recipe.divisionsZ = static_cast<std::int32_t>(height - 1);
    }
    // Windows of compressed blocks are decoded again and again, slower than
    // one whole reading: such a model takes the windows only when its map
    // (levels, holes and preview) would not fit.
    const auto samples = static_cast<std::uint64_t>(width * height);
    // Counts 13 bytes a sample with 8-byte doubles: 4000 x 3000 samples need 156,000,000 bytes.
    const bool fits = samples * (sizeof(double) + 1 + 4) <= CurrentProcessRoom().memory;
    return (rawBlocks || !fits) && recipe.divisionsX >= 1 && recipe.divisionsZ >= 1 &&
           RecipeRefusal(recipe).empty() &&
           SimplifiesByTiles(recipe.divisionsX, recipe.divisionsZ,
                             {recipe.maxError, recipe.maxTriangles});
}

int ConvertLargeModel(const ConvertSettings& settings, TerrainDocument& document) {
    const char* path = settings.picturePath.c_str();
    // Refused before the model is opened. This matters for models beyond the limits, which
    // IsLargeModelConversion lets through without looking at the options.
    if (const std::string refusal = WholeMapRefusal(settings, path); !refusal.empty())
        return Refuse(refusal);
    std::unique_ptr<ModelHeights> heights;
    std::string message;
    ReadingRefusal refused = ReadingRefusal::None;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one reader.
    const int readers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (OpenModelHeights(path, ReadingOf(settings), readers, heights, message, nullptr, &refused) !=
        WorkResult::Done) {
        // A bad crop or box is a mistake in the command line, so it ends with the usage status and
        // the option's name; other failures end with the failure status.
        if (refused == ReadingRefusal::Crop)
            return Refuse(Filled(_("{} : {}"), {"--crop", message}));
        if (refused == ReadingRefusal::Box)
            return Refuse(Filled(_("{} : {}"), {"--bbox", message}));
        return Fail(message);
    }
    const ModelSummary& summary = heights->Summary();
    // Only the elevation range and the ground's size are filled in here, not pixels. They must be
    // set before SourceRecipe, which takes the picture.
    PictureImage& picture = document.picture;
    picture.elevation = true;
    picture.lowest = summary.range.lowest;
    picture.highest = summary.range.highest;
    picture.georeferenced = summary.georeferenced;
    picture.groundWidth = summary.groundWidth;
    picture.groundHeight = summary.groundHeight;

    ShowProgress(_("Génération du terrain…"));
    const TerrainRecipe recipe =
        SourceRecipe(document.settings, summary.width, summary.height, picture);
    // The divisions worked out for this model replace those asked for, since the writing and the
    // size line below take document.settings.
    document.settings.divisionsX = recipe.divisionsX;
    document.settings.divisionsZ = recipe.divisionsZ;
    if (const std::string refusal = RecipeRefusal(recipe); !refusal.empty()) return Fail(refusal);
    if (document.settings.quadMode != 0) Tell(SimplifiedQuadsWarning());
    // heights must still be alive here, because a refusal's reason is read from it.
    switch (BuildSourceMesh(*heights, recipe, document.mesh)) {
        case WorkResult::Done: break;
        case WorkResult::Refused:
            // TRANSLATORS: a model's name, then the reason.
            return Fail(Filled(_("Impossible de lire les altitudes de {} : {}"),
                               {Named(path), heights->LastFailure()}));
        case WorkResult::NoMemory:
        case WorkResult::Stopped:
            return Fail(TerrainMemoryFailure(recipe.divisionsX, recipe.divisionsZ));
    }
    // The mesh is complete, so the model is released before the writing. summary came from heights
    // and must not be used after this line.
    heights.reset();

    std::string output = settings.outputPath;
    const bool toStandardOutput = IsStandardOutput(output);
    ShowProgress(Filled(_("Écriture de {}…"), {Quoted(output)}));
    std::vector<std::string> names;
    // The empty picture is enough because WholeMapRefusal has already turned away the textured
    // formats.
    const WriteResult written = WriteTerrainOf(document.mesh, PictureImage{}, document.settings,
                                               settings.format, output, nullptr, &names);
    if (!written.Ok()) {
        const std::string reason = written.Reason();
        return Fail(WriteFailure(output, reason));
    }
    ClearProgress();
    // When the model itself goes to standard output, file names printed there would be mixed into
    // its data.
    if (!toStandardOutput) {
        std::string printed;
        for (const std::string& name : names)
            printed += name + "\n";
        // Cleared so that an error read below comes from this printing and not from an earlier
        // call.
        errno = 0;
        std::fputs(printed.c_str(), stdout);
        // fputs may only fill the buffer, so a full disk can show up at the flush; ferror catches
        // a failure the flush does not report.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            // Copied at once, since later calls may change errno before the message is made.
            const int error = errno;
            return Fail(StandardOutputFailure(error));
        }
    }
    // Goes to standard error, so it can be said even when the model went to standard output.
    Tell(ModelSizeLine(document, settings.format));
    return kExitSuccess;
}
