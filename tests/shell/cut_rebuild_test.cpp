// The window's build of a cut terrain: refused before anything shown is
// freed when the cut leaves no cell, naming the level as its field shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/terrain_lifecycle.h"
#include "terrain/terrain_mesh.h"

namespace {

TEST(CutRebuild, ACutThatLeavesNothingIsRefusedAndTheTerrainKept) {
    PictureImage picture;
    picture.pixelWidth = 3;
    picture.pixelHeight = 3;
    // Only the lower right block of four values is 0.8. On 2 x 2 cells that leaves one cell wholly
    // above a cut at 0.5, hence the two faces expected below, and none above 0.95.
    const std::vector<double> levels = {0.2, 0.2, 0.2, 0.2, 0.8, 0.8, 0.2, 0.8, 0.8};
    ASSERT_TRUE(picture.brightness.values.Assign(levels.data(), levels.size()));
    picture.brightness.width = 3;
    picture.brightness.height = 3;
    TerrainSettings settings;
    settings.divisionsX = 2;
    settings.divisionsZ = 2;
    TerrainMesh mesh;
    ASSERT_EQ(WorkResult::Done, BuildTerrainMesh(picture.brightness, 2, 2, 10.0, mesh));
    // The build number tells whether the mesh was replaced; a refused build must leave it as it
    // is.
    const std::uint64_t shown = mesh.build;
    const struct {
        double cutBelow;
        const char* reason;
    } cases[] = {
        {0.95, "Rien à imprimer : toutes les cases sont sous « 0.95 »"},
        {0.5, ""},
    };
    // The refused cut comes first, while the mesh still holds the uncut build. BuildRefusal must
    // give the same reason beforehand as MakeTerrainMesh does, and an empty reason means the build
    // goes through.
    for (const auto& c : cases) {
        settings.cutBelow = c.cutBelow;
        EXPECT_EQ(BuildRefusal(settings, picture), c.reason);
        std::string reason;
        const WorkResult built = MakeTerrainMesh(picture, settings, mesh, reason);
        EXPECT_EQ(reason, c.reason);
        if (*c.reason != '\0') {
            EXPECT_EQ(built, WorkResult::Refused);
            EXPECT_EQ(mesh.build, shown);
        } else {
            EXPECT_EQ(built, WorkResult::Done);
            EXPECT_TRUE(mesh.cut);
            EXPECT_EQ(mesh.faceCount, 2);
        }
    }
    FreeTerrainMesh(mesh);
}

}  // namespace
