#include "export/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "export/temporary_cleanup.h"

namespace {

struct Protected {
    bool set = false;
    dev_t device = 0;
    ino_t inode = 0;
};
Protected picture;

// The bytes written between two starts of their flush to the disk.
constexpr std::uint64_t kFlushAhead = std::uint64_t{16} << 20;

bool InPlaceKind(mode_t mode) {
    return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

std::size_t FolderLength(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The file that the chain of symbolic links from path ends at, which may not
// exist yet (a dangling link names the file to make).
std::string FinalFile(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        char link[PATH_MAX];
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        const ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link) break;
        const std::string to(link, static_cast<std::size_t>(length));
        current = to[0] == '/' ? to : current.substr(0, FolderLength(current)) + to;
    }
    return current;
}

// A leftover after a crash tells what it is and whose it was:
// ".terrain.obj.kelvarion-tmp-Ab12Cd" beside terrain.obj.
std::string TemporaryName(const std::string& target) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t folder = FolderLength(target);
    std::string base = target.substr(folder);
    // Room for the dot and the suffix within a name's 255 bytes, cut
    // between the characters of a UTF-8 name.
    std::size_t keep = std::min<std::size_t>(base.size(), 200);
    while (keep > 0 && keep < base.size() &&
           (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
        --keep;
    base.resize(keep);
    unsigned char random[6];
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
        static unsigned counter = 0;
        const auto mixed = static_cast<unsigned long long>(std::time(nullptr)) * 2654435761u ^
                           static_cast<unsigned long long>(getpid()) << 20 ^ ++counter;
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(mixed >> (8 * i));
    }
    std::string name = target.substr(0, folder) + "." + base + ".kelvarion-tmp-";
    for (const unsigned char r : random)
        name += kLetters[r % (sizeof kLetters - 1)];
    return name;
}

WriteResult Fail(int error) { return WriteResult::Failure(error); }

// The new file with the mode of the file it replaces (new files take 0666 less
// the umask, as the system makes them), its owner and group where allowed.
WriteResult CreateBeside(OutputFile& output, const struct stat* existing) {
    const mode_t mode = existing != nullptr ? existing->st_mode & 0777 : 0666;
    for (int attempt = 0; attempt < 16; ++attempt) {
        output.temporary = TemporaryName(output.target);
        const SignalsHeld held;
        output.fd = open(output.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (output.fd >= 0) {
            output.slot = ListTemporary(output.temporary);
            break;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    if (output.fd < 0) return Fail(EEXIST);
    if (existing != nullptr) {
        struct stat made {};
        if (fstat(output.fd, &made) == 0 &&
            (made.st_uid != existing->st_uid || made.st_gid != existing->st_gid) &&
            fchown(output.fd, existing->st_uid, existing->st_gid) != 0) {
            // Another user's file: its group may still be one of ours.
            (void)!fchown(output.fd, static_cast<uid_t>(-1), existing->st_gid);
        }
        // The umask may have taken bits away.
        fchmod(output.fd, mode);
    }
    return {};
}

void SyncFolder(const std::string& file) {
    const std::size_t folder = FolderLength(file);
    const std::string name = folder == 0 ? "." : file.substr(0, folder);
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

bool IsStandardOutput(const std::string& path) {
    if (path == "-") return true;
    struct stat named {
    }, standard{};
    return !path.empty() && fstat(STDOUT_FILENO, &standard) == 0 &&
           stat(path.c_str(), &named) == 0 && named.st_dev == standard.st_dev &&
           named.st_ino == standard.st_ino;
}

bool WrittenInPlace(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && InPlaceKind(status.st_mode);
}

void ProtectFromExport(const std::string& path) {
    struct stat status {};
    picture = {};
    if (!path.empty() && stat(path.c_str(), &status) == 0) {
        picture = {true, status.st_dev, status.st_ino};
    }
}

WriteResult OpenOutput(const std::string& path, OutputFile& output) {
    output = OutputFile{};
    if (IsStandardOutput(path)) {
        // A copy, so that closing the output leaves the stream open; a
        // file there may already hold what the shell wrote before.
        output.inPlace = true;
        output.target = path;
        output.fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (output.fd < 0) return Fail(errno);
        struct stat status {};
        if (picture.set && fstat(output.fd, &status) == 0 && status.st_dev == picture.device &&
            status.st_ino == picture.inode) {
            close(output.fd);
            output.fd = -1;
            return Fail(WriteResult::kIsPicture);
        }
        const off_t at = lseek(output.fd, 0, SEEK_CUR);
        output.origin = at > 0 ? static_cast<std::uint64_t>(at) : 0;
        return {};
    }
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return Fail(errno);
    if (exists && S_ISDIR(status.st_mode)) return Fail(EISDIR);
    if (exists && picture.set && status.st_dev == picture.device && status.st_ino == picture.inode)
        return Fail(WriteResult::kIsPicture);
    if (exists && InPlaceKind(status.st_mode)) {
        output.inPlace = true;
        output.target = path;
        output.fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return output.fd >= 0 ? WriteResult{} : Fail(errno);
    }
    output.target = FinalFile(path);
    if (FolderLength(output.target) == output.target.size()) return Fail(EISDIR);
    return CreateBeside(output, exists ? &status : nullptr);
}

WriteResult WriteOutput(OutputFile& output, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(output.fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : EIO);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        output.end += static_cast<std::uint64_t>(n);
    }
    // Begun, not waited for; a failure shows in the flush before the rename.
    if (!output.inPlace && output.end - output.flushed >= kFlushAhead) {
        sync_file_range(output.fd, static_cast<off_t>(output.flushed),
                        static_cast<off_t>(output.end - output.flushed), SYNC_FILE_RANGE_WRITE);
        output.flushed = output.end;
    }
    return {};
}

WriteResult SeekOutput(OutputFile& output, std::uint64_t position) {
    if (lseek(output.fd, static_cast<off_t>(output.origin + position), SEEK_SET) < 0) {
        return Fail(errno);
    }
    output.end = position;
    output.flushed = std::min(output.flushed, position);
    return {};
}

WriteResult FinishOutput(OutputFile& output, const WriteResult& written) {
    WriteResult result = written;
    if (output.inPlace) {
        if (output.fd >= 0 && close(output.fd) != 0) result.Then(Fail(errno));
        output.fd = -1;
        return result;
    }
    if (output.temporary.empty()) return result.Then(Fail(0));
    // Flushed before the rename: a crash must not leave an empty file in the
    // old one's place.
    if (result.Ok() && output.fd >= 0 && fsync(output.fd) != 0) result.Then(Fail(errno));
    if (output.fd >= 0 && close(output.fd) != 0) result.Then(Fail(errno));
    output.fd = -1;
    {
        const SignalsHeld held;
        if (result.Ok() && std::rename(output.temporary.c_str(), output.target.c_str()) != 0) {
            result.Then(Fail(errno));
        }
        if (!result.Ok()) unlink(output.temporary.c_str());
        ForgetTemporary(output.slot);
        output.slot = -1;
    }
    // The rename itself lasts once the folder is on the disk.
    if (result.Ok()) SyncFolder(output.target);
    output.temporary.clear();
    return result;
}
