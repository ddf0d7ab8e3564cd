/*
 * Puts bytes already in memory on disk through bare POSIX calls. WriteFloor and ReplaceFloor share
 * WriteFile for the contents, then SyncFolderOf to make the file's name durable too.
 */
#include "bench/write_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace bench {

namespace {

constexpr std::size_t kFloorChunk = std::size_t{4} << 20;

bool SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, so the current folder is opened instead.
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool ok = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// Writes bytes to a new file at path, flushed to the disk with sync.
bool WriteFile(const std::vector<char>& bytes, const std::string& path, bool sync) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = fd >= 0;
    // A write may take fewer bytes than asked, so done advances by what was taken: 10 MiB goes as
    // 4, 4 and 2 MiB when each is whole.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n =
            write(fd, bytes.data() + done, std::min(kFloorChunk, bytes.size() - done));
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    if (sync) ok = ok && fsync(fd) == 0;
    // close stands before ok so that the descriptor is released even after a failed write.
    return fd >= 0 && close(fd) == 0 && ok;
}

}  // namespace

std::vector<char> ReadFileBytes(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::vector<char> bytes;
    std::ifstream in(path, std::ios::binary);
    if (!error && in) {
        bytes.resize(size);
        in.read(bytes.data(), static_cast<std::streamsize>(size));
    }
    return bytes;
}

bool WriteFloor(const std::vector<char>& bytes, const std::string& path, bool sync) {
    const bool ok = WriteFile(bytes, path, sync);
    return sync ? ok && SyncFolderOf(path) : ok;
}

bool ReplaceFloor(const std::vector<char>& bytes, const std::string& target) {
    const std::string temporary = target + ".floor-tmp";
    const bool ok = WriteFile(bytes, temporary, true) &&
                    std::rename(temporary.c_str(), target.c_str()) == 0 && SyncFolderOf(target);
    // If only the folder's flush failed, the rename has already happened: target holds the new
    // bytes and nothing is left to remove.
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace bench
