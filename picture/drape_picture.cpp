/*
 * Reads a picture to lay over a terrain and fits it to the model's extent. ReadAny tries the file
 * as a raster first: georeferenced 8-bit bands are warped onto the grid of a model placed on the
 * ground, or read whole when the model is not placed or the warp finds no reference. Other files
 * go through the ordinary picture reader, unless they are georeferenced and the model is placed,
 * which is refused. What was not warped is cut to the model's share of its own file. A warped
 * drape must cover the model, holes aside, or it is refused with the extent of what is missing.
 */
#include "picture/drape_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "picture/picture_crop.h"
#include "picture/picture_file.h"
#include "picture/picture_loading.h"
#include "platform/raster_drape.h"
#include "platform/raster_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

std::string NoMemoryToDrape(const char* path) {
    return Filled(_("Mémoire insuffisante pour draper {}"), {Named(path)});
}

// The share of its file model was read from, taken of drape's pixels.
DrapeOutcome CutToShare(const char* path, const PictureFootprint& share, PictureImage& drape,
                        std::string& message) {
    const int width = drape.pixelWidth;
    const int height = drape.pixelHeight;
    // Rounds a fraction of a side to a pixel edge, held within 0 and size: 0.25 of 1001 pixels
    // gives 250.
    const auto edge = [](double fraction, int size) {
        return std::clamp(static_cast<int>(std::lround(fraction * size)), 0, size);
    };
    PictureCrop crop;
    // The crop keeps at least one pixel each way: with left 0.999 and right 1.0 of 100 pixels both
    // edges round to 100, so x is held at 99 and the width comes to 1.
    crop.x = std::min(edge(share.left, width), width - 1);
    crop.y = std::min(edge(share.top, height), height - 1);
    crop.width = std::max(edge(share.right, width) - crop.x, 1);
    crop.height = std::max(edge(share.bottom, height) - crop.y, 1);
    // The share is the whole picture, so drape stays as it is and no copy is made.
    if (crop.x == 0 && crop.y == 0 && crop.width == width && crop.height == height) {
        return DrapeOutcome::Done;
    }
    PictureImage cut;
    if (CropPicture(drape, crop, cut) != WorkResult::Done) {
        message = NoMemoryToDrape(path);
        return DrapeOutcome::Unreadable;
    }
    drape = std::move(cut);
    return DrapeOutcome::Done;
}

// What a warp left bare of the model: the pixels the drape does not reach
// but over the model's holes, and the model's sides more than half of
// whose edge they take.
struct Bare {
    std::int64_t pixels = 0;
    std::int64_t all = 0;
    bool west = false;
    bool north = false;
    bool east = false;
    bool south = false;
};

Bare BareOf(const platform::DrapedPixels& draped, const BrightnessMap& map) {
    Bare bare;
    bare.all = static_cast<std::int64_t>(draped.width) * draped.height;
    std::int64_t west = 0, east = 0, north = 0, south = 0;
    for (int y = 0; y < draped.height; ++y) {
        // The drape and the model's map may differ in size, so each place is scaled from one to
        // the other: row 150 of 400 falls on row 75 of 200.
        const std::int64_t row = static_cast<std::int64_t>(y) * map.height / draped.height;
        for (int x = 0; x < draped.width; ++x) {
            if (draped.coverage[static_cast<std::size_t>(y) * draped.width + x] != 0) continue;
            const std::int64_t column = static_cast<std::int64_t>(x) * map.width / draped.width;
            // An empty holes array stands for a map without holes; otherwise a value other than
            // zero marks one.
            if (!map.holes.empty() && map.holes[row * map.width + column] != 0) continue;
            ++bare.pixels;
            // Each comparison adds 1 or 0, and a corner pixel counts for both of its sides.
            west += x == 0;
            east += x == draped.width - 1;
            north += y == 0;
            south += y == draped.height - 1;
        }
    }
    // Doubling keeps the test in whole numbers: of 101 rows, 51 bare ones name the west (102 >
    // 101) and 50 do not. West and east are measured against the height, north and south against
    // the width.
    bare.west = 2 * west > draped.height;
    bare.east = 2 * east > draped.height;
    bare.north = 2 * north > draped.width;
    bare.south = 2 * south > draped.width;
    return bare;
}

