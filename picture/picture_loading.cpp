#include "picture/picture_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "platform/screen.h"
#include "terrain/brightness_map.h"

namespace {

// Room for the longest refusal with its numbers.
using Message = char[160];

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

// The whole file in a malloc'd block, or null with the refusal in message.
std::uint8_t* ReadWholeFile(const char* path, std::size_t& size, Message& message) {
    const int file = OpenExisting(path);
    if (file < 0) {
        std::snprintf(message, sizeof message, "Fichier manquant");
        return nullptr;
    }
    struct stat status;
    std::uint8_t* bytes = nullptr;
    if (fstat(file, &status) != 0 || status.st_size <= 0) {
        std::snprintf(message, sizeof message, "Fichier corrompu");
    } else {
        size = static_cast<std::size_t>(status.st_size);
        bytes = static_cast<std::uint8_t*>(std::malloc(size));
        if (bytes == nullptr) {
            std::snprintf(message, sizeof message, "Out of memory");
        } else {
            // One request for the whole file; only the count read decides.
            const ssize_t got = read(file, bytes, size);
            if (got < 0 || static_cast<std::size_t>(got) != size) {
                std::snprintf(message, sizeof message, "Impossible de lire le fichier");
                std::free(bytes);
                bytes = nullptr;
            }
        }
    }
    close(file);
    return bytes;
}

// Refuses, before decoding, a size that the 16-bit fields or memory cannot take.
bool AcceptPixelSize(int width, int height, Message& message) {
    if (width <= 0 || height <= 0) {
        std::snprintf(message, sizeof message, "Image vide : %d x %d pixels", width, height);
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        std::snprintf(message, sizeof message,
                      "Image trop grande : %d x %d pixels, au plus %d pixels de côté", width,
                      height, static_cast<int>(kMaxPictureSide));
        return false;
    }
    if (std::int64_t{width} * height > kMaxPicturePixels) {
        std::snprintf(message, sizeof message,
                      "Image trop grande : %d x %d pixels, au plus %lld pixels en tout", width,
                      height, static_cast<long long>(kMaxPicturePixels));
        return false;
    }
    return true;
}

// The pixels of the file's bytes, or null with the refusal in message.
std::uint8_t* DecodeChecked(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                            Message& message) {
    if (!platform::ReadPictureSize(bytes, size, platform::ScreenDotsPerInch(), width, height)) {
        std::snprintf(message, sizeof message, "Impossible d'obtenir l'interface IPICTURE");
        return nullptr;
    }
    if (!AcceptPixelSize(width, height, message)) {
        return nullptr;
    }
    std::uint8_t* pixels = platform::DecodePicturePixels(bytes, size, width, height);
    if (pixels == nullptr) {
        std::snprintf(message, sizeof message, "Impossible d'obtenir l'interface IPICTURE");
    }
    return pixels;
}

}  // namespace

int LoadPicture(PictureImage& image, const char* path) {
    Message message;
    std::size_t size = 0;
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (std::uint8_t* bytes = ReadWholeFile(path, size, message)) {
        pixels = DecodeChecked(bytes, size, width, height, message);
        std::free(bytes);
    }
    if (pixels == nullptr) {
        platform::ShowMessage(message, nullptr, platform::BoxIcon::None);
        return 0;
    }
    image.pixels = pixels;
    image.pixelWidth = static_cast<std::int16_t>(width);
    image.pixelHeight = static_cast<std::int16_t>(height);
    return 1;
}

void ReleasePicture(PictureImage& image) {
    std::free(image.pixels);
    image.pixels = nullptr;
    image.pixelWidth = 0;
    image.pixelHeight = 0;
    FreeBrightnessMap(image.brightness);
}
