#include "picture/picture_window.h"

#include <cstdio>
#include <cstring>

#include "picture/picture_file.h"
#include "terrain/printable_text.h"

namespace {

std::string BoxText(const GroundBox& box) {
    char text[160];
    std::snprintf(text, sizeof text, "la boîte %.9g,%.9g,%.9g,%.9g", box.west, box.south, box.east,
                  box.north);
    return text;
}

}  // namespace

std::string CropOutside(const char* path, const PictureCrop& crop, int width, int height) {
    char text[160];
    std::snprintf(text, sizeof text, "la zone %d,%d,%d,%d", crop.x, crop.y, crop.width,
                  crop.height);
    if (crop.width <= 0 || crop.height <= 0) return std::string(text) + " ne contient aucun pixel";
    std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), " sort de ");
    char size[64];
    std::snprintf(size, sizeof size, ", qui fait %d x %d pixels", width, height);
    return text + Named(path) + size;
}

std::string NotGeoreferenced(const char* path) {
    return Named(path) + " n'est pas un modèle géoréférencé";
}

std::string NotGeographic(const char* path) {
    return Named(path) + " n'est pas un modèle géographique (en degrés)";
}

// The window of the raster that reading asks for, or the refusal; the
// whole raster without a crop or a box.
bool WindowToRead(const char* path, platform::RasterFile& raster,
                  const platform::RasterDescription& description, const PictureReading& reading,
                  platform::RasterWindow& window, std::string& message, ReadingRefusal& refusal) {
    window = platform::RasterWindow{0, 0, description.width, description.height};
    if (reading.box) {
        refusal = ReadingRefusal::Box;
        if (description.kind != platform::RasterKind::Elevation || !description.georeferenced) {
            message = NotGeoreferenced(path);
            return false;
        }
        const GroundBox& box = *reading.box;
        std::string reason;
        switch (
            platform::BoxWindow(raster, box.west, box.south, box.east, box.north, window, reason)) {
            case platform::BoxFit::Inside: break;
            case platform::BoxFit::Missed:
                message = BoxText(box) + " ne couvre aucun pixel de " + Named(path);
                return false;
            case platform::BoxFit::Unreferenced: message = NotGeoreferenced(path); return false;
            case platform::BoxFit::Failed:
                message = BoxText(box) + " ne se place pas sur " + Named(path) + " : " +
                          PrintableText(reason);
                return false;
        }
    } else if (Crops(reading.crop)) {
        const PictureCrop& crop = reading.crop;
        if (!CropInside(crop, description.width, description.height)) {
            message = CropOutside(path, crop, description.width, description.height);
            refusal = ReadingRefusal::Crop;
            return false;
        }
        window = platform::RasterWindow{crop.x, crop.y, crop.width, crop.height};
    }
    refusal = ReadingRefusal::None;
    return true;
}
