// The naming rule shared by the writers.
#pragma once

#include <string>

// True when every character of extension occurs in path in the same order
// (bytes compared exactly). An empty extension gives true.
bool HasExtension(const char* extension, const char* path);

// Appends extension to path unless HasExtension already holds or path names
// a device or a pipe (WrittenInPlace), or path is standard output
// (IsStandardOutput).
void ApplyExportName(std::string& path, const char* extension);
