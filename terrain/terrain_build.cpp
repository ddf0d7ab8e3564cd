/*
 * Turns the user's settings into a recipe, explains in words why a recipe cannot be built, and
 * builds the mesh of one that can. Settings and picture give the recipe, RecipeRefusal checks its
 * numbers alone, and the build then needs the map's levels. The build runs in a fixed order:
 * memory check, shaping of the levels, meshing or simplification, then cutting. Each stage reads
 * what the one before it made, and the caller's mesh is replaced only at the end.
 */
#include "terrain/terrain_build.h"

#include "platform/translation.h"
#include "terrain/level_shaping.h"
#include "terrain/message_pattern.h"
#include "terrain/process_room.h"
#include "terrain/recipe_memory.h"
#include "terrain/terrain_cut.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_tiles.h"
#include "terrain/tiled_simplify.h"

// Neither argument is changed, and no limit is checked here: RecipeRefusal does that on the
// result.
TerrainRecipe SettingsRecipe(const TerrainSettings& settings, const PictureImage& picture) {
    TerrainRecipe recipe;
    recipe.divisionsX = settings.divisionsX;
    recipe.divisionsZ = settings.divisionsZ;
    if (settings.fullResolution != 0) {
        // The map, once made from the pixels, has their size.
        const BrightnessMap& map = picture.brightness;
        const bool made = !map.values.empty();
        // Divisions count the cells between samples, hence one less than the pixels: 800 pixels
        // across give 799 divisions and 800 points.
        recipe.divisionsX = (made ? map.width : picture.pixelWidth) - 1;
        recipe.divisionsZ = (made ? map.height : picture.pixelHeight) - 1;
    }
    // The exaggeration is folded in here, so 10 mm at 1.5 becomes 15 and later steps see only the
    // product.
    recipe.maxHeight = settings.maxHeight * settings.exaggeration;
    recipe.extent = PictureExtent(picture, settings.keepAspect != 0, settings.printSize);
    recipe.maxError = settings.maxError;
    recipe.maxTriangles = settings.maxTriangles;
    recipe.smoothing = settings.smoothing;
    recipe.invert = settings.invert != 0;
    recipe.waterLevel = settings.waterLevel;
    recipe.nodataMode = settings.nodataMode;
    recipe.cutBelow = settings.cutBelow;
    recipe.tilesX = settings.tilesX;
    recipe.tilesZ = settings.tilesZ;
    return recipe;
}

TerrainRecipe DocumentRecipe(TerrainDocument& document) {
    const TerrainRecipe recipe = SettingsRecipe(document.settings, document.picture);
    // Written back so that the document shows the divisions really used; without full resolution
    // these are the values it already had.
    document.settings.divisionsX = recipe.divisionsX;
    document.settings.divisionsZ = recipe.divisionsZ;
    return recipe;
}

// The first reason found is the one returned: height, then divisions, then tiles. The tiles are
// judged only once the divisions are within their limits.
std::string RecipeRefusal(const TerrainRecipe& recipe) {
    if (!HeightAccepted(recipe.maxHeight)) {
        return _("Relief hors limites : la hauteur fois l'exagération dépasse 3.4e38");
    }
    const std::string size =
        std::to_string(recipe.divisionsX) + " x " + std::to_string(recipe.divisionsZ);
    // A dense grid may have 0 divisions on an axis, unlike a simplified one, so it is settled
    // here, before the check for cells.
    if (!Simplifies(recipe)) {
        if (DivisionsAccepted(recipe.divisionsX) && DivisionsAccepted(recipe.divisionsZ)) {
            return TilesRefusal(recipe);
        }
        // TRANSLATORS: the divisions asked ("5000 x 20"), then the most on an axis.
        return Filled(_("Terrain de {} divisions refusé : sans simplification chaque axe va de 0 "
                        "à {}"),
                      {size, std::to_string(kMaxDivisions)});
    }
    if (recipe.divisionsX < 1 || recipe.divisionsZ < 1) {
        return _("Pas de simplification sans cases : il faut au moins une division en X et en Z");
    }
    // Tile by tile a grid may pass the whole simplification's largest, as
    // long as TerrainMesh::gridIndex numbers its points.
    const bool byTiles = SimplifiesByTiles(recipe.divisionsX, recipe.divisionsZ,
                                           {recipe.maxError, recipe.maxTriangles});
    const std::int32_t most = byTiles ? kMaxTiledDivisions : kMaxSimplifiedDivisions;
    if (recipe.divisionsX > most || recipe.divisionsZ > most) {
        return Filled(_("Terrain de {} divisions refusé : simplifié, chaque axe va jusqu'à {}"),
                      {size, std::to_string(most)});
    }
    // The product is taken in 64 bits, as it can pass INT32_MAX while each factor is small: 46341
    // x 46341 points make 2147488281, over 2147483647.
    if (byTiles &&
        (std::int64_t{recipe.divisionsX} + 1) * (std::int64_t{recipe.divisionsZ} + 1) > INT32_MAX) {
        return Filled(
            _("Terrain de {} divisions refusé : simplifié, la grille a au plus {} points"),
            {size, std::to_string(INT32_MAX)});
    }
    return TilesRefusal(recipe);
}

