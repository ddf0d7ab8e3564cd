// A terrain cut into pieces that print side by side: C x R tiles of its
// grid, cut at grid lines, each a terrain of its own whose points are the
// whole terrain's, so that touching edges share exactly the same points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/terrain_build.h"
#include "terrain/terrain_document.h"
#include "terrain/work_result.h"

// The grid line where tile i of tiles begins along an axis of divisions
// cells (i from 0 to tiles): round(i x divisions / tiles), halves up. Equal
// tiles when tiles divides divisions.
std::int32_t TileLine(std::int32_t i, std::int32_t divisions, std::int32_t tiles);

// True when the recipe cuts the terrain into more than one piece.
inline bool CutsIntoTiles(const TerrainRecipe& recipe) {
    return recipe.tilesX > 1 || recipe.tilesZ > 1;
}

// Why the recipe's tiles cannot be made, in French for the user, or empty:
// more pieces than cells on an axis.
std::string TilesRefusal(const TerrainRecipe& recipe);

// One piece: its terrain (a dense grid, a simplified mesh with its outline
// along the piece's border, or a cut grid) and its place, row 0 at the
// picture's top, column 0 at its left.
struct TerrainTile {
    TerrainMesh mesh;
    std::int32_t row = 0;
    std::int32_t column = 0;
};

// Cuts mesh (BuildTerrainMesh's grid or SimplifyTerrainMesh's mesh of
// divisionsX x divisionsZ cells, the simplified one made with the same
// tiles so that no face crosses a tile's edge, or CutTerrainMesh's cut grid)
// into tilesX x tilesZ pieces, rows first. Each piece's points are copies of
// mesh's, in grid order. A piece of a cut grid is a cut grid of the piece's
// cells (gridIndex in the piece's own grid): the kept cells inside it, its
// outline along the sides whose neighbour is cut or in another piece; a
// piece with no kept cell is left out of tiles.
// Returns Done and the pieces in tiles; Refused when the mesh is not of
// those divisions or the tiles not accepted by TilesRefusal, NoMemory when
// an array cannot be allocated: tiles is then empty.
WorkResult CutTerrainTiles(const TerrainMesh& mesh, std::int32_t divisionsX,
                           std::int32_t divisionsZ, std::int32_t tilesX, std::int32_t tilesZ,
                           std::vector<TerrainTile>& tiles);
