// A dense terrain written from its map: the formats whose writers walk the
// grid need no mesh built.
#pragma once

#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// True when format's writer walks a dense grid (STL, PLY, glTF, Videoscape,
// Wavefront, 3MF) and recipe asks for one of map that nothing shapes, cuts,
// simplifies or tiles.
bool WritesDenseGrid(const BrightnessMap& map, const TerrainRecipe& recipe, ExportFormat format);

// Writes grid in format, with settings' quad mode, base and up axis and
// picture as glTF's texture, the same bytes as WriteTerrainOf writes of the
// mesh BuildTerrainMesh would build of it (without colouring); appends path
// to written, when given. Returns as WriteTerrainOf does; a failure for a
// format WritesDenseGrid refuses.
WriteResult WriteDenseTerrain(const DenseGrid& grid, const PictureImage& picture,
                              const TerrainSettings& settings, ExportFormat format,
                              std::string& path, WorkProgress* progress = nullptr,
                              std::vector<std::string>* written = nullptr);
