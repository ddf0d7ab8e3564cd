// The light mesh: within its budget, covering the grid's square with faces
// that turn as the grid's do, whatever their new order; and stopped when
// asked.
#include <gtest/gtest.h>

#include <cmath>

#include "terrain/light_mesh.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

// Waves of 0.3 and 0.2 about 0.5 keep the levels from 0 to 1. A side of 65 gives the 64 divisions
// used below one grid line for each pixel.
BrightnessMap Hills(int side) {
    BrightnessMap map;
    map.width = map.height = side;
    map.values.Allocate(static_cast<std::size_t>(side) * side);
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            map.values[column + side * row] =
                0.5 + 0.3 * std::sin(column * 0.21) + 0.2 * std::cos(row * 0.17);
    return map;
}

// Twice the signed area of the face seen from above, positive for the
// grid's turn.
double TurnedArea(const TerrainMesh& mesh, const TerrainFace& face) {
    const TerrainPoint &a = mesh.points[face[0]], &b = mesh.points[face[1]],
                       &c = mesh.points[face[2]];
    // The differences are taken in double, so that large coordinates lose nothing to float
    // rounding. Height plays no part, since x and z alone decide the turn.
    return (double{b.x} - a.x) * (double{c.z} - a.z) - (double{b.z} - a.z) * (double{c.x} - a.x);
}

}  // namespace

TEST(LightMesh, KeepsToItsBudgetAndCoversTheSquareTurnedAsTheGrid) {
    const BrightnessMap map = Hills(65);
    TerrainRecipe recipe;
    recipe.divisionsX = recipe.divisionsZ = 64;
    TerrainMesh dense, light;
    ASSERT_EQ(BuildRecipeMesh(map, recipe, dense), WorkResult::Done);
    EXPECT_TRUE(NeedsLightMesh(dense, 500));
    // A mesh with exactly as many faces as the budget is within it.
    EXPECT_FALSE(NeedsLightMesh(dense, dense.faceCount));
    // Just the sign is used below: a product above zero means that a light face turns as the
    // grid's first face does and has an area.
    const double gridTurn = TurnedArea(dense, dense.faces[0]);
    // Two triangles are the fewest that cover a square. light still holds the previous mesh on
    // later rounds, so MakeLightMesh has to replace it.
    for (std::int64_t budget : {2, 500, 3000}) {
        SCOPED_TRACE(budget);
        ASSERT_EQ(MakeLightMesh(map, recipe, budget, light), WorkResult::Done);
        EXPECT_LE(light.faceCount, budget);
        EXPECT_GT(light.build, dense.build);
        double area = 0.0;
        for (std::int32_t i = 0; i < light.faceCount; ++i) {
            const double turned = TurnedArea(light, light.faces[i]);
            EXPECT_GT(turned * gridTurn, 0.0) << "face " << i;
            // With the faces turned one way, a gap would make the sum too small and an overlap too
            // large; two halves of 5000 give the 100 x 100 square.
            area += std::fabs(turned) / 2.0;
        }
        EXPECT_NEAR(area, 100.0 * 100.0, 1e-6);
    }
    FreeTerrainMesh(light);
    FreeTerrainMesh(dense);
}

TEST(LightMesh, AStopRequestLeavesNoMesh) {
    const BrightnessMap map = Hills(65);
    TerrainRecipe recipe;
    recipe.divisionsX = recipe.divisionsZ = 64;
    WorkProgress progress;
    // Asked for before the work begins, so the outcome does not depend on timing.
    progress.RequestStop();
    TerrainMesh light;
    EXPECT_EQ(MakeLightMesh(map, recipe, 3000, light, &progress), WorkResult::Stopped);
    EXPECT_TRUE(light.points.empty());
    EXPECT_TRUE(light.faces.empty());
}
