// A cut terrain in the view: drawn as the grid's own faces of the cells it
// keeps, in triangles and in quads, lit and as a wireframe.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "scene_fixture.h"
#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"

namespace {

float Hill(float x, float z) { return 16.0f + 14.0f * std::cos(x / 30.0f) * std::cos(z / 25.0f); }

// The whole grid's points with the faces of the cells whose four corners
// are above level alone, in grid order.
TerrainMesh KeptFacesOf(const TerrainMesh& whole, float level) {
    TerrainMesh kept;
    EXPECT_TRUE(kept.points.Assign(whole.points.data(), whole.pointCount));
    kept.pointCount = whole.pointCount;
    std::vector<TerrainFace> faces;
    for (std::int32_t f = 0; f < whole.faceCount; f += 2) {
        const TerrainFace a = whole.faces[f], b = whole.faces[f + 1];
        bool above = true;
        for (const std::int32_t i : {a[0], a[1], a[2], b[2]})
            above = above && !(whole.points[i].y < level);
        if (above) faces.insert(faces.end(), {a, b});
    }
    EXPECT_TRUE(kept.faces.Assign(faces.data(), faces.size()));
    kept.faceCount = static_cast<std::int32_t>(faces.size());
    return kept;
}

}  // namespace

TEST_F(SceneTest, CutTerrainShowsTheKeptCellsOfTheGrid) {
    const BuiltTerrain terrain(30, 20, Hill);
    BrightnessMap map;
    ASSERT_TRUE(map.values.Allocate(31 * 21));
    map.width = 31;
    map.height = 21;
    for (int ix = 0; ix <= 30; ++ix)
        for (int iz = 0; iz <= 20; ++iz)
            map.values[ix + 31 * iz] =
                terrain.mesh.points[ix * 21 + iz].y / BuiltTerrain::kMaxHeight;
    TerrainRecipe recipe;
    recipe.divisionsX = 30;
    recipe.divisionsZ = 20;
    recipe.maxHeight = BuiltTerrain::kMaxHeight;
    recipe.cutBelow = 0.5;
    TerrainMesh cut;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMesh(map, recipe, cut));
    TerrainMesh reference = KeptFacesOf(terrain.mesh, 16.0f);
    ASSERT_EQ(cut.faceCount, reference.faceCount);
    ASSERT_LT(cut.faceCount, terrain.mesh.faceCount);
    for (std::int32_t f = 0; f < cut.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(cut.gridIndex[cut.faces[f][k]], reference.faces[f][k]) << f;
    HeapArray<FaceNormal> cutNormals, referenceNormals;
    ASSERT_EQ(ComputeFaceNormals(cut, cutNormals), WorkResult::Done);
    ASSERT_EQ(ComputeFaceNormals(reference, referenceNormals), WorkResult::Done);
    for (const bool shaded : {false, true}) {
        for (const bool quads : {false, true}) {
            SCOPED_TRACE(std::string(shaded ? "lit" : "wireframe") + (quads ? " quads" : ""));
            style.shaded = shaded;
            style.quads = quads;
            // Twice each, so that what lies beyond the terrain is lit by the
            // normal the terrain leaves.
            Frame(reference, referenceNormals.data());
            Frame(reference, referenceNormals.data());
            const std::vector<std::uint8_t> expected = view->buffer();
            Frame(cut, cutNormals.data());
            Frame(cut, cutNormals.data());
            const PictureDifference d = ComparePictures(view->buffer(), expected, 0);
            EXPECT_EQ(d.pixelsOver, 0) << "largest " << d.largest;
        }
    }
    FreeTerrainMesh(cut);
    FreeTerrainMesh(reference);
    FreeBrightnessMap(map);
}
