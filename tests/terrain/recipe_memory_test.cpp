// Builds that cannot fit in the memory given are refused before they
// allocate, and those that fit are not.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/recipe_memory.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/pixel_tables.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// With both bounds left at 0 the recipe is a dense grid; an error or a triangle bound above 0
// makes it a simplified one.
TerrainRecipe Recipe(std::int32_t divisionsX, std::int32_t divisionsZ, double maxError = 0.0,
                     std::int64_t maxTriangles = 0) {
    TerrainRecipe recipe;
    recipe.divisionsX = divisionsX;
    recipe.divisionsZ = divisionsZ;
    recipe.maxError = maxError;
    recipe.maxTriangles = maxTriangles;
    return recipe;
}

// recipe with its levels inverted, which the build shapes on a copy.
TerrainRecipe Inverted(TerrainRecipe recipe) {
    recipe.invert = true;
    return recipe;
}

// The expected sizes count twelve bytes a point and twelve a face: Recipe(10, 20) has 11 x 21
// points and 2 x 200 faces, so 2772 + 4800 = 7572 bytes. A simplified mesh is counted with four
// points and two faces, the least that covers the square, beside the levels it copies to work on.
TEST(RecipeMemory, BytesTheBuildSurelyAllocates) {
    struct Case {
        const char* name;
        TerrainRecipe recipe;
        std::int32_t mapWidth, mapHeight;
        std::uint64_t bytes;
    } const cases[] = {
        {"dense: points and two faces a cell", Recipe(10, 20), 2, 2, 11 * 21 * 12 + 2 * 200 * 12},
        {"dense of no cells: its one point", Recipe(0, 0), 2, 2, 12},
        {"dense 4097 x 4097", Recipe(4096, 4096), 4097, 4097,
         std::uint64_t{4097} * 4097 * 12 + std::uint64_t{2} * 4096 * 4096 * 12},
        {"simplified: the levels' copy as floats", Recipe(99, 99, 0.01), 100, 100,
         100 * 100 * 4 + 4 * 12 + 2 * 12},
        {"simplified finer than the map: no copy", Recipe(99, 99, 0.01), 50, 50, 4 * 12 + 2 * 12},
        // Tile by tile from 4097 cells up: no copy of the levels, which the
        // whole simplification made, but one tile's (16 of 1024 cells an axis).
        {"simplified 16384 x 16384 from its pixels", Recipe(16384, 16384, 0.0001), 16385, 16385,
         1025 * 1025 * 8 + 4 * 12 + 2 * 12},
        // 40 tiles of 999 or 1000 cells across, 30 of 999 or 1000 down.
        {"simplified beyond 16384: tile by tile, no copy", Recipe(39999, 29999, 0.01), 40000, 30000,
         1000 * 1000 * 8 + 4 * 12 + 2 * 12},
        {"simplified by the whole grid: a triangle bound", Recipe(4096 * 2, 100, 0.0, 1000), 8193,
         101, std::uint64_t{8193} * 101 * 4 + 4 * 12 + 2 * 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecipeBytes(c.recipe, c.mapWidth, c.mapHeight), c.bytes) << c.name;
    }
    // Shaped levels: their copy, with the holes' mask when there is one.
    EXPECT_EQ(RecipeBytes(Inverted(Recipe(10, 20)), 30, 40),
              11 * 21 * 12 + 2 * 200 * 12 + 30 * 40 * 8);
    // The mask adds one byte a level to the copy's eight: 30 x 40 levels take 10800 bytes instead
    // of 9600.
    EXPECT_EQ(RecipeBytes(Inverted(Recipe(10, 20)), 30, 40, true),
              11 * 21 * 12 + 2 * 200 * 12 + 30 * 40 * 9);
}

// A rough map, so that a simplification keeps many of its points.
BrightnessMap RoughMap(int side) {
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(side) * side);
    std::uint32_t state = 12345;
    for (std::uint32_t& colour : colours) {
        // The fixed start and the wrapping unsigned arithmetic give the same map in every run. The
        // upper half of the state is used, as the lowest bits of such a generator repeat after a
        // few steps.
        state = state * 1103515245u + 12345u;
        // The remainder runs from 0 to 765, the whole range GreyOfSum takes.
        colour = GreyOfSum(static_cast<int>((state >> 16) % 766));
    }
    return MapOfColours(side, side, colours);
}

// Each case starts from a fresh 4 x 4 mesh and asks for another build in its place within a given
// memory. A refused build must leave the first mesh as it was.
TEST(RecipeMemory, BuildBeyondTheRoomIsRefusedAndTheTerrainKept) {
    BrightnessMap map = RoughMap(129);
    TerrainMesh before;
    ASSERT_EQ(BuildRecipeMesh(map, Recipe(4, 4), before), WorkResult::Done);
    struct Case {
        const char* name;
        TerrainRecipe recipe;
        // The rooms are chosen around what 129 x 129 levels need. The dense mesh takes 592908
        // bytes, and its shaped copy 133128 more, of which that case grants only half. The
        // simplification's copy as floats takes 66564, beyond 32 KiB but within 512 KiB, so the
        // latter is refused only once the points and faces grow.
        std::uint64_t memory;
        WorkResult result;
    } const cases[] = {
        {"dense that fits", Recipe(128, 128), 16 * kMiB, WorkResult::Done},
        {"dense beyond the room, before any allocation", Recipe(4096, 4096), 64 * kMiB,
         WorkResult::NoMemory},
        {"simplified that fits", Recipe(128, 128, 0.0001), 64 * kMiB, WorkResult::Done},
        {"simplified whose copy of the levels is beyond the room", Recipe(128, 128, 0.0001),
         32 * 1024, WorkResult::NoMemory},
        {"simplified whose insertions grow beyond the room", Recipe(128, 128, 0.0001), 512 * 1024,
         WorkResult::NoMemory},
        {"simplified held to a few triangles within the room", Recipe(128, 128, 0.0, 200),
         512 * 1024, WorkResult::Done},
        {"dense that fits, but not with its shaped copy of the levels", Inverted(Recipe(128, 128)),
         RecipeBytes(Recipe(128, 128), 129, 129) + 129 * 129 * 4, WorkResult::NoMemory},
        {"dense with its shaped copy that fits", Inverted(Recipe(128, 128)), 16 * kMiB,
         WorkResult::Done},
    };
    for (const Case& c : cases) {
        TerrainMesh mesh;
        ASSERT_EQ(BuildRecipeMesh(map, Recipe(4, 4), mesh), WorkResult::Done);
        // Kept to tell whether the call touched the mesh: after a refusal the number must be the
        // same.
        const std::uint64_t build = mesh.build;
        EXPECT_EQ(BuildRecipeMeshInRoom(map, c.recipe, c.memory, mesh), c.result) << c.name;
        if (c.result != WorkResult::Done) {
            EXPECT_EQ(mesh.build, build) << c.name;
            EXPECT_EQ(mesh.faceCount, before.faceCount) << c.name;
        } else {
            EXPECT_GT(mesh.faceCount, 0) << c.name;
        }
        FreeTerrainMesh(mesh);
    }
    FreeTerrainMesh(before);
    FreeBrightnessMap(map);
}

}  // namespace
