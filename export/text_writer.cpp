#include "export/text_writer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Big enough that a write call costs nothing beside the copy it makes,
// small enough to stay in the processor's cache between fill and write.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

std::string TemporaryName(const std::string& target, unsigned attempt) {
    static unsigned long long sequence = 0;
    const auto clock = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long tag = clock * 1000003ULL + (++sequence) * 7919ULL + attempt;
    char name[40];
    std::snprintf(name, sizeof name, ".kelvarion-%016llx.tmp", tag);
    const std::filesystem::path directory = std::filesystem::path(target).parent_path();
    return (directory / name).string();
}

void Release(TextWriter& writer) {
    std::free(writer.buffer);
    writer.buffer = writer.cursor = writer.limit = nullptr;
    writer.file = nullptr;
}

}  // namespace

int OpenTextWriter(TextWriter& writer, const std::string& target) {
    writer = TextWriter{};
    writer.buffer = static_cast<char*>(std::malloc(kBufferSize));
    if (writer.buffer == nullptr) {
        return 0;
    }
    writer.cursor = writer.buffer;
    writer.limit = writer.buffer + kBufferSize;
    writer.target = target;
    // "x": never reuse a file that exists; a new one is made 0666 less the umask.
    for (unsigned attempt = 0; attempt < 16 && writer.file == nullptr; ++attempt) {
        writer.temporary = TemporaryName(target, attempt);
        errno = 0;
        writer.file = std::fopen(writer.temporary.c_str(), "wbx");
        if (writer.file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (writer.file == nullptr) {
        Release(writer);
        return 0;
    }
    // The buffer above is the only one: each flush is one large write.
    std::setvbuf(writer.file, nullptr, _IONBF, 0);
    return 1;
}

void FlushTextWriter(TextWriter& writer) {
    const auto bytes = static_cast<std::size_t>(writer.cursor - writer.buffer);
    if (writer.failed == 0 && bytes > 0 && std::fwrite(writer.buffer, 1, bytes, writer.file) != bytes) {
        writer.failed = 1;
    }
    writer.cursor = writer.buffer;
}

int FinishTextWriter(TextWriter& writer) {
    FlushTextWriter(writer);
    int ok = writer.failed == 0;
    if (std::fclose(writer.file) != 0) {
        ok = 0;
    }
    if (ok) {
        std::error_code error;
        std::filesystem::rename(writer.temporary, writer.target, error);
        ok = !error;
    }
    if (!ok) {
        std::remove(writer.temporary.c_str());
    }
    Release(writer);
    return ok;
}
