#include "picture/picture_loading.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "picture/bmp_layout.h"
#include "picture/jpeg_layout.h"
#include "picture/picture_crop.h"
#include "picture/picture_file.h"
#include "picture/picture_window.h"
#include "picture/raster_loading.h"
#include "picture/xbm_size.h"
#include "platform/picture_loader.h"
#include "platform/raster_file.h"
#include "platform/screen.h"
#include "platform/translation.h"
#include "terrain/brightness_map.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

const char* const kPicturePhase = N_("Lecture de l'image");

// Enough for the header of every accepted format but TIFF, whose directory
// may lie anywhere (the raster reader measures TIFF first).
constexpr std::size_t kHeaderBytes = std::size_t{1} << 20;

// libjpeg-turbo's own tools stop at 100 scans by default; a real
// progressive picture has about ten.
constexpr int kMaxJpegScans = 100;

// Formats whose header tells the picture's size before any pixel is
// decoded; the decoder's other loaders (SVG, ICNS, QTIF, ANI, ...) only know
// it once they have decoded all, however much that asks.
bool SizedByHeader(const std::string& format) {
    for (const char* name :
         {"bmp", "jpeg", "gif", "png", "tiff", "pnm", "tga", "ico", "xbm", "xpm", "wmf"}) {
        if (format == name) return true;
    }
    return false;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string NoPicture(const char* path) {
    return Filled(_("Impossible d'obtenir l'interface IPICTURE : {} n'est pas une image"),
                  {Named(path)});
}

std::string Truncated(const char* path) {
    return Filled(_("Fichier corrompu : {} : l'image est tronquée ou illisible"), {Named(path)});
}

std::string OutOfMemoryFor(const char* path, std::size_t size) {
    return Filled(_("Mémoire insuffisante pour lire {} : le fichier fait {} octets"),
                  {Named(path), std::to_string(size)});
}

// Extensions that only elevation models use.
bool HasModelOnlyExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
    for (const char* extension : {".hgt", ".asc", ".dem", ".bil", ".flt", ".grd", ".ter", ".xyz"}) {
        if (strcasecmp(dot, extension) == 0) return true;
    }
    return false;
}

// Refuses, before decoding, a size that the 16-bit fields or memory cannot take.
bool AcceptPixelSize(const char* path, int width, int height, std::string& message) {
    const std::string across = std::to_string(width);
    const std::string down = std::to_string(height);
    if (width <= 0 || height <= 0) {
        message = Filled(_("Image vide : {} fait {} x {} pixels"), {Named(path), across, down});
    } else if (width > kMaxPictureSide || height > kMaxPictureSide) {
        message = Filled(_("Image trop grande : {} fait {} x {} pixels, au plus {} pixels de côté"),
                         {Named(path), across, down, std::to_string(kMaxPictureSide)});
    } else if (std::int64_t{width} * height > kMaxPicturePixels) {
        message = Filled(_("Image trop grande : {} fait {} x {} pixels, au plus {} pixels en tout"),
                         {Named(path), across, down, std::to_string(kMaxPicturePixels)});
    } else {
        return true;
    }
    return false;
}

bool AcceptedByCaller(const PictureSizeCheck& sizeCheck, int width, int height,
                      std::string& message) {
    if (!sizeCheck) return true;
    message = sizeCheck(width, height);
    return message.empty();
}

using Bytes = HeapArray<std::uint8_t>;

// The whole file, asked for only once its header has been accepted.
Bytes ReadWholeFile(int file, const char* path, std::size_t size, std::string& message) {
    Bytes bytes;
    if (!bytes.Allocate(size)) {
        message = OutOfMemoryFor(path, size);
    } else if (lseek(file, 0, SEEK_SET) != 0) {
        message = CannotRead(path, std::strerror(errno));
        bytes.Reset();
    } else if (!ReadFileBytes(file, path, bytes.data(), size, message)) {
        bytes.Reset();
    }
    return bytes;
}

