#include "terrain/light_mesh.h"

#include <algorithm>

#include "terrain/terrain_simplify.h"

bool NeedsLightMesh(const TerrainMesh& mesh, std::int64_t maxTriangles) {
    return mesh.faceCount > maxTriangles;
}

WorkResult MakeLightMesh(const BrightnessMap& map, const TerrainRecipe& recipe,
                         std::int64_t maxTriangles, TerrainMesh& light, WorkProgress* progress) {
    SimplifyLimits limits;
    limits.maxTriangles = std::max<std::int64_t>(maxTriangles, 2);
    return SimplifyTerrainMesh(map, recipe.divisionsX, recipe.divisionsZ, recipe.maxHeight,
                               recipe.extent, limits, light, nullptr, progress);
}
