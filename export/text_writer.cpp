#include "export/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "export/write_failure.h"

namespace {

// The outputs made for libraries that write by name, until they are replaced.
std::vector<OutputFile> byName;

}  // namespace

int CreateFileBeside(const std::string& target, std::string& temporary) {
    OutputFile output;
    if (OpenOutput(target, output) == 0) return 0;
    // The library opens the file again by its name.
    close(output.fd);
    output.fd = -1;
    temporary = output.inPlace ? target : output.temporary;
    byName.push_back(std::move(output));
    return 1;
}

int ReplaceWithFile(const std::string& temporary, const std::string& target, int written) {
    const auto made = std::find_if(byName.begin(), byName.end(), [&](const OutputFile& o) {
        return o.inPlace ? temporary == target : o.temporary == temporary;
    });
    if (made == byName.end()) return 0;
    OutputFile output = std::move(*made);
    byName.erase(made);
    // Opened again for its flush to the disk.
    if (!output.inPlace) output.fd = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    return FinishOutput(output, written);
}

TextWriter::~TextWriter() {
    if (open_) FinishOutput(output_, 0);
    Release();
}

void TextWriter::Release() {
    std::free(buffer_);
    buffer_ = cursor_ = limit_ = nullptr;
    open_ = false;
}

int TextWriter::Open(const std::string& target) {
    Release();
    failed_ = 0;
    buffer_ = static_cast<char*>(std::malloc(kTextBufferSize));
    if (buffer_ == nullptr) {
        KeepWriteFailure(ENOMEM);
        return 0;
    }
    cursor_ = buffer_;
    limit_ = buffer_ + kTextBufferSize;
    if (OpenOutput(target, output_) == 0) {
        Release();
        return 0;
    }
    open_ = true;
    return 1;
}

void TextWriter::Flush() {
    const auto bytes = static_cast<std::size_t>(cursor_ - buffer_);
    if (failed_ == 0 && bytes > 0 && WriteOutput(output_, buffer_, bytes) == 0) {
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
    if (!open_) {
        Release();
        return 0;
    }
    Flush();
    const int ok = FinishOutput(output_, failed_ == 0 ? 1 : 0);
    Release();
    return ok;
}
