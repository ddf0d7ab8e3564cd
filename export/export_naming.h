// The naming rule shared by the writers.
#pragma once

#include <string>

// True when path ends with extension, ASCII letters compared without regard
// to case (terrain.AN8 ends with .an8; other bytes exactly). An empty
// extension gives true.
bool HasExtension(const char* extension, const char* path);

// Appends extension to path unless HasExtension already holds or path names
// a device or a pipe (WrittenInPlace), or path is standard output
// (IsStandardOutput).
void ApplyExportName(std::string& path, const char* extension);
