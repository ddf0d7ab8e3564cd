#include "picture/raster_loading.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_file.h"
#include "platform/translation.h"
#include "terrain/elevation_levels.h"
#include "terrain/message_pattern.h"
#include "terrain/parallel_ranges.h"
#include "terrain/printable_text.h"

namespace {

// Rows of 16-bit samples read at a time: a few megabytes at most, whatever
// the picture's size.
constexpr int kRowBatch = 64;

const char* const kPicturePhase = N_("Lecture de l'image");

std::string NoMemoryToRead(const char* path) {
    return Filled(_("Mémoire insuffisante pour lire {}"), {Named(path)});
}

// Marks the samples that are nodata or not finite in map.holes, left empty
// when there is none; false when memory runs out.
bool MarkHoles(BrightnessMap& map, const platform::RasterDescription& description) {
    const double* values = map.values.data();
    const std::size_t count = map.values.size();
    const auto hole = [&](double v) {
        return !std::isfinite(v) || (description.hasNodata && v == description.nodata);
    };
    map.holes.Reset();
    if (std::none_of(values, values + count, hole)) return true;
    if (!map.holes.Allocate(count)) return false;
    for (std::size_t i = 0; i < count; ++i)
        map.holes[i] = hole(values[i]) ? 1 : 0;
    return true;
}

// Its phase counts the reading, the holes, the levels and the grey pixels.
WorkResult LoadElevation(PictureImage& image, const char* path, platform::RasterFile& file,
                         const platform::RasterDescription& description,
                         const platform::RasterWindow& window, std::int32_t nodataMode,
                         std::string& message, WorkProgress* progress) {
    BeginPhase(progress, _(kPicturePhase), 4);
    std::string reason;
    if (!platform::ReadElevationSamples(file, window, image.brightness.values.data(), reason)) {
        message = HeightsUnreadable(path, reason);
        return WorkResult::Refused;
    }
    if (StopRequested(progress)) return WorkResult::Stopped;
    AdvancePhase(progress, 1);
    const std::size_t count =
        static_cast<std::size_t>(description.width) * static_cast<std::size_t>(description.height);
    BrightnessMap& map = image.brightness;
    const auto noMemory = [&] {
        message = NoMemoryToRead(path);
        return WorkResult::Refused;
    };
    if (!MarkHoles(map, description)) return noMemory();
    // Filled from their edges before the levels are made: a hole then
    // stands at its surroundings' height, not at the lowest.
    if (nodataMode == kNodataFill && !map.holes.empty()) {
        const auto stop = [progress] { return StopRequested(progress); };
        if (!platform::FillHoles(map.values.data(), map.holes.data(), description.width,
                                 description.height, reason, stop)) {
            if (stop()) return WorkResult::Stopped;
            // TRANSLATORS: {1} is the reason, often the library's.
            message = Filled(_("Impossible de combler les trous de {} : {}"),
                             {Named(path), PrintableText(reason)});
            return WorkResult::Refused;
        }
        if (!MarkHoles(map, description)) return noMemory();
    }
    if (StopRequested(progress)) return WorkResult::Stopped;
    AdvancePhase(progress, 1);
    const ElevationRange range = HeightsToLevels(image.brightness.values.data(), count,
                                                 description.hasNodata, description.nodata);
    if (range.validCount == 0) {
        message = NoValidHeight(path);
        return WorkResult::Refused;
    }
    if (StopRequested(progress)) return WorkResult::Stopped;
    AdvancePhase(progress, 1);
    LevelsToGreyPixels(image.brightness.values.data(), count, image.pixels.data());
    image.elevation = true;
    image.lowest = range.lowest;
    image.highest = range.highest;
    // A georeferencing that gives no finite ground (NaN or infinite in its
    // geotransform, or a pixel of no size) tells nothing of the model's
    // real extent: its proportions are its pixels', and --true-scale has
    // no relief to show.
    const auto ground = [](double length) { return std::isfinite(length) && length > 0.0; };
    image.georeferenced = description.georeferenced && ground(description.groundWidth) &&
                          ground(description.groundHeight);
    image.groundWidth = description.groundWidth;
    image.groundHeight = description.groundHeight;
    FinishPhase(progress);
    return WorkResult::Done;
}

// Its phase counts the rows.
WorkResult LoadPicture16(PictureImage& image, const char* path, platform::RasterFile& file,
                         const platform::RasterDescription& description,
                         const platform::RasterWindow& window, std::string& message,
                         WorkProgress* progress) {
    const int bands = description.colourBands + (description.alphaBand >= 0 ? 1 : 0);
    const std::size_t width = static_cast<std::size_t>(description.width);
    HeapArray<std::uint16_t> samples;
    if (!samples.Allocate(width * bands * kRowBatch)) {
        message = NoMemoryToRead(path);
        return WorkResult::Refused;
    }
    BeginPhase(progress, _(kPicturePhase), description.height);
    double* const levels = image.brightness.values.data();
    std::uint8_t* const pixels = image.pixels.data();
    for (int first = 0; first < description.height; first += kRowBatch) {
        const int count = std::min(kRowBatch, description.height - first);
        std::string reason;
        if (!platform::ReadPictureRows16(file, window, first, count, samples.data(), reason)) {
            message = CannotRead(path, PrintableText(reason));
            return WorkResult::Refused;
        }
        // Each row's levels and pixels are its own, made on any core.
        const bool whole = ForEachRange(
            count, 1,
            [&](std::int64_t begin, std::int64_t end) {
                for (std::int64_t r = begin; r < end; ++r) {
                    const auto row = static_cast<std::size_t>(first + r);
                    Picture16RowLevels(samples.data() + width * bands * r, description.width, bands,
                                       description.colourBands, description.alphaBand,
                                       levels + width * row, pixels + 4 * width * row);
                }
            },
            progress);
        if (!whole) return WorkResult::Stopped;
    }
    FinishPhase(progress);
    return WorkResult::Done;
}

}  // namespace

std::string HeightsUnreadable(const char* path, const std::string& reason) {
    // TRANSLATORS: {1} is the reason, often the library's.
    return Filled(_("Impossible de lire les altitudes de {} : {}"),
                  {Named(path), PrintableText(reason)});
}

std::string NoValidHeight(const char* path) {
    return Filled(_("Aucune altitude valide dans {}"), {Named(path)});
}

WorkResult LoadRaster(PictureImage& image, const char* path, platform::RasterFile& file,
                      const platform::RasterDescription& description,
                      const platform::RasterWindow& window, std::int32_t nodataMode,
                      std::string& message, WorkProgress* progress) {
    const std::size_t count =
        static_cast<std::size_t>(description.width) * static_cast<std::size_t>(description.height);
    image.pixelWidth = static_cast<std::int16_t>(description.width);
    image.pixelHeight = static_cast<std::int16_t>(description.height);
    if (!image.pixels.Allocate(4 * count) || !image.brightness.values.Allocate(count)) {
        message = NoMemoryToRead(path);
        return WorkResult::Refused;
    }
    image.brightness.width = description.width;
    image.brightness.height = description.height;
    if (description.kind == platform::RasterKind::Elevation) {
        return LoadElevation(image, path, file, description, window, nodataMode, message, progress);
    }
    return LoadPicture16(image, path, file, description, window, message, progress);
}
