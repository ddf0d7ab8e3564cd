// kelvarion-convert: a picture file in, a model file out, through the same
// loader, build and writers as the window, so that its file is the window's
// export for the same picture and settings.
#include <tbb/global_control.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/convert_arguments.h"
#include "cli/convert_batch.h"
#include "cli/convert_failures.h"
#include "cli/convert_progress.h"
#include "cli/large_model_convert.h"
#include "cli/model_size_line.h"
#include "cli/picture_keeping.h"
#include "cli/print_scale.h"
#include "cli/ramp_file.h"
#include "conversion/band_export.h"
#include "conversion/dense_export.h"
#include "conversion/document_export.h"
#include "conversion/draped_export.h"
#include "conversion/export_colours.h"
#include "export/export_formats.h"
#include "export/output_file.h"
#include "export/output_name.h"
#include "export/temporary_cleanup.h"
#include "picture/drape_picture.h"
#include "picture/picture_loading.h"
#include "platform/translation.h"
#include "terrain/brightness_map.h"
#include "terrain/colour_image.h"
#include "terrain/message_pattern.h"
#include "terrain/point_colours.h"
#include "terrain/printable_text.h"
#include "terrain/setting_table.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_cut.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_tiles.h"
#include "terrain/thread_budget.h"

namespace {

// Standard output carries the name of the file written, or the help: a
// failure to write it is the run's failure, and says so.
int Printed(const char* text) {
    errno = 0;
    std::fputs(text, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitSuccess;
    const int error = errno;
    return Fail(StandardOutputFailure(error));
}

std::string NoSolidRefusal(const ExportFormatInfo& format) {
    // TRANSLATORS: {} is a format's name, STL or 3MF.
    return Filled(_("Pas de solide sans cases : le format {} demande au moins une division en X et "
                    "en Z"),
                  {format.name});
}

const char* ReadingOption(ReadingRefusal refused) {
    switch (refused) {
        case ReadingRefusal::Crop: return "--crop";
        case ReadingRefusal::Box: return "--bbox";
        case ReadingRefusal::Reproject: return "--reproject";
        case ReadingRefusal::None: break;
    }
    return "";
}

int Convert(const ConvertSettings& settings, TerrainDocument& document) {
    const ExportFormatInfo& format = FormatInfo(settings.format);
    const auto noSolid = [&format] { return Fail(NoSolidRefusal(format)); };
    if (format.solid && settings.terrain.fullResolution == 0 &&
        (settings.terrain.divisionsX == 0 || settings.terrain.divisionsZ == 0)) {
        return noSolid();
    }
    document.settings = settings.terrain;
    const bool tiled = settings.terrain.tilesX > 1 || settings.terrain.tilesZ > 1;
    if (tiled && settings.format != ExportFormat::ThreeMf &&
        IsStandardOutput(settings.outputPath)) {
        return Refuse(
            _("--tiles écrit un fichier par morceau : pas de sortie standard, sauf en 3mf"));
    }
    if (settings.terrain.fullResolution == 0) {
        const std::string tiles = TilesRefusal(SettingsRecipe(settings.terrain, PictureImage{}));
        if (!tiles.empty()) return Refuse(tiles);
    }

    // Full resolution of a picture too large for it is refused from its
    // header, before its pixels are read; its tiles too, as the command line.
    std::string tilesRefusal;
    const auto sizeRefusal = [&](std::int32_t width, std::int32_t height) -> std::string {
        PictureImage sized;
        sized.pixelWidth = static_cast<std::int16_t>(width);
        sized.pixelHeight = static_cast<std::int16_t>(height);
        const TerrainRecipe recipe = SettingsRecipe(settings.terrain, sized);
        if (format.solid && (recipe.divisionsX == 0 || recipe.divisionsZ == 0)) {
            return NoSolidRefusal(format);
        }
        tilesRefusal = TilesRefusal(recipe);
        return tilesRefusal.empty() ? RecipeRefusal(recipe) : tilesRefusal;
    };

    const std::string refusal = OutputNameRefusal(settings.outputPath, settings.picturePath);
    if (!refusal.empty()) return Fail(refusal);
    if (!settings.drape.empty()) {
        const std::string drapeRefusal = OutputNameRefusal(settings.outputPath, settings.drape);
        if (!drapeRefusal.empty()) return Fail(drapeRefusal);
    }
    // The ramp is read before the long work, so that its fault shows at once.
    ColourRamp ramp;
    const bool bands3mf = !settings.bands.empty() && settings.format == ExportFormat::ThreeMf;
    if (settings.colour == ColourMode::Height || settings.colour == ColourMode::HeightShade ||
        bands3mf) {
        std::string rampMessage;
        switch (LoadRamp(settings.ramp, ramp, rampMessage)) {
            case RampLoading::Loaded: break;
            case RampLoading::Refused: return Refuse(rampMessage);
            case RampLoading::Unreadable: return Fail(rampMessage);
        }
    }
    ProtectFromExport(settings.picturePath);
    // A model too large to be read whole is simplified from windows of it.
    if (IsLargeModelConversion(settings)) return ConvertLargeModel(settings, document);

    ShowProgress(Filled(_("Chargement de l'image {}…"), {Quoted(settings.picturePath)}));
    // The refusal replaces the progress line, as every other failure does.
    std::string pictureRefusal;
    PictureReading reading;
    reading.crop = settings.crop;
    reading.box = settings.box;
    reading.reproject = settings.reproject;
    reading.nodataMode = settings.terrain.nodataMode;
    ReadingRefusal refused = ReadingRefusal::None;
    if (ReadPictureFile(document.picture, settings.picturePath.c_str(), pictureRefusal, nullptr,
                        sizeRefusal, reading, &refused) != WorkResult::Done) {
        if (!tilesRefusal.empty()) {
            ClearProgress();
            return Refuse(tilesRefusal);
        }
        // What the options ask of this file is the command line's fault.
        if (refused != ReadingRefusal::None) {
            ClearProgress();
            // TRANSLATORS: an option, then why it is refused.
            return Refuse(Filled(_("{} : {}"), {ReadingOption(refused), pictureRefusal}));
        }
        return Fail(pictureRefusal);
    }

    PictureImage& picture = document.picture;
    PictureImage drape;
    if (!settings.drape.empty()) {
        ShowProgress(Filled(_("Chargement de l'image à draper {}…"), {Quoted(settings.drape)}));
        std::string drapeMessage;
        switch (ReadDrape(settings.drape.c_str(), picture, drape, drapeMessage)) {
            case DrapeOutcome::Done: break;
            case DrapeOutcome::Refused: ClearProgress(); return Refuse(drapeMessage);
            case DrapeOutcome::Unreadable:
            case DrapeOutcome::Stopped: return Fail(drapeMessage);
        }
    }
    // As given: with --true-scale, metres, made a level below.
    const std::string cutText = FieldText(SettingRowOf(Setting::CutBelow), settings.terrain);
    if (const auto refused = TakePrintScale(settings, picture, document.settings)) {
        ClearProgress();
        return refused->usage ? Refuse(refused->message) : Fail(refused->message);
    }
    if (settings.trueScale) {
        document.settings.cutBelow =
            CutLevelOfHeight(settings.terrain.cutBelow, picture.lowest, picture.highest);
    }

    ShowProgress(_("Génération du terrain…"));
    // A 16-bit picture or a model comes with its levels.
    const bool mapMade =
        !picture.brightness.values.empty() ||
        ComputeBrightnessMap(picture.pixels.data(), picture.pixelWidth, picture.pixelHeight,
                             picture.brightness) == WorkResult::Done;
    const auto noMemory = [&document] {
        return Fail(
            TerrainMemoryFailure(document.settings.divisionsX, document.settings.divisionsZ));
    };
    if (!mapMade) return Fail(MapMemoryRefusal(picture));
    // The mesh and its writing need the map alone, unless the file carries the picture.
    if (!KeepsPicture(settings)) {
        picture.pixels.Reset();
        picture.sourceBytes.Reset();
    }
    // Full resolution sets the divisions from the map.
    const TerrainRecipe recipe = DocumentRecipe(document);
    if (format.solid && (recipe.divisionsX == 0 || recipe.divisionsZ == 0)) return noSolid();
    if (const std::string refusal = TilesRefusal(recipe); !refusal.empty()) {
        ClearProgress();
        return Refuse(refusal);
    }
    if (const std::string refusal = RecipeRefusal(recipe); !refusal.empty()) return Fail(refusal);
    if (const std::string refusal = CutRefusal(picture.brightness, recipe, cutText);
        !refusal.empty()) {
        ClearProgress();
        return Refuse(refusal);
    }
    if (Simplifies(recipe) && document.settings.quadMode != 0) {
        Tell(SimplifiedQuadsWarning());
    }
    // A dense grid some writers walk straight from the map: no mesh is built.
    DenseGrid dense;
    const bool writesDense =
        settings.drape.empty() && settings.bands.empty() && !settings.colourGiven &&
        WritesDenseGrid(picture.brightness, recipe, settings.format) &&
        DescribeDenseGrid(picture.brightness, recipe.divisionsX, recipe.divisionsZ,
                          recipe.maxHeight, recipe.extent, dense) == WorkResult::Done;
    if (!writesDense &&
        BuildRecipeMesh(picture.brightness, recipe, document.mesh) != WorkResult::Done) {
        return noMemory();
    }

    HeapArray<std::uint8_t> colours;
    ColourImage image;
    if (ComputeExportColours(document.mesh, picture.brightness, recipe.divisionsX,
                             recipe.divisionsZ, settings.format, settings.colour, ramp,
                             HeightsOfPicture(picture), colours, image) != WorkResult::Done) {
        return noMemory();
    }
    const TerrainColouring colouring{image.pixels.empty() ? nullptr : &image,
                                     colours.empty() ? nullptr : colours.data()};

    std::string path = settings.outputPath;
    // The model is then the stream: its name would end up inside it.
    const bool toStandardOutput = IsStandardOutput(path);
    ShowProgress(Filled(_("Écriture de {}…"), {Quoted(path)}));
    std::vector<std::string> names;
    std::vector<float> bands;
    for (const double level : settings.bands) {
        // With --true-scale, metres made a level as the cut's are.
        const double band =
            settings.trueScale ? CutLevelOfHeight(level, picture.lowest, picture.highest) : level;
        bands.push_back(static_cast<float>(band * recipe.maxHeight));
        if (bands.size() > 1 && !(bands[bands.size() - 2] < bands.back())) {
            ClearProgress();
            return Refuse(
                _("Bandes refusées pour --bands : deux niveaux tombent sur la même hauteur du "
                  "modèle"));
        }
    }
    const WriteResult written =
        writesDense ? WriteDenseTerrain(dense, document.picture, document.settings, settings.format,
                                        path, nullptr, &names)
        : !settings.drape.empty()
            ? WriteDrapedTerrain(document.mesh, document.picture, drape, document.settings,
                                 settings.format, path, nullptr, &names)
        : bands.empty()
            ? WriteTerrainOf(document.mesh, document.picture, document.settings, settings.format,
                             path, nullptr, &names, settings.colourGiven ? &colouring : nullptr)
        : bands3mf
            ? WriteHeightBands3mf(document.mesh, document.settings.quadMode != 0,
                                  document.settings.baseThickness, bands, recipe.maxHeight, ramp,
                                  HeightsOfPicture(picture), path, nullptr, &names)
            : WriteHeightBands(document.mesh, document.settings.quadMode != 0,
                               document.settings.baseThickness, bands, path, nullptr, &names);
    if (!written.Ok()) {
        const std::string reason = written.Reason();
        return Fail(WriteFailure(path, reason));
    }

    ClearProgress();
    std::string printed;
    for (const std::string& name : names)
        printed += name + "\n";
    const int status = toStandardOutput ? kExitSuccess : Printed(printed.c_str());
    if (status == kExitSuccess) {
        Tell(writesDense ? DenseModelSizeLine(document, dense, settings.format)
                         : ModelSizeLine(document, settings.format));
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Our texts and the system's reasons for a failure in the user's language.
    StartTranslations();
    RemoveTemporariesOnSignals();
    CommandLine line = ParseConvertArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandAction::ShowHelp: return Printed(ConvertUsageText().c_str());
        case CommandAction::ShowVersion:
            return Printed("kelvarion-convert " KELVARION_VERSION "\n");
        case CommandAction::UsageError: return Refuse(line.error);
        case CommandAction::Convert: break;
    }
    // Before any thread starts: the batch runs this program again per picture.
    if (!line.settings.outputDirectory.empty()) {
        const BatchPlan plan = PlanBatch(line.settings);
        if (!plan.refusal.empty()) return Refuse(plan.refusal);
        return ConvertBatch(line.settings, plan, line.options);
    }

    StartThreadBudget();
    std::optional<tbb::global_control> threads;
    if (line.settings.threads > 0) {
        threads.emplace(tbb::global_control::max_allowed_parallelism,
                        static_cast<std::size_t>(line.settings.threads));
    }
    TerrainDocument document;
    return Convert(line.settings, document);
}
