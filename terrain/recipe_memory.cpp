#include "terrain/recipe_memory.h"

#include "terrain/level_shaping.h"
#include "terrain/terrain_document.h"

namespace {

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
    // with which every simplification ends at the least. A grid beyond the
    // whole simplification's largest goes tile by tile, copying none.
    const bool whole = recipe.divisionsX <= kMaxSimplifiedDivisions &&
                       recipe.divisionsZ <= kMaxSimplifiedDivisions;
    const std::uint64_t grid = whole && gridPoints <= pixels ? gridPoints * sizeof(float) : 0;
    return grid + 4 * sizeof(TerrainPoint) + 2 * sizeof(TerrainFace);
}

}  // namespace

std::uint64_t RecipeBytes(const TerrainRecipe& recipe, std::int32_t mapWidth,
                          std::int32_t mapHeight, bool holes) {
    return MeshBytes(recipe, mapWidth, mapHeight) +
           ShapingBytes(recipe, mapWidth, mapHeight, holes);
}
