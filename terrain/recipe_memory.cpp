#include "terrain/recipe_memory.h"

#include <algorithm>

#include "terrain/level_shaping.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_tiles.h"
#include "terrain/tiled_simplify.h"

namespace {

// The fewest cells a tile of the tiled simplification spans along an axis
// of divisions cut into pieces, as it cuts them.
std::uint64_t SmallestTileCells(std::int32_t divisions, std::int32_t pieces) {
    pieces = std::max(1, std::min(pieces, divisions));
    std::int32_t smallest = divisions;
    for (std::int32_t p = 0; p < pieces; ++p) {
        const std::int32_t length =
            TileLine(p + 1, divisions, pieces) - TileLine(p, divisions, pieces);
        const std::int32_t tiles =
            std::max(1, (length + kSimplifyTileCells - 1) / kSimplifyTileCells);
        smallest = std::min(smallest, length / tiles);
    }
    return static_cast<std::uint64_t>(smallest);
}

std::uint64_t MeshBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                        std::int32_t mapHeight) {
    if (recipe.divisionsX < 0 || recipe.divisionsZ < 0) return 0;
    const std::uint64_t cellsX = static_cast<std::uint64_t>(recipe.divisionsX);
    const std::uint64_t cellsZ = static_cast<std::uint64_t>(recipe.divisionsZ);
    const std::uint64_t gridPoints = (cellsX + 1) * (cellsZ + 1);
    if (!Simplifies(recipe)) {
        return gridPoints * sizeof(TerrainPoint) + 2 * cellsX * cellsZ * sizeof(TerrainFace);
    }
    const std::uint64_t pixels =
        mapWidth > 0 && mapHeight > 0
            ? static_cast<std::uint64_t>(mapWidth) * static_cast<std::uint64_t>(mapHeight)
            : 0;
    // The levels as floats, and the square's two triangles and four corners
    // with which every simplification ends at the least. Tile by tile, no
    // copy: one tile's levels in flight, the smallest on one thread.
    std::uint64_t grid = 0;
    if (SimplifiesByTiles(recipe.divisionsX, recipe.divisionsZ,
                          {recipe.maxError, recipe.maxTriangles})) {
        grid = (SmallestTileCells(recipe.divisionsX, recipe.tilesX) + 1) *
               (SmallestTileCells(recipe.divisionsZ, recipe.tilesZ) + 1) * sizeof(double);
    } else if (recipe.divisionsX <= kMaxSimplifiedDivisions &&
               recipe.divisionsZ <= kMaxSimplifiedDivisions && gridPoints <= pixels) {
        grid = gridPoints * sizeof(float);
    }
    return grid + 4 * sizeof(TerrainPoint) + 2 * sizeof(TerrainFace);
}

}  // namespace

std::uint64_t RecipeBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                          std::int32_t mapHeight, bool holes) {
    return MeshBytes(recipe, mapWidth, mapHeight) +
           ShapingBytes(recipe, mapWidth, mapHeight, holes);
}
