// The naming rule shared by the writers.
#pragma once

#include <string>

// 1 when every character of extension occurs in path in the same order
// (bytes compared exactly), else 0. An empty extension gives 1.
int HasExtension(const char* extension, const char* path);

// Appends extension to path unless HasExtension already holds or path names
// a device or a pipe (WrittenInPlace).
void ApplyExportName(std::string& path, const char* extension);