std::string MapMemoryRefusal(const PictureImage& picture) {
    // TRANSLATORS: the picture's width and height in pixels.
    return Filled(_("Mémoire insuffisante pour la carte des hauteurs de {} x {} pixels"),
                  {std::to_string(picture.pixelWidth), std::to_string(picture.pixelHeight)});
}

WorkResult BuildRecipeMeshInRoom(const BrightnessMap& map, const TerrainRecipe& recipe,
                                 std::uint64_t memory, TerrainMesh& mesh, WorkProgress* progress) {
    const bool holes = !map.holes.empty();
    // Checked before anything is allocated, so a build known to be too large fails at once.
    if (RecipeBytes(recipe, map.width, map.height, holes) > memory) return WorkResult::NoMemory;
    // The map is the window's as read: the shaped levels are a copy, held
    // while the mesh is built from them.
    BrightnessMap shaped;
    // An empty map skips the shaping and goes on to the mesh builder.
    if (ShapesLevels(recipe) && !map.values.empty()) {
        if (const WorkResult result = ShapeLevels(map, recipe, shaped, progress);
            result != WorkResult::Done)
            return result;
        // The shaped copy stays allocated beside the simplification's arrays, so only the
        // remainder is passed on as their limit.
        memory -= ShapingBytes(recipe, map.width, map.height, holes);
    }
    // An empty copy means that no shaping took place. The mesh and the cut must both read these
    // same levels, or cells would be cut by heights the mesh does not have.
    const BrightnessMap& levels = shaped.values.empty() ? map : shaped;
    // A simplified face may cover cut cells and kept ones.
    if (Simplifies(recipe) && CutsCells(levels, recipe)) return WorkResult::Refused;
    // Built apart from mesh, so that a stop or a failure in the meshing or the cut leaves the
    // previous terrain whole.
    TerrainMesh built;
    const WorkResult result =
        Simplifies(recipe)
            ? SimplifyTerrainMesh(
                  levels, recipe.divisionsX, recipe.divisionsZ, recipe.maxHeight, recipe.extent,
                  {recipe.maxError, recipe.maxTriangles, memory, recipe.tilesX, recipe.tilesZ},
                  built, nullptr, progress)
            : BuildTerrainMesh(levels, recipe.divisionsX, recipe.divisionsZ, recipe.maxHeight,
                               recipe.extent, built, progress);
    if (result != WorkResult::Done) return result;
    if (const WorkResult cut = CutTerrainMesh(levels, recipe, built, progress);
        cut != WorkResult::Done)
        return cut;
    mesh = std::move(built);
    return WorkResult::Done;
}

WorkResult BuildRecipeMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh,
                           WorkProgress* progress) {
    // The room is measured at each call, while the old mesh still takes its share.
    return BuildRecipeMeshInRoom(map, recipe, CurrentProcessRoom().memory, mesh, progress);
}
