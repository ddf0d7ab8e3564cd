// The yardstick of the Wavefront writer: its file as the plainest writer
// makes it, one fprintf a line through a stdio stream, the same bytes.
#pragma once

#include <string>

#include "terrain/terrain_document.h"

namespace bench {

// Writes mesh (as triangles) to path. Returns false when the file cannot be
// made or written.
bool FprintfWavefront(const TerrainMesh& mesh, const std::string& path);

}  // namespace bench
