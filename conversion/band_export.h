// Writing a terrain's solid cut into height bands, one file a band.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// path (completed with .stl by the naming rule) with "-band-k" before its
// extension, k from 1.
std::string BandFileName(const std::string& path, int k);

// Cuts the solid of mesh (quads as the view's two triangles when quads, its
// bottom base below the lowest point) at levels, in the terrain's y,
// increasing (those not above the bottom cut nothing and are passed over),
// and writes each band that holds anything as a binary STL file named by
// BandFileName, lowest first; path then names the first. Appends every name
// written to written, when given. Tells progress and stops when it asks.
// Returns Ok, or a failure (no solid, levels out of order, memory, a file
// that could not be written: those written are then removed) or the stop.
WriteResult WriteHeightBands(const TerrainMesh& mesh, bool quads, double base,
                             std::span<const float> levels, std::string& path,
                             WorkProgress* progress = nullptr,
                             std::vector<std::string>* written = nullptr);
