#include "terrain/light_mesh.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "terrain/level_shaping.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"

namespace {

// The bits of column and row interleaved: near cells get near keys.
std::uint64_t MortonKey(std::uint32_t column, std::uint32_t row) {
    std::uint64_t key = 0;
    for (int bit = 0; bit < 32; ++bit) {
        key |= static_cast<std::uint64_t>((column >> bit) & 1u) << (2 * bit);
        key |= static_cast<std::uint64_t>((row >> bit) & 1u) << (2 * bit + 1);
    }
    return key;
}

// The faces put in Morton order of their first point's grid cell: a
// software GL draws neighbouring faces, which touch the same tiles and
// points, twice as fast as the simplifier's order of insertion. False when
// memory runs out.
bool GatherFaces(TerrainMesh& light, std::int32_t divisionsZ) {
    const std::int64_t column = std::int64_t{divisionsZ} + 1;
    try {
        std::vector<std::pair<std::uint64_t, TerrainFace>> keyed;
        keyed.reserve(static_cast<std::size_t>(light.faceCount));
        for (std::int32_t i = 0; i < light.faceCount; ++i) {
            const std::int64_t grid = light.gridIndex[light.faces[i][0]];
            keyed.emplace_back(MortonKey(static_cast<std::uint32_t>(grid / column),
                                         static_cast<std::uint32_t>(grid % column)),
                               light.faces[i]);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::int32_t i = 0; i < light.faceCount; ++i)
            light.faces[i] = keyed[static_cast<std::size_t>(i)].second;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool NeedsLightMesh(const TerrainMesh& mesh, std::int64_t maxTriangles) {
    return mesh.faceCount > maxTriangles && !mesh.cut;
}

WorkResult MakeLightMesh(const BrightnessMap& map, const TerrainRecipe& recipe,
                         std::int64_t maxTriangles, TerrainMesh& light, WorkProgress* progress) {
    SimplifyLimits limits;
    limits.maxTriangles = std::max<std::int64_t>(maxTriangles, 2);
    // The terrain's own shaped levels, so that it moves as it stands.
    BrightnessMap shaped;
    if (ShapesLevels(recipe) && !map.values.empty()) {
        if (const WorkResult result = ShapeLevels(map, recipe, shaped, progress);
            result != WorkResult::Done)
            return result;
    }
    const WorkResult result = SimplifyTerrainMesh(
        shaped.values.empty() ? map : shaped, recipe.divisionsX, recipe.divisionsZ,
        recipe.maxHeight, recipe.extent, limits, light, nullptr, progress);
    if (result != WorkResult::Done) return result;
    if (!GatherFaces(light, recipe.divisionsZ)) {
        FreeTerrainMesh(light);
        return WorkResult::NoMemory;
    }
    return WorkResult::Done;
}
