#include "picture/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terrain/printable_text.h"

std::string Named(const char* path) { return Quoted(path); }

namespace {

std::string OpenFailure(const char* path, int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return "Fichier manquant : " + Named(path);
        case EACCES:
        case EPERM: return "Lecture non permise : " + Named(path) + " (droits insuffisants)";
        default: return "Impossible d'ouvrir " + Named(path) + " : " + std::strerror(error);
    }
}

}  // namespace

// Without O_NONBLOCK a named pipe would hold the program until someone wrote
// to it; this way it opens at once and is refused as no regular file.
int OpenPictureFile(const char* path, struct stat& status, std::string& message) {
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        message = OpenFailure(path, errno);
        return -1;
    }
    if (fstat(file, &status) != 0) {
        message = "Impossible de lire " + Named(path) + " : " + std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        message = Named(path) + " est un dossier, pas une image";
    } else if (!S_ISREG(status.st_mode)) {
        message = Named(path) + " n'est pas un fichier ordinaire (tube, périphérique…)";
    } else if (status.st_size <= 0) {
        message = "Fichier corrompu : " + Named(path) + " est vide";
    } else {
        return file;
    }
    close(file);
    return -1;
}

bool ReadFileBytes(int file, const char* path, std::uint8_t* into, std::size_t count,
                   std::string& message) {
    for (std::size_t done = 0; done < count;) {
        const ssize_t got = read(file, into + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            message = "Impossible de lire " + Named(path) + " : " + std::strerror(errno);
            return false;
        }
        if (got == 0) {
            message = "Impossible de lire " + Named(path) +
                      " : le fichier est plus court que sa taille annoncée";
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}
