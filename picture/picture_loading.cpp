#include "picture/picture_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/message_box.h"
#include "platform/picture_loader.h"
#include "platform/window_system.h"
#include "terrain/brightness_map.h"

// The whole file's bytes, owned: releasing the stream frees them.
struct PictureStream {
    std::uint8_t* bytes;
    std::size_t size;
};

namespace {

// Raised by a failing step and caught by LoadPicture alone. The text lives in
// the exception itself, so that raising it allocates nothing.
struct LoadFailure {
    char text[160];
};

[[noreturn]] void Fail(const char* text) {
    LoadFailure failure;
    std::snprintf(failure.text, sizeof failure.text, "%s", text);
    throw failure;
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

// The block is ordinary memory: locking it is taking its address.
std::uint8_t* LockBlock(std::uint8_t* block) { return block; }

void ReleaseStream(PictureStream* stream) {
    std::free(stream->bytes);
    delete stream;
}

// Refuses, before decoding, a size that the 16-bit fields or memory cannot take.
void CheckPixelSize(int width, int height) {
    LoadFailure failure;
    if (width <= 0 || height <= 0) {
        std::snprintf(failure.text, sizeof failure.text, "Image vide : %d x %d pixels", width,
                      height);
        throw failure;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        std::snprintf(failure.text, sizeof failure.text,
                      "Image trop grande : %d x %d pixels, au plus %d pixels de côté", width,
                      height, static_cast<int>(kMaxPictureSide));
        throw failure;
    }
    if (std::int64_t{width} * height > kMaxPicturePixels) {
        std::snprintf(failure.text, sizeof failure.text,
                      "Image trop grande : %d x %d pixels, au plus %lld pixels en tout", width,
                      height, static_cast<long long>(kMaxPicturePixels));
        throw failure;
    }
}

int PixelsFromHimetric(std::int32_t himetric, int dotsPerInch) {
    return platform::MulDiv(himetric, dotsPerInch, 2540);
}

}  // namespace

int LoadPicture(PictureImage& image, const char* path) {
    int file = -1;
    std::uint8_t* block = nullptr;
    std::uint8_t* address = nullptr;
    PictureStream* stream = nullptr;
    try {
        file = OpenExisting(path);
        if (file < 0) {
            Fail("Fichier manquant");
        }
        struct stat status;
        if (fstat(file, &status) != 0 || status.st_size <= 0) {
            Fail("Fichier corrompu");
        }
        const auto size = static_cast<std::size_t>(status.st_size);
        block = static_cast<std::uint8_t*>(std::malloc(size));
        if (block == nullptr) {
            Fail("Out of memory");
        }
        address = LockBlock(block);
        if (address == nullptr) {
            Fail("Impossible de locker le bloc memoire");
        }
        // One request for the whole file; only the count read decides.
        const ssize_t got = read(file, address, size);
        const std::size_t count = got > 0 ? static_cast<std::size_t>(got) : 0;
        if (count != size) {
            Fail("Impossible de lire le fichier");
        }
        stream = new (std::nothrow) PictureStream{block, size};
        if (stream == nullptr) {
            Fail("Impossible de recuperer le picture stream");
        }
        image.stream = stream;

        std::int32_t himetricWidth = 0;
        std::int32_t himetricHeight = 0;
        if (!platform::ReadPictureExtent(address, size, himetricWidth, himetricHeight)) {
            Fail("Impossible d'obtenir l'interface IPICTURE");
        }
        const int width = PixelsFromHimetric(himetricWidth, platform::ScreenDotsPerInchX());
        const int height = PixelsFromHimetric(himetricHeight, platform::ScreenDotsPerInchY());
        CheckPixelSize(width, height);
        image.picture = platform::DecodePicture(address, size, width, height);
        if (image.picture == nullptr) {
            Fail("Impossible d'obtenir l'interface IPICTURE");
        }

        address = nullptr;  // unlocked: the block is the stream's now
        close(file);
        file = -1;

        platform::GetPictureExtent(*image.picture, image.himetricWidth, image.himetricHeight);
        image.pixelWidth = static_cast<std::int16_t>(
            PixelsFromHimetric(image.himetricWidth, platform::ScreenDotsPerInchX()));
        image.pixelHeight = static_cast<std::int16_t>(
            PixelsFromHimetric(image.himetricHeight, platform::ScreenDotsPerInchY()));
        return 1;
    } catch (const LoadFailure& failure) {
        platform::MessageBox(nullptr, failure.text, nullptr, platform::MB_OK);
        address = nullptr;
        if (stream != nullptr) {
            ReleaseStream(stream);
        } else {
            std::free(block);
        }
        image.stream = nullptr;
        image.picture = nullptr;
        if (file >= 0) {
            close(file);
        }
        return 0;
    }
}

void ReleasePicture(PictureImage& image) {
    if (image.picture != nullptr) {
        platform::ReleasePictureObject(image.picture);
        image.picture = nullptr;
    }
    FreeBrightnessMap(image);
    if (image.stream != nullptr) {
        ReleaseStream(image.stream);
        image.stream = nullptr;
    }
}
