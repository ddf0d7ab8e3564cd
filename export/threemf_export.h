#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "export/write_result.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_solid.h"
#include "terrain/work_progress.h"
// Writes the closed solid of mesh, as ExportStl makes it, as a 3MF package,
// a plain zip (zip_package.h): one mesh object, unit millimetre, Z up, a
// terrain point (x, y, z) at (x, -z, y); completes path with the format's
// extension by the naming rule. The model's text is formatted and deflated
// in chunks on every core; progress is told as each chunk is written, and a
// stop it asks for is taken before the next chunk. Returns Ok, or a failure (no solid with
// 0 divisions on an axis, or a file that could not be written) or the stop (an existing file of
// that name is then left as it was, and no new file).
WriteResult Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress = nullptr);
// Export3mf of the mesh BuildTerrainMesh would build of grid, the same
// bytes, its solid walked from grid (DescribeDenseSolid): no mesh is stored.
WriteResult ExportDense3mf(const DenseGrid& grid, bool quads, double base, std::string& path,
                           WorkProgress* progress = nullptr);

// Export3mf in colour: colours, 3 bytes a mesh point (red, green, blue),
// through the Materials extension, a colour group of the distinct colours in
// order of value and each triangle's corners of their points' colours. A
// wall's corner takes the colour of the terrain point above it; the bottom is
// mid grey (#808080) all over. Null colours: Export3mf's file.
WriteResult Export3mfColoured(const TerrainMesh& mesh, bool quads, double base,
                              const std::uint8_t* colours, std::string& path,
                              WorkProgress* progress = nullptr);

// A solid of a package with several, its object's name, and whether its
// build item moves it by (moveX, moveY) mm on the plate, in the package's axes.
struct ThreeMfPiece {
    TerrainSolid solid;
    std::string name;
    bool moved = false;
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The solid's colours, as Export3mf takes them; all pieces or none.
    const std::uint8_t* colours = nullptr;
};

// Writes pieces as one 3MF package, each solid its own object with its own
// build item, in order; otherwise as Export3mf does (a lone unmoved piece
// named "terrain" gives Export3mf's file). Fails with no piece, or when some
// pieces have colours and others none.
WriteResult Export3mfPieces(std::span<const ThreeMfPiece> pieces, std::string& path,
                            WorkProgress* progress = nullptr);
