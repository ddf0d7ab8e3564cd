#include "picture/picture_loading.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/raster_loading.h"
#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "platform/raster_file.h"
#include "platform/screen.h"
#include "terrain/brightness_map.h"

namespace {

constexpr const char* kNoPicture = "Impossible d'obtenir l'interface IPICTURE";

// Extensions that only elevation models use.
bool HasModelOnlyExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
    for (const char* extension : {".hgt", ".asc", ".dem", ".bil", ".flt", ".grd", ".ter", ".xyz"}) {
        if (strcasecmp(dot, extension) == 0) return true;
    }
    return false;
}

// Opens for reading. A directory is not a file that can be opened, as on
// the platform the program was first written for. Without O_NONBLOCK a named
// pipe would hold the program until someone wrote to it; opened this way it
// has no size and is refused as such.
int OpenExisting(const char* path) {
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status;
    if (file >= 0 && fstat(file, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(file);
        return -1;
    }
    return file;
}

// The whole of the open file in a malloc'd block, or null with the refusal
// in message.
std::uint8_t* ReadWholeFile(int file, const struct stat& status, std::size_t& size,
                            std::string& message) {
    if (status.st_size <= 0) {
        message = "Fichier corrompu";
        return nullptr;
    }
    size = static_cast<std::size_t>(status.st_size);
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(size));
    if (bytes == nullptr) {
        message = "Out of memory";
        return nullptr;
    }
    // One request for the whole file; only the count read decides.
    const ssize_t got = read(file, bytes, size);
    if (got < 0 || static_cast<std::size_t>(got) != size) {
        message = "Impossible de lire le fichier";
        std::free(bytes);
        return nullptr;
    }
    return bytes;
}

// Refuses, before decoding, a size that the 16-bit fields or memory cannot take.
bool AcceptPixelSize(int width, int height, std::string& message) {
    char text[160];
    if (width <= 0 || height <= 0) {
        std::snprintf(text, sizeof text, "Image vide : %d x %d pixels", width, height);
    } else if (width > kMaxPictureSide || height > kMaxPictureSide) {
        std::snprintf(text, sizeof text,
                      "Image trop grande : %d x %d pixels, au plus %d pixels de côté", width,
                      height, static_cast<int>(kMaxPictureSide));
    } else if (std::int64_t{width} * height > kMaxPicturePixels) {
        std::snprintf(text, sizeof text,
                      "Image trop grande : %d x %d pixels, au plus %lld pixels en tout", width,
                      height, static_cast<long long>(kMaxPicturePixels));
    } else {
        return true;
    }
    message = text;
    return false;
}

// The pixels of the file's bytes, or null with the refusal in message.
std::uint8_t* DecodeChecked(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                            std::string& message) {
    if (!platform::ReadPictureSize(bytes, size, platform::ScreenDotsPerInch(), width, height)) {
        message = kNoPicture;
        return nullptr;
    }
    if (!AcceptPixelSize(width, height, message)) {
        return nullptr;
    }
    std::uint8_t* pixels = platform::DecodePicturePixels(bytes, size, width, height);
    if (pixels == nullptr) {
        message = kNoPicture;
    }
    return pixels;
}

// The type of a JPEG or PNG file, which other files can carry as it is; else null.
const char* CarriedMime(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kJpeg && std::memcmp(bytes, kJpeg, sizeof kJpeg) == 0) return "image/jpeg";
    if (size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0) return "image/png";
    return nullptr;
}

// The picture decoder's road: 8 bits a sample, the map made later from the pixels.
int LoadDecodedPicture(PictureImage& image, int file, const struct stat& status,
                       std::string& message) {
    std::size_t size = 0;
    std::uint8_t* bytes = ReadWholeFile(file, status, size, message);
    if (bytes == nullptr) return 0;
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = DecodeChecked(bytes, size, width, height, message);
    const char* mime = pixels != nullptr ? CarriedMime(bytes, size) : nullptr;
    if (mime != nullptr) {
        image.sourceBytes = bytes;
        image.sourceSize = size;
        image.sourceMime = mime;
    } else {
        std::free(bytes);
    }
    if (pixels == nullptr) return 0;
    image.pixels = pixels;
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    return 1;
}

}  // namespace

int LoadPicture(PictureImage& image, const char* path) {
    std::string message;
    const int file = OpenExisting(path);
    struct stat status;
    int loaded = 0;
    if (file < 0) {
        message = "Fichier manquant";
    } else if (fstat(file, &status) != 0) {
        message = "Fichier corrompu";
    } else {
        // Only a regular file goes to the raster reader, which would wait
        // on a pipe or read a device for ever.
        std::string reason;
        platform::RasterDescription description;
        platform::RasterFile* raster = nullptr;
        if (S_ISREG(status.st_mode) && status.st_size > 0) {
            raster = platform::OpenRaster(path, description, reason);
        }
        if (raster != nullptr && description.kind != platform::RasterKind::Picture8) {
            loaded = AcceptPixelSize(description.width, description.height, message) &&
                     LoadRaster(image, path, *raster, description, message);
        } else {
            loaded = LoadDecodedPicture(image, file, status, message);
            // A file the raster reader knew but could not open says why; so
            // does a model no reader knows, which no picture decoder would take.
            if (!loaded && raster == nullptr && message == kNoPicture) {
                if (reason.empty() && HasModelOnlyExtension(path)) {
                    reason = "aucun lecteur de modèles de terrain ne le reconnaît";
                }
                if (!reason.empty()) {
                    message = "Impossible de lire « " + std::string(path) + " » : " + reason;
                }
            }
        }
        platform::CloseRaster(raster);
    }
    if (file >= 0) close(file);
    if (!loaded) {
        ReleasePicture(image);
        platform::ShowMessage(message.c_str(), nullptr, platform::BoxIcon::None);
    }
    return loaded;
}

void ReleasePicture(PictureImage& image) {
    std::free(image.pixels);
    std::free(image.sourceBytes);
    FreeBrightnessMap(image.brightness);
    image = PictureImage{};
}
