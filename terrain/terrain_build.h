// What the window and the converter build from a map: the dense grid, or a
// simplified mesh of it, at the document's divisions or one cell per pixel.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "terrain/terrain_document.h"
#include "terrain/terrain_proportions.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

struct TerrainRecipe {
    std::int32_t divisionsX = 10;
    std::int32_t divisionsZ = 10;
    // The settings' height times their exaggeration, and the extent at their
    // print size, both in millimetres.
    double maxHeight = 10.0;
    TerrainExtent extent;
    double maxError = 0.0;  // a fraction of maxHeight
    std::int64_t maxTriangles = 0;
    // The levels shaped before meshing (terrain_settings.h).
    double smoothing = 0.0;
    bool invert = false;
    double waterLevel = 0.0;
    // Cells cut out: those touching a hole with nodataMode kNodataCut, those
    // below cutBelow (a level; NaN: none).
    std::int32_t nodataMode = kNodataLowest;
    double cutBelow = std::numeric_limits<double>::quiet_NaN();
    // The pieces the solids are cut into; a simplified mesh keeps every grid
    // point of their edges.
    std::int32_t tilesX = 1;
    std::int32_t tilesZ = 1;
};

// True when the recipe asks for a simplified mesh.
inline bool Simplifies(const TerrainRecipe& recipe) {
    return recipe.maxError > 0.0 || recipe.maxTriangles > 0;
}

// The recipe of settings over picture: with full resolution, one cell per
// pixel of the picture (of its map, when made). picture's map need not be
// made yet.
TerrainRecipe SettingsRecipe(const TerrainSettings& settings, const PictureImage& picture);

// The document's recipe. With full resolution, first sets the document's
// divisions to one cell per pixel of its picture (of its map, when made).
TerrainRecipe DocumentRecipe(TerrainDocument& document);

// Why the recipe cannot be built, in French for the user, or empty: a height
// (times the exaggeration) beyond a float's range, a dense grid beyond kMaxDivisions (as full
// resolution of a large picture gives), a simplified one beyond kMaxSimplifiedDivisions (beyond
// kMaxTiledDivisions or INT32_MAX points when SimplifiesByTiles) or without cells.
std::string RecipeRefusal(const TerrainRecipe& recipe);

// What did not fit when picture's map of levels could not be made, in French.
std::string MapMemoryRefusal(const PictureImage& picture);

// Builds the recipe's mesh from map: BuildTerrainMesh, or SimplifyTerrainMesh
// when it simplifies, with their phases of progress, from a copy of map's
// levels shaped by ShapeLevels (level_shaping.h) when the recipe shapes them,
// then cuts its cells out (CutTerrainMesh). On Done the new mesh (without
// normals) replaces mesh; otherwise (Refused when the map has no values or
// CutRefusal has a reason, NoMemory, Stopped) mesh is left as it was, the previous terrain
// with it. Both meshes are held while the new one is built. NoMemory also
// when the build would need more than memory bytes (RecipeBytes before it
// starts, the simplification's arrays as they grow) or the shaped copy
// cannot be made.
WorkResult BuildRecipeMeshInRoom(const BrightnessMap& map, const TerrainRecipe& recipe,
                                 std::uint64_t memory, TerrainMesh& mesh,
                                 WorkProgress* progress = nullptr);

// BuildRecipeMeshInRoom within the memory the process has now
// (CurrentProcessRoom).
WorkResult BuildRecipeMesh(const BrightnessMap& map, const TerrainRecipe& recipe, TerrainMesh& mesh,
                           WorkProgress* progress = nullptr);
