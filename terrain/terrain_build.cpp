#include "terrain/terrain_build.h"

#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"

TerrainRecipe DocumentRecipe(TerrainDocument& document) {
    const BrightnessMap& map = document.picture.brightness;
    if (document.settings.fullResolution != 0) {
        // The map, once made from the pixels, has their size.
        const bool made = map.values != nullptr;
        document.settings.divisionsX = (made ? map.width : document.picture.pixelWidth) - 1;
        document.settings.divisionsZ = (made ? map.height : document.picture.pixelHeight) - 1;
    }
    TerrainRecipe recipe;
    recipe.divisionsX = document.settings.divisionsX;
    recipe.divisionsZ = document.settings.divisionsZ;
    recipe.maxHeight = document.settings.maxHeight;
    recipe.extent = PictureExtent(document.picture, document.settings.keepAspect != 0);
    recipe.maxError = document.settings.maxError;
    recipe.maxTriangles = document.settings.maxTriangles;
    return recipe;
}

std::string RecipeRefusal(const TerrainRecipe& recipe) {
    const std::string size =
        std::to_string(recipe.divisionsX) + " x " + std::to_string(recipe.divisionsZ);
    if (!Simplifies(recipe)) {
        if (DivisionsAccepted(recipe.divisionsX) && DivisionsAccepted(recipe.divisionsZ)) return {};
        return "Terrain de " + size +
               " divisions refusé : sans simplification chaque axe va de 0 à " +
               std::to_string(kMaxDivisions);
    }
    if (recipe.divisionsX < 1 || recipe.divisionsZ < 1) {
        return "Pas de simplification sans cases : il faut au moins une division en X et en Z";
    }
    if (!DivisionsAccepted(recipe.divisionsX, true) ||
        !DivisionsAccepted(recipe.divisionsZ, true)) {
        return "Terrain de " + size + " divisions refusé : simplifié, chaque axe va jusqu'à " +
               std::to_string(kMaxSimplifiedDivisions);
    }
    return {};
}

int BuildRecipeMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh) {
    if (!Simplifies(recipe)) {
        return BuildTerrainMesh(map, recipe.divisionsX, recipe.divisionsZ, recipe.maxHeight,
                                recipe.extent, mesh);
    }
    return SimplifyTerrainMesh(map, recipe.divisionsX, recipe.divisionsZ, recipe.maxHeight,
                               recipe.extent, {recipe.maxError, recipe.maxTriangles}, mesh);
}
