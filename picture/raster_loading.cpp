#include "picture/raster_loading.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "picture/picture_file.h"
#include "terrain/elevation_levels.h"
#include "terrain/parallel_ranges.h"

namespace {

// Rows of 16-bit samples read at a time: a few megabytes at most, whatever
// the picture's size.
constexpr int kRowBatch = 64;

int LoadElevation(PictureImage& image, const char* path, platform::RasterFile& file,
                  const platform::RasterDescription& description, std::string& message) {
    std::string reason;
    if (!platform::ReadElevationSamples(file, image.brightness.values, reason)) {
        message = "Impossible de lire les altitudes de " + Named(path) + " : " + reason;
        return 0;
    }
    const std::size_t count =
        static_cast<std::size_t>(description.width) * static_cast<std::size_t>(description.height);
    const ElevationRange range =
        HeightsToLevels(image.brightness.values, count, description.hasNodata, description.nodata);
    if (range.validCount == 0) {
        message = "Aucune altitude valide dans " + Named(path);
        return 0;
    }
    LevelsToGreyPixels(image.brightness.values, count, image.pixels);
    image.elevation = true;
    image.lowest = range.lowest;
    image.highest = range.highest;
    image.georeferenced = description.georeferenced;
    image.groundWidth = description.groundWidth;
    image.groundHeight = description.groundHeight;
    return 1;
}

int LoadPicture16(PictureImage& image, const char* path, platform::RasterFile& file,
                  const platform::RasterDescription& description, std::string& message) {
    const int bands = description.colourBands + (description.alphaBand >= 0 ? 1 : 0);
    const std::size_t width = static_cast<std::size_t>(description.width);
    std::vector<std::uint16_t> samples;
    try {
        samples.resize(width * bands * kRowBatch);
    } catch (const std::bad_alloc&) {
        message = "Mémoire insuffisante pour lire " + Named(path);
        return 0;
    }
    for (int first = 0; first < description.height; first += kRowBatch) {
        const int count = std::min(kRowBatch, description.height - first);
        std::string reason;
        if (!platform::ReadPictureRows16(file, first, count, samples.data(), reason)) {
            message = "Impossible de lire " + Named(path) + " : " + reason;
            return 0;
        }
        // Each row's levels and pixels are its own, made on any core.
        ForEachRange(count, 1, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t r = begin; r < end; ++r) {
                const auto row = static_cast<std::size_t>(first + r);
                Picture16RowLevels(samples.data() + width * bands * r, description.width, bands,
                                   description.colourBands, description.alphaBand,
                                   image.brightness.values + width * row,
                                   image.pixels + 4 * width * row);
            }
        });
    }
    return 1;
}

}  // namespace

int LoadRaster(PictureImage& image, const char* path, platform::RasterFile& file,
               const platform::RasterDescription& description, std::string& message) {
    const std::size_t count =
        static_cast<std::size_t>(description.width) * static_cast<std::size_t>(description.height);
    image.pixelWidth = static_cast<std::int16_t>(description.width);
    image.pixelHeight = static_cast<std::int16_t>(description.height);
    image.pixels = static_cast<std::uint8_t*>(std::malloc(4 * count));
    image.brightness.values = static_cast<double*>(std::malloc(sizeof(double) * count));
    if (image.pixels == nullptr || image.brightness.values == nullptr) {
        message = "Mémoire insuffisante pour lire " + Named(path);
        return 0;
    }
    image.brightness.width = description.width;
    image.brightness.height = description.height;
    if (description.kind == platform::RasterKind::Elevation) {
        return LoadElevation(image, path, file, description, message);
    }
    return LoadPicture16(image, path, file, description, message);
}
