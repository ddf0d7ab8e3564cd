#include "picture/picture_loading.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "picture/jpeg_layout.h"
#include "picture/picture_file.h"
#include "picture/raster_loading.h"
#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "platform/raster_file.h"
#include "platform/screen.h"
#include "terrain/brightness_map.h"

namespace {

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
    return "Impossible d'obtenir l'interface IPICTURE : " + Named(path) + " n'est pas une image";
}

std::string Truncated(const char* path) {
    return "Fichier corrompu : " + Named(path) + " : l'image est tronquée ou illisible";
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
    char text[160];
    if (width <= 0 || height <= 0) {
        std::snprintf(text, sizeof text, " fait %d x %d pixels", width, height);
        message = "Image vide : " + Named(path) + text;
    } else if (width > kMaxPictureSide || height > kMaxPictureSide) {
        std::snprintf(text, sizeof text, " fait %d x %d pixels, au plus %d pixels de côté", width,
                      height, static_cast<int>(kMaxPictureSide));
        message = "Image trop grande : " + Named(path) + text;
    } else if (std::int64_t{width} * height > kMaxPicturePixels) {
        std::snprintf(text, sizeof text, " fait %d x %d pixels, au plus %lld pixels en tout", width,
                      height, static_cast<long long>(kMaxPicturePixels));
        message = "Image trop grande : " + Named(path) + text;
    } else {
        return true;
    }
    return false;
}

struct FreeBytes {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};
using Bytes = std::unique_ptr<std::uint8_t, FreeBytes>;

// The whole file, asked for only once its header has been accepted.
Bytes ReadWholeFile(int file, const char* path, std::size_t size, std::string& message) {
    Bytes bytes(static_cast<std::uint8_t*>(std::malloc(size)));
    if (!bytes) {
        message = "Mémoire insuffisante pour lire " + Named(path) + " : le fichier fait " +
                  std::to_string(size) + " octets";
    } else if (lseek(file, 0, SEEK_SET) != 0) {
        message = "Impossible de lire " + Named(path) + " : " + std::strerror(errno);
        bytes.reset();
    } else if (!ReadFileBytes(file, path, bytes.get(), size, message)) {
        bytes.reset();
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
        message = "Image refusée : " + Named(path) + " est un JPEG de " +
                  std::to_string(layout.scans) + " passes, au plus " +
                  std::to_string(kMaxJpegScans) + " : son décodage prendrait trop de temps";
        return false;
    }
    if (!layout.complete) {
        message = Truncated(path);
        return false;
    }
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
// file is read only once they are accepted.
int LoadDecodedPicture(PictureImage& image, const char* path, int file, std::size_t fileSize,
                       std::string& message) {
    std::vector<std::uint8_t> header(std::min(fileSize, kHeaderBytes));
    if (!ReadFileBytes(file, path, header.data(), header.size(), message)) return 0;
    const std::string format = platform::PictureFormatName(header.data(), header.size());
    if (format.empty()) {
        message = NoPicture(path);
        return 0;
    }
    if (!SizedByHeader(format)) {
        message = "Format d'image refusé : " + Named(path) + " est une image " + Upper(format) +
                  ", dont la taille ne se connaît qu'après l'avoir décodée entière";
        return 0;
    }
    const int dotsPerInch = platform::ScreenDotsPerInch();
    int width = 0;
    int height = 0;
    Bytes whole;
    int sized = platform::ReadPictureSize(header.data(), header.size(), dotsPerInch, width, height);
    if (!sized && header.size() < fileSize && format == "tiff") {
        whole = ReadWholeFile(file, path, fileSize, message);
        if (!whole) return 0;
        sized = platform::ReadPictureSize(whole.get(), fileSize, dotsPerInch, width, height);
    }
    if (!sized) {
        // A metafile's placeable header starts with the key D7 CD C6 9A.
        message =
            format == "wmf" && header[0] != 0xD7
                ? "Format d'image refusé : " + Named(path) +
                      " est un métafichier sans en-tête de placement, dont la taille est "
                      "inconnue"
                : "Fichier corrompu : " + Named(path) + " : son en-tête ne donne pas de taille";
        return 0;
    }
    if (!AcceptPixelSize(path, width, height, message)) return 0;
    if (!whole) whole = ReadWholeFile(file, path, fileSize, message);
    if (!whole) return 0;
    if (format == "jpeg" && !AcceptJpeg(path, whole.get(), fileSize, message)) return 0;

    platform::DecodeFailure failure = platform::DecodeFailure::None;
    std::uint8_t* pixels =
        platform::DecodePicturePixels(whole.get(), fileSize, width, height, failure);
    if (pixels == nullptr) {
        message =
            failure == platform::DecodeFailure::OutOfMemory
                ? "Mémoire insuffisante pour décoder " + Named(path) + " (" +
                      std::to_string(width) + " x " + std::to_string(height) + " pixels)"
                : "Fichier corrompu : " + Named(path) + " : l'image est tronquée ou illisible";
        return 0;
    }
    if (const char* mime = CarriedMime(whole.get(), fileSize)) {
        image.sourceSize = fileSize;
        image.sourceMime = mime;
        image.sourceBytes = whole.release();
    }
    image.pixels = pixels;
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    return 1;
}

}  // namespace

int ReadPictureFile(PictureImage& image, const char* path, std::string& message) {
    struct stat status;
    const int file = OpenPictureFile(path, status, message);
    if (file < 0) return 0;
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    std::string reason;
    platform::RasterDescription description;
    platform::RasterFile* raster = platform::OpenRaster(path, description, reason);
    int loaded = 0;
    if (raster != nullptr && description.kind != platform::RasterKind::Picture8) {
        loaded = AcceptPixelSize(path, description.width, description.height, message) &&
                 LoadRaster(image, path, *raster, description, message);
    } else if (raster == nullptr ||
               AcceptPixelSize(path, description.width, description.height, message)) {
        // The raster reader has measured what it knows, TIFF among them,
        // without reading the pixels.
        loaded = LoadDecodedPicture(image, path, file, fileSize, message);
        // A file the raster reader knew but could not open says why; so
        // does a model no reader knows, which no picture decoder would take.
        if (!loaded && raster == nullptr && message == NoPicture(path)) {
            if (reason.empty() && HasModelOnlyExtension(path)) {
                reason = "aucun lecteur de modèles de terrain ne le reconnaît";
            }
            if (!reason.empty()) {
                message = "Impossible de lire " + Named(path) + " : " + reason;
            }
        }
    }
    platform::CloseRaster(raster);
    close(file);
    if (!loaded) ReleasePicture(image);
    return loaded;
}

int LoadPicture(PictureImage& image, const char* path) {
    std::string message;
    const int loaded = ReadPictureFile(image, path, message);
    if (!loaded) platform::ShowMessage(message.c_str(), nullptr, platform::BoxIcon::None);
    return loaded;
}

void ReleasePicture(PictureImage& image) {
    std::free(image.pixels);
    std::free(image.sourceBytes);
    FreeBrightnessMap(image.brightness);
    image = PictureImage{};
}