// A JPEG whose scans would take minutes, or that stops before its end, is
// refused before the decoder sees it: the decoder would fill in what is
// missing without a word.
bool AcceptJpeg(const char* path, const std::uint8_t* bytes, std::size_t size,
                std::string& message) {
    const JpegLayout layout = ReadJpegLayout(bytes, size);
    if (layout.scans > kMaxJpegScans) {
        message =
            Filled(_("Image refusée : {} est un JPEG de {} passes, au plus {} : son décodage "
                     "prendrait trop de temps"),
                   {Named(path), std::to_string(layout.scans), std::to_string(kMaxJpegScans)});
        return false;
    }
    if (!layout.complete) {
        message = Truncated(path);
        return false;
    }
    return true;
}

// An indexed BMP whose palette the decoder would misread, its rows after a
// gap or an OS/2 palette cut to the colours used, is laid out again for it;
// size becomes that of the new bytes. False, with the reason, when memory
// runs out.
bool LayOutForDecoder(const char* path, Bytes& whole, std::size_t& size, std::string& message) {
    const std::optional<BmpRelayout> layout = BmpRelayoutOf(whole.data(), size);
    if (!layout) return true;
    Bytes laid;
    if (!LayOutBmp(whole.data(), size, *layout, laid)) {
        message = OutOfMemoryFor(path, size);
        return false;
    }
    whole = std::move(laid);
    size = whole.size();
    return true;
}

// The type of a JPEG or PNG file, which other files can carry as it is; else null.
const char* CarriedMime(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kJpeg && std::memcmp(bytes, kJpeg, sizeof kJpeg) == 0) return "image/jpeg";
    if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) return "image/png";
    return nullptr;
}

// The picture decoder's road: 8 bits a sample, the map made later from the
// pixels. The format and the size come from the header alone; the whole
// file is read only once they are accepted. Its phase counts the reading and
// the decoding.
WorkResult LoadDecodedPicture(PictureImage& image, const char* path, int file, std::size_t fileSize,
                              const PictureSizeCheck& sizeCheck, const PictureCrop& crop,
                              std::string& message, ReadingRefusal& refusal,
                              WorkProgress* progress) {
    constexpr WorkResult kRefused = WorkResult::Refused;
    BeginPhase(progress, _(kPicturePhase), 2);
    std::vector<std::uint8_t> header(std::min(fileSize, kHeaderBytes));
    if (!ReadFileBytes(file, path, header.data(), header.size(), message)) return kRefused;
    const std::string format = platform::PictureFormatName(header.data(), header.size());
    if (format.empty()) {
        message = NoPicture(path);
        return kRefused;
    }
    if (!SizedByHeader(format)) {
        // TRANSLATORS: {1} is the format's name (SVG, ICNS…).
        message = Filled(_("Format d'image refusé : {} est une image {}, dont la taille ne se "
                           "connaît qu'après l'avoir décodée entière"),
                         {Named(path), Upper(format)});
        return kRefused;
    }
    const int dotsPerInch = platform::ScreenDotsPerInch();
    int width = 0;
    int height = 0;
    Bytes whole;
    // An X bitmap's size is in its text, which the decoder reads only whole.
    bool sized = format == "xbm" ? ReadXbmSize(header.data(), header.size(), width, height)
                                 : platform::ReadPictureSize(header.data(), header.size(),
                                                             dotsPerInch, width, height);
    if (!sized && header.size() < fileSize && format == "tiff") {
        whole = ReadWholeFile(file, path, fileSize, message);
        if (!whole) return kRefused;
        sized = platform::ReadPictureSize(whole.data(), fileSize, dotsPerInch, width, height);
    }
    if (!sized) {
        // A metafile's placeable header starts with the key D7 CD C6 9A.
        message = Filled(format == "wmf" && header[0] != 0xD7
                             ? _("Format d'image refusé : {} est un métafichier sans en-tête de "
                                 "placement, dont la taille est inconnue")
                             : _("Fichier corrompu : {} : son en-tête ne donne pas de taille"),
                         {Named(path)});
        return kRefused;
    }
    if (!AcceptPixelSize(path, width, height, message)) return kRefused;
    if (Crops(crop) && !CropInside(crop, width, height)) {
        message = CropOutside(path, crop, width, height);
        refusal = ReadingRefusal::Crop;
        return kRefused;
    }
    if (!AcceptedByCaller(sizeCheck, Crops(crop) ? crop.width : width,
                          Crops(crop) ? crop.height : height, message)) {
        return kRefused;
    }
    if (!whole) whole = ReadWholeFile(file, path, fileSize, message);
    if (!whole) return kRefused;
    if (format == "jpeg" && !AcceptJpeg(path, whole.data(), fileSize, message)) return kRefused;
    std::size_t decodedSize = fileSize;
    if (format == "bmp" && !LayOutForDecoder(path, whole, decodedSize, message)) return kRefused;
    // The decode cannot be stopped once begun: a stop is met before it.
    if (StopRequested(progress)) return WorkResult::Stopped;
    AdvancePhase(progress, 1);

    platform::DecodeFailure failure = platform::DecodeFailure::None;
    std::uint8_t* pixels =
        platform::DecodePicturePixels(whole.data(), decodedSize, width, height, failure);
    if (pixels == nullptr) {
        message = failure == platform::DecodeFailure::OutOfMemory
                      ? Filled(_("Mémoire insuffisante pour décoder {} ({} x {} pixels)"),
                               {Named(path), std::to_string(width), std::to_string(height)})
                      : Truncated(path);
        return kRefused;
    }
    image.pixels.Adopt(pixels, 4 * static_cast<std::size_t>(width) * height);
    if (const char* mime = CarriedMime(whole.data(), decodedSize)) {
        image.sourceMime = mime;
        image.sourceBytes = std::move(whole);
    }
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    if (Crops(crop)) {
        PictureImage cropped;
        if (CropPicture(image, crop, cropped) != WorkResult::Done) {
            message = Filled(_("Mémoire insuffisante pour recadrer {}"), {Named(path)});
            return kRefused;
        }
        image = std::move(cropped);
    }
    FinishPhase(progress);
    return WorkResult::Done;
}

