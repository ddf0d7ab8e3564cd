// Writing a terrain cut into tiles: one file per piece, NAME-r-c.EXT, or
// for 3MF one package with every piece its own object on the plate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// The gap between two pieces laid out on a 3MF package's plate, mm.
constexpr float kTileGap = 5.0f;

// The name of the piece of row and column (from 0, rows from the picture's
// top) of a terrain written to path in a format of extension: path without
// that extension, "-row-column" counted from 1, and the extension.
std::string TileFileName(const std::string& path, const char* extension, std::int32_t row,
                         std::int32_t column);

// Writes mesh, cut into settings.tilesX x settings.tilesZ pieces at its
// settings' divisions, in format near path: every piece over the whole
// terrain's bottom, at its place in the whole terrain. A 3MF package at path
// (completed by the naming rule) moves each piece by kTileGap per row and
// column; another format writes the pieces to TileFileName(path, ...), rows
// first, each by the format's writer; a cut terrain's piece with no cell
// kept is none, neither file nor object. Appends each name written to written,
// and sets path to the first. Returns Ok, or the first failure or the stop,
// the pieces already written then removed: no piece is left behind.
WriteResult WriteTerrainTiles(const TerrainMesh& mesh, const TerrainExport& terrain,
                              const TerrainSettings& settings, ExportFormat format,
                              std::string& path, std::vector<std::string>* written,
                              WorkProgress* progress = nullptr);
