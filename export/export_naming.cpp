#include "export/export_naming.h"

#include "export/output_file.h"

bool HasExtension(const char* extension, const char* path) {
    const char* wanted = extension;
    for (const char* c = path; *wanted != '\0' && *c != '\0'; ++c) {
        if (*c == *wanted) {
            ++wanted;
        }
    }
    return *wanted == '\0';
}

void ApplyExportName(std::string& path, const char* extension) {
    // The stream, whatever its name: /dev/stdout.obj would be a file in /dev.
    if (IsStandardOutput(path)) return;
    // A device is written as it is named: /dev/null.obj would be a new file.
    if (!HasExtension(extension, path.c_str()) && !WrittenInPlace(path)) {
        path += extension;
    }
}
