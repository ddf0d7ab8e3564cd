// PLY, binary little-endian: the points and the faces, for modellers.
#pragma once

#include <cstdint>
#include <string>

#include "export/write_result.h"
#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// Writes mesh as a binary little-endian .ply file, completing path with
// the format's extension by the naming rule: the points as the mesh has them (float x, y,
// z), then the faces (a uchar count and int point indices), triangles or,
// when quads, one quad per cell, every face turning counter-clockwise seen
// from above as the Wavefront file's do. Tells progress of each chunk of
// points and faces written and stops between two when it asks. Returns Ok,
// or the failure or the stop (an existing file of that name is then left as
// it was, and no new file). colours (may be null): 3 bytes a point, written
// after each point as uchar red, green, blue.
WriteResult ExportPly(const TerrainMesh& mesh, bool quads, std::string& path,
                      WorkProgress* progress = nullptr, const std::uint8_t* colours = nullptr);
// ExportPly with Z up: every point turned as ZUp (export/z_up.h) does, the
// faces as they are.
WriteResult ExportPlyZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                         WorkProgress* progress = nullptr, const std::uint8_t* colours = nullptr);
// ExportPly (zUp: ExportPlyZUp) of the mesh BuildTerrainMesh would build of
// grid, without colours, the same bytes, made from grid a chunk at a time:
// no mesh is stored.
WriteResult ExportDensePly(const DenseGrid& grid, bool quads, bool zUp, std::string& path,
                           WorkProgress* progress = nullptr);
