// Writing a terrain's solid cut into height bands, one file a band.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/write_result.h"
#include "terrain/colour_ramp.h"
#include "terrain/point_colours.h"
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

// The colour of a band of the terrain's y from low to high: ramp's at the
// band's middle, the part under 0 left out, a y of 0 to maxHeight standing
// for heights.lowest to heights.highest as the map's values do.
RampColour BandColour(float low, float high, double maxHeight, const ColourRamp& ramp,
                      const MapHeights& heights);

// Cuts the solid of mesh as WriteHeightBands does and writes its bands as
// one 3MF package of one object, a part a band (Export3mfBands), each band
// of BandColour. Appends path to written, when given. Returns Ok, or a
// failure (no solid, levels out of order, memory, the file) or the stop.
WriteResult WriteHeightBands3mf(const TerrainMesh& mesh, bool quads, double base,
                                std::span<const float> levels, double maxHeight,
                                const ColourRamp& ramp, const MapHeights& heights,
                                std::string& path, WorkProgress* progress = nullptr,
                                std::vector<std::string>* written = nullptr);