std::string CannotReproject(const char* path, const std::string& reason) {
    // TRANSLATORS: {1} is the reason, often the library's.
    return Filled(_("Impossible de reprojeter {} : {}"), {Named(path), PrintableText(reason)});
}

// The share of a raster of width x height that window is.
PictureFootprint ShareOf(const platform::RasterWindow& window, int width, int height) {
    PictureFootprint share;
    share.left = static_cast<double>(window.x) / width;
    share.top = static_cast<double>(window.y) / height;
    share.right = static_cast<double>(window.x + window.width) / width;
    share.bottom = static_cast<double>(window.y + window.height) / height;
    return share;
}

// share, and the ground window of raster covers when it has one.
void PlaceOnGround(platform::RasterFile& raster, const platform::RasterWindow& window,
                   const PictureFootprint& share, PictureFootprint& footprint) {
    footprint = share;
    platform::WindowGround(raster, window, footprint.transform, footprint.reference);
}

// A 16-bit picture or a model, its window alone, warped when reading asks.
WorkResult LoadRasterWindow(PictureImage& image, const char* path, platform::RasterFile& raster,
                            platform::RasterDescription description,
                            const PictureSizeCheck& sizeCheck, const PictureReading& reading,
                            std::string& message, ReadingRefusal& refusal, WorkProgress* progress) {
    platform::RasterWindow window;
    if (!WindowToRead(path, raster, description, reading, window, message, refusal)) {
        return WorkResult::Refused;
    }
    if (reading.reproject &&
        (description.kind != platform::RasterKind::Elevation || !description.geographic)) {
        message = NotGeographic(path);
        refusal = ReadingRefusal::Reproject;
        return WorkResult::Refused;
    }
    const bool whole = window.width == description.width && window.height == description.height;
    const PictureFootprint share = ShareOf(window, description.width, description.height);
    if (!reading.reproject) {
        // A whole raster is measured as it always was.
        if (!whole) platform::DescribeWindow(raster, window, description);
        if (!AcceptPixelSize(path, description.width, description.height, message) ||
            !AcceptedByCaller(sizeCheck, description.width, description.height, message)) {
            return WorkResult::Refused;
        }
        const WorkResult loaded = LoadRaster(image, path, raster, description, window,
                                             reading.nodataMode, message, progress);
        PlaceOnGround(raster, window, share, image.footprint);
        return loaded;
    }
    // The window is read whole before it is warped.
    if (!AcceptPixelSize(path, window.width, window.height, message)) return WorkResult::Refused;
    platform::UtmWarp warp;
    std::string reason;
    if (!platform::PlanUtmWarp(raster, window, warp, reason)) {
        message = CannotReproject(path, reason);
        return WorkResult::Refused;
    }
    if (!AcceptPixelSize(path, warp.width, warp.height, message) ||
        !AcceptedByCaller(sizeCheck, warp.width, warp.height, message)) {
        return WorkResult::Refused;
    }
    if (StopRequested(progress)) return WorkResult::Stopped;
    const auto stop = [progress] { return StopRequested(progress); };
    platform::RasterFile* warped =
        platform::WarpToUtm(raster, window, warp, description, reason, stop);
    if (warped == nullptr) {
        if (stop()) return WorkResult::Stopped;
        message = CannotReproject(path, reason);
        return WorkResult::Refused;
    }
    const WorkResult loaded =
        LoadRaster(image, path, *warped, description,
                   platform::RasterWindow{0, 0, description.width, description.height},
                   reading.nodataMode, message, progress);
    PlaceOnGround(*warped, platform::RasterWindow{0, 0, description.width, description.height},
                  share, image.footprint);
    platform::CloseRaster(warped);
    return loaded;
}

}  // namespace

