#include "export/export_naming.h"

#include <cstring>

#include "export/output_file.h"

namespace {

// The locale's tolower would let a Turkish locale decide what .OBJ means.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasExtension(const char* extension, const char* path) {
    const std::size_t wanted = std::strlen(extension);
    const std::size_t length = std::strlen(path);
    if (wanted > length) return false;
    const char* tail = path + (length - wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        if (AsciiLower(tail[i]) != AsciiLower(extension[i])) return false;
    }
    return true;
}

void ApplyExportName(std::string& path, const char* extension) {
    // The stream, whatever its name: /dev/stdout.obj would be a file in /dev.
    if (IsStandardOutput(path)) return;
    // A device is written as it is named: /dev/null.obj would be a new file.
    if (!HasExtension(extension, path.c_str()) && !WrittenInPlace(path)) {
        path += extension;
    }
}
