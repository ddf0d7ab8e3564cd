#include "picture/picture_window.h"

#include <cstdio>

#include "picture/picture_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

// The box as the user gave it: west,south,east,north, a point in each number
// whatever the language, as the option takes it.
std::string BoxCorners(const GroundBox& box) {
    char text[160];
    std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g,%.9g", box.west, box.south, box.east,
                  box.north);
    return text;
}

}  // namespace

std::string CropOutside(const char* path, const PictureCrop& crop, int width, int height) {
    char zone[96];
    std::snprintf(zone, sizeof zone, "%d,%d,%d,%d", crop.x, crop.y, crop.width, crop.height);
    if (crop.width <= 0 || crop.height <= 0) {
        // TRANSLATORS: {} is the crop as given, x,y,width,height in pixels.
        return Filled(_("la zone {} ne contient aucun pixel"), {zone});
    }
    // TRANSLATORS: the crop as given (x,y,width,height), the file, its width and height.
    return Filled(_("la zone {} sort de {}, qui fait {} x {} pixels"),
                  {zone, Named(path), std::to_string(width), std::to_string(height)});
}

std::string NotGeoreferenced(const char* path) {
    return Filled(_("{} n'est pas un modèle géoréférencé"), {Named(path)});
}

std::string NotGeographic(const char* path) {
    return Filled(_("{} n'est pas un modèle géographique (en degrés)"), {Named(path)});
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
                // TRANSLATORS: {0} is the box as given (west,south,east,north).
                message = Filled(_("la boîte {} ne couvre aucun pixel de {}"),
                                 {BoxCorners(box), Named(path)});
                return false;
            case platform::BoxFit::Unreferenced: message = NotGeoreferenced(path); return false;
            case platform::BoxFit::Failed:
                // TRANSLATORS: the box as given (west,south,east,north), the
                // file, and the reason.
                message = Filled(_("la boîte {} ne se place pas sur {} : {}"),
                                 {BoxCorners(box), Named(path), PrintableText(reason)});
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
