/*
 * Opens picture files and reads their bytes, turning each failure into a translated message that
 * names the file. OpenPictureFile hands over a descriptor that the caller must close;
 * ReadFileBytes reads on from its current position and leaves it open, even on failure. Both write
 * message only when they fail.
 */
#include "picture/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

std::string Named(const char* path) { return Quoted(path); }

std::string CannotRead(const char* path, std::string_view reason) {
    // TRANSLATORS: {1} is the reason, often the system's or a library's.
    return Filled(_("Impossible de lire {} : {}"), {Named(path), reason});
}

namespace {

std::string OpenFailure(const char* path, int error) {
    switch (error) {
        case ENOENT:
        // ENOTDIR means a parent in the path is no folder, so the file cannot exist either.
        case ENOTDIR: return Filled(_("Fichier manquant : {}"), {Named(path)});
        case EACCES:
        case EPERM:
            return Filled(_("Lecture non permise : {} (droits insuffisants)"), {Named(path)});
        default:
            // TRANSLATORS: {1} is the system's reason.
            return Filled(_("Impossible d'ouvrir {} : {}"), {Named(path), std::strerror(error)});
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
    // Asked of the descriptor, not the path: status then describes the very file that will be
    // read, even if the path is replaced meanwhile.
    if (fstat(file, &status) != 0) {
        message = CannotRead(path, std::strerror(errno));
    } else if (S_ISDIR(status.st_mode)) {
        message = Filled(_("{} est un dossier, pas une image"), {Named(path)});
    } else if (!S_ISREG(status.st_mode)) {
        message =
            Filled(_("{} n'est pas un fichier ordinaire (tube, périphérique…)"), {Named(path)});
    } else if (status.st_size <= 0) {
        message = Filled(_("Fichier corrompu : {} est vide"), {Named(path)});
    } else {
        return file;
    }
    // Only refusals get here; the message already holds errno's text, which close could change.
    close(file);
    return -1;
}

bool ReadFileBytes(int file, const char* path, std::uint8_t* into, std::size_t count,
                   std::string& message) {
    // For a count of 10, a read of 6 makes the next ask for 4 at into + 6. A count of 0 succeeds
    // without reading.
    for (std::size_t done = 0; done < count;) {
        const ssize_t got = read(file, into + done, count - done);
        // A signal came before any byte was read: done stands, and the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            message = CannotRead(path, std::strerror(errno));
            return false;
        }
        if (got == 0) {
            message = Filled(_("Impossible de lire {} : le fichier est plus court que sa taille "
                               "annoncée"),
                             {Named(path)});
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}
