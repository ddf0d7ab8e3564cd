// What the window and the converter build from a map: the dense grid, or a
// simplified mesh of it, at the document's divisions or one cell per pixel.
#pragma once

#include <cstdint>
#include <string>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"

struct TerrainRecipe {
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    double maxHeight = 10.0;
    TerrainExtent extent;
    double maxError = 0.0;  // a fraction of maxHeight
    std::int64_t maxTriangles = 0;
};

// 1 when the recipe asks for a simplified mesh.
inline bool Simplifies(const TerrainRecipe& recipe) {
    return recipe.maxError > 0.0 || recipe.maxTriangles > 0;
}

// The document's recipe. With full resolution, first sets the document's
// divisions to one cell per pixel of its picture (of its map, when made).
TerrainRecipe DocumentRecipe(TerrainDocument& document);

// Why the recipe cannot be built, in French for the user, or empty: a dense
// grid beyond kMaxDivisions (as full resolution of a large picture gives), a
// simplified one beyond kMaxSimplifiedDivisions or without cells.
std::string RecipeRefusal(const TerrainRecipe& recipe);

// Builds the recipe's mesh from map into mesh (holding no arrays):
// BuildTerrainMesh, or SimplifyTerrainMesh when it simplifies. Returns 1, or
// 0 when memory runs out or the map has no values.
int BuildRecipeMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh);
