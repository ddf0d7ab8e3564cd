#pragma once
#include <string>
// Writes document.mesh as a Videoscape .obj file ("3DG1"), completing path
// with ".obj". Returns 1, or 0 when the file could not be written.
int ExportVideoscape(std::string& path);
