#include "export/text_writer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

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

// "x": never reuse a file that exists; a new one is made 0666 less the umask.
std::FILE* OpenBeside(const std::string& target, std::string& temporary) {
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        temporary = TemporaryName(target, attempt);
        errno = 0;
        file = std::fopen(temporary.c_str(), "wbx");
        if (file == nullptr && errno != EEXIST) {
            break;
        }
    }
    return file;
}

}  // namespace

int CreateFileBeside(const std::string& target, std::string& temporary) {
    std::FILE* file = OpenBeside(target, temporary);
    if (file == nullptr) {
        return 0;
    }
    if (std::fclose(file) != 0) {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}

int ReplaceWithFile(const std::string& temporary, const std::string& target, int written) {
    int ok = written;
    if (ok) {
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

TextWriter::~TextWriter() {
    if (file_ != nullptr) {
        std::fclose(file_);
        std::remove(temporary_.c_str());
    }
    Release();
}

void TextWriter::Release() {
    std::free(buffer_);
    buffer_ = cursor_ = limit_ = nullptr;
    file_ = nullptr;
}

int TextWriter::Open(const std::string& target) {
    Release();
    failed_ = 0;
    buffer_ = static_cast<char*>(std::malloc(kTextBufferSize));
    if (buffer_ == nullptr) {
        return 0;
    }
    cursor_ = buffer_;
    limit_ = buffer_ + kTextBufferSize;
    target_ = target;
    file_ = OpenBeside(target, temporary_);
    if (file_ == nullptr) {
        Release();
        return 0;
    }
    // The buffer above is the only one: each flush is one large write.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return 1;
}

void TextWriter::Flush() {
    const auto bytes = static_cast<std::size_t>(cursor_ - buffer_);
    if (failed_ == 0 && bytes > 0 && std::fwrite(buffer_, 1, bytes, file_) != bytes) {
        failed_ = 1;
    }
    cursor_ = buffer_;
}

void TextWriter::Text(std::string_view text) {
    while (!text.empty()) {
        if (cursor_ == limit_) {
            Flush();
        }
        const std::size_t part = std::min(text.size(), static_cast<std::size_t>(limit_ - cursor_));
        std::memcpy(cursor_, text.data(), part);
        cursor_ += part;
        text.remove_prefix(part);
    }
}

int TextWriter::Finish() {
    if (file_ == nullptr) {
        Release();
        return 0;
    }
    Flush();
    int ok = failed_ == 0;
    if (std::fclose(file_) != 0) {
        ok = 0;
    }
    file_ = nullptr;
    ok = ReplaceWithFile(temporary_, target_, ok);
    Release();
    return ok;
}