WorkResult ReadPictureFile(PictureImage& image, const char* path, std::string& message,
                           WorkProgress* progress, const PictureSizeCheck& sizeCheck,
                           const PictureReading& reading, ReadingRefusal* refusal) {
    image = PictureImage{};
    ReadingRefusal refused = ReadingRefusal::None;
    struct stat status;
    const int file = OpenPictureFile(path, status, message);
    if (refusal != nullptr) *refusal = refused;
    if (file < 0) return WorkResult::Refused;
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    std::string reason;
    platform::RasterDescription description;
    platform::RasterFile* raster = platform::OpenRaster(path, description, reason);
    WorkResult loaded = WorkResult::Refused;
    if (raster != nullptr && description.kind != platform::RasterKind::Picture8) {
        // Only a window of a raster is read: it alone must fit.
        if ((Crops(reading.crop) || reading.box || reading.reproject ||
             AcceptPixelSize(path, description.width, description.height, message))) {
            loaded = LoadRasterWindow(image, path, *raster, description, sizeCheck, reading,
                                      message, refused, progress);
        }
    } else if (reading.box) {
        message = NotGeoreferenced(path);
        refused = ReadingRefusal::Box;
    } else if (reading.reproject) {
        message = NotGeographic(path);
        refused = ReadingRefusal::Reproject;
    } else if (raster == nullptr ||
               AcceptPixelSize(path, description.width, description.height, message)) {
        // The raster reader has measured what it knows, TIFF among them,
        // without reading the pixels.
        loaded = LoadDecodedPicture(image, path, file, fileSize, sizeCheck, reading.crop, message,
                                    refused, progress);
        // A file the raster reader knew but could not open says why; so
        // does a model no reader knows, which no picture decoder would take.
        if (loaded == WorkResult::Refused && raster == nullptr && message == NoPicture(path)) {
            if (reason.empty() && HasModelOnlyExtension(path)) {
                reason = _("aucun lecteur de modèles de terrain ne le reconnaît");
            }
            if (!reason.empty()) message = CannotRead(path, PrintableText(reason));
        }
    }
    platform::CloseRaster(raster);
    close(file);
    if (loaded != WorkResult::Done) ReleasePicture(image);
    if (refusal != nullptr && loaded == WorkResult::Refused) *refusal = refused;
    return loaded;
}

void ReleasePicture(PictureImage& image) { image = PictureImage{}; }
