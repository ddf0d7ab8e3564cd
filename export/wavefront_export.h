#pragma once
#include <string>
// Writes document.mesh as a Wavefront .obj file with one normal per face,
// completing path with ".obj". Returns 1, or 0 when the file could not be written.
int ExportWavefront(std::string& path);