// "à l'ouest et au nord": the sides of the model the drape leaves bare.
std::string Sides(const Bare& bare) {
    std::vector<const char*> sides;
    if (bare.west) sides.push_back(_("à l'ouest"));
    if (bare.north) sides.push_back(_("au nord"));
    if (bare.east) sides.push_back(_("à l'est"));
    if (bare.south) sides.push_back(_("au sud"));
    std::string text;
    // The text grows from the left: three sides give the first alone, then the first two with a
    // comma, then the whole closed by the pattern with "et".
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (i == 0) {
            text = sides[i];
        } else if (i + 1 == sides.size()) {
            // TRANSLATORS: the last of a list of sides ("à l'ouest, au nord et à l'est").
            text = Filled(_("{} et {}"), {text, sides[i]});
        } else {
            text = Filled(_("{}, {}"), {text, sides[i]});
        }
    }
    return text;
}

std::string Uncovered(const char* path, const Bare& bare) {
    if (bare.pixels == bare.all) {
        return Filled(_("Image à draper refusée : {} ne couvre pas le modèle : elle n'en couvre "
                        "aucune partie"),
                      {Named(path)});
    }
    // WarpOnto calls this only with bare pixels counted, so the total divided by is above zero.
    const double share = 100.0 * static_cast<double>(bare.pixels) / bare.all;
    std::string percent;
    // Rounding would tell a share of 0.4 as 0 %, as if nothing were missing.
    if (share < 1.0) {
        // TRANSLATORS: a share of the model's surface.
        percent = _("moins de 1 %");
    } else {
        // Held at 99, as a drape that covers nothing has its own text above: 99.7 would round to
        // 100.
        const int rounded = static_cast<int>(std::min(99.0, std::round(share)));
        // TRANSLATORS: a share of the model's surface, in per cent.
        percent = Filled(_("{} %"), {std::to_string(rounded)});
    }
    const std::string sides = Sides(bare);
    // No side is named when the bare pixels lie inside the model or take at most half of each
    // edge.
    if (sides.empty()) {
        // TRANSLATORS: the drape's file, then how much of the model it leaves bare ("50 %").
        return Filled(_("Image à draper refusée : {} ne couvre pas le modèle : {} de sa surface "
                        "restent hors de l'image"),
                      {Named(path), percent});
    }
    // TRANSLATORS: the drape's file, how much of the model it leaves bare ("50 %"),
    // and on which sides ("à l'ouest et au nord").
    return Filled(_("Image à draper refusée : {} ne couvre pas le modèle : {} de sa surface "
                    "restent hors de l'image, {}"),
                  {Named(path), percent, sides});
}

// The reference alone decides; the footprint's transform is not looked at.
bool Placed(const PictureFootprint& footprint) { return !footprint.reference.empty(); }

// A georeferenced drape of 8-bit bands on a model placed on the ground.
DrapeOutcome WarpOnto(const char* path, platform::RasterFile& raster, const PictureImage& model,
                      PictureImage& drape, std::string& message, bool& unreferenced,
                      WorkProgress* progress) {
    // The target of the warp is the model's own grid: its transform, reference and size in pixels.
    platform::GroundGrid grid;
    std::copy(model.footprint.transform, model.footprint.transform + 6, grid.transform);
    grid.reference = model.footprint.reference;
    grid.width = model.pixelWidth;
    grid.height = model.pixelHeight;
    platform::DrapedPixels draped;
    std::string reason;
    // Serves twice: the warp polls it while it works, and it is asked again afterwards because a
    // Failed result may also come from a stop.
    const auto stop = [progress] { return StopRequested(progress); };
    switch (platform::WarpPictureOnto(raster, grid, kMaxPictureSide, kMaxPicturePixels, draped,
                                      reason, stop)) {
        case platform::DrapeFit::Placed: break;
        // Not an error: ReadAny sees the flag and reads the bands whole instead.
        case platform::DrapeFit::Unreferenced: unreferenced = true; return DrapeOutcome::Done;
        case platform::DrapeFit::Failed:
            // Asked before the reason is looked at, so that a stop leaves no failure message.
            if (stop()) return DrapeOutcome::Stopped;
            // A failure without a reason is told as a lack of memory; ReadBands follows the same
            // rule.
            if (reason.empty()) {
                message = NoMemoryToDrape(path);
                return DrapeOutcome::Unreadable;
            }
            // TRANSLATORS: {1} is the reason, often the library's.
            message = Filled(_("Image à draper refusée : {} ne se place pas sur le modèle : {}"),
                             {Named(path), PrintableText(reason)});
            return DrapeOutcome::Refused;
    }
    // The pixels are handed to drape, four bytes each, while the coverage stays here and is freed
    // once BareOf has read it.
    drape.pixels.Adopt(draped.pixels, 4 * static_cast<std::size_t>(draped.width) * draped.height);
    const Bare bare = BareOf(draped, model.brightness);
    std::free(draped.coverage);
    // One bare pixel is enough to refuse the drape; the pixels it was just given are dropped with
    // it.
    if (bare.pixels > 0) {
        message = Uncovered(path, bare);
        drape = PictureImage{};
        return DrapeOutcome::Refused;
    }
    drape.pixelWidth = static_cast<std::int16_t>(draped.width);
    drape.pixelHeight = static_cast<std::int16_t>(draped.height);
    return DrapeOutcome::Done;
}

// A georeferenced drape of 8-bit bands over a model that is not placed:
// its bands whole, as a picture's.
DrapeOutcome ReadBands(const char* path, platform::RasterFile& raster,
                       const platform::RasterDescription& description, PictureImage& drape,
                       std::string& message) {
    // Judged from the description, before any pixel is read. The product is taken in 64 bits so
    // that two large sides cannot overflow it.
    if (description.width > kMaxPictureSide || description.height > kMaxPictureSide ||
        static_cast<std::int64_t>(description.width) * description.height > kMaxPicturePixels) {
        message = Filled(
            _("Image trop grande : {} fait {} x {} pixels, au plus {} pixels de côté "
              "et {} en tout"),
            {Named(path), std::to_string(description.width), std::to_string(description.height),
             std::to_string(kMaxPictureSide), std::to_string(kMaxPicturePixels)});
        return DrapeOutcome::Unreadable;
    }
    std::string reason;
    std::uint8_t* pixels = platform::ReadPictureBands(raster, reason);
    if (pixels == nullptr) {
        message = reason.empty() ? NoMemoryToDrape(path) : CannotRead(path, PrintableText(reason));
        return DrapeOutcome::Unreadable;
    }
    drape.pixels.Adopt(pixels,
                       4 * static_cast<std::size_t>(description.width) * description.height);
    drape.pixelWidth = static_cast<std::int16_t>(description.width);
    drape.pixelHeight = static_cast<std::int16_t>(description.height);
    return DrapeOutcome::Done;
}

DrapeOutcome ReadAny(const char* path, const PictureImage& model, PictureImage& drape,
                     std::string& message, WorkProgress* progress) {
    platform::RasterDescription description;
    std::string reason;
    platform::RasterFile* raster = platform::OpenRaster(path, description, reason);
    // Bands alone are not enough: a raster without georeference goes to the ordinary picture
    // reader below.
    const bool bands =
        raster != nullptr && description.georeferenced && platform::HasPictureBands(*raster);
    if (raster != nullptr && bands) {
        // True from the start for a model that is not placed. WarpOnto can set it as well, so the
        // test for ReadBands comes after the warp and is not its else branch.
        bool unreferenced = !Placed(model.footprint);
        DrapeOutcome outcome = DrapeOutcome::Done;
        if (!unreferenced) {
            outcome = WarpOnto(path, *raster, model, drape, message, unreferenced, progress);
        }
        if (unreferenced) outcome = ReadBands(path, *raster, description, drape, message);
        platform::CloseRaster(raster);
        // A warped drape already lies on the model's grid; cutting it to the share would take a
        // part of it twice. Only bands read whole go on to the cut.
        if (outcome != DrapeOutcome::Done || !unreferenced) return outcome;
        return CutToShare(path, model.footprint, drape, message);
    }
    // From here on the pointer is only compared with null, never followed; the description is a
    // local and stays usable.
    platform::CloseRaster(raster);
    // Refused rather than read as a plain picture, which would be laid over the model without
    // regard to its place on the ground.
    if (raster != nullptr && description.georeferenced && Placed(model.footprint)) {
        message = Filled(_("Image à draper refusée : {} n'a pas de bandes de 8 bits (gris ou "
                           "rouge, vert, bleu, et leur opacité) à placer sur le modèle"),
                         {Named(path)});
        return DrapeOutcome::Refused;
    }
    switch (ReadPictureFile(drape, path, message, progress)) {
        case WorkResult::Done: break;
        case WorkResult::Stopped: return DrapeOutcome::Stopped;
        default: return DrapeOutcome::Unreadable;
    }
    // Only its pixels are laid over the terrain.
    drape.brightness = BrightnessMap{};
    drape.elevation = false;
    drape.georeferenced = false;
    drape.footprint = PictureFootprint{};
    // The share comes from the model's footprint, not from the drape's own, which was just
    // cleared.
    return CutToShare(path, model.footprint, drape, message);
}

}  // namespace

DrapeOutcome ReadDrape(const char* path, const PictureImage& model, PictureImage& drape,
                       std::string& message, WorkProgress* progress) {
    drape = PictureImage{};
    const DrapeOutcome outcome = ReadAny(path, model, drape, message, progress);
    // A step can fail after drape was filled, as when the bands are read and the cut then lacks
    // memory; the caller gets an empty picture, not a half-made one.
    if (outcome != DrapeOutcome::Done) drape = PictureImage{};
    return outcome;
}
