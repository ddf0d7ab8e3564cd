/*
 * Checks the unit normals computed for the faces of a terrain mesh. The fixture's Build turns a
 * picture into a map and the map into a mesh; ComputeFaceNormals then fills an array that the
 * tests read by face index. Map, mesh and normals are shared fixture state, given up before each
 * build and after each test, so one test can build several times. The last test makes its mesh by
 * hand, to get faces without area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/pixel_tables.h"

namespace {

class FaceNormalsTest : public ::testing::Test {
protected:
    void TearDown() override { Release(); }

    // Also runs before anything has been built, as Build calls it first, so it has to work on
    // empty members.
    void Release() {
        normals.Reset();
        FreeTerrainMesh(mesh);
        FreeBrightnessMap(map);
        // Puts the counts and other fields back to their defaults, so that no old faceCount
        // outlives its faces.
        mesh = TerrainMesh{};
    }

    // Builds mesh from a picture of width x height colours, top row first.
    void Build(int width, int height, const std::vector<std::uint32_t>& colours, int divisionsX,
               int divisionsZ, double maxHeight) {
        Release();
        map = MapOfColours(width, height, colours);
        // A failed ASSERT returns from Build alone; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_EQ(BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, mesh), WorkResult::Done);
    }

    BrightnessMap map;
    TerrainMesh mesh;
    HeapArray<FaceNormal> normals;
};

TEST_F(FaceNormalsTest, LevelTerrainPointsStraightUp) {
    // White with a maximum height of 0 is level too: the height scale, not just the colour, may
    // flatten the terrain.
    const struct {
        std::uint32_t colour;
        double maxHeight;
    } cases[] = {{0x808080, 10.0}, {0xffffff, 0.0}, {0x000000, 25.0}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(
            Build(6, 5, std::vector<std::uint32_t>(30, c.colour), 4, 3, c.maxHeight));
        ASSERT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
        for (int f = 0; f < mesh.faceCount; ++f) {
            const FaceNormal& n = normals[f];
            EXPECT_EQ(n.x, 0.0f) << f;  // either sign of zero
            EXPECT_EQ(n.y, 1.0f) << f;
            EXPECT_EQ(n.z, 0.0f) << f;
        }
    }
}

TEST_F(FaceNormalsTest, RaisedCornerTiltsItsFace) {
    ASSERT_NO_FATAL_FAILURE(Build(2, 2, {0xffffff, 0, 0, 0}, 1, 1, 10.0));
    // The square runs from -50 to 50 both ways, and the points go down the columns: the second
    // point differs from the first in z, not in x.
    const TerrainPoint expected[] = {{-50, 10, -50}, {-50, 0, 50}, {50, 0, -50}, {50, 0, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.points[i].x, expected[i].x);
        EXPECT_EQ(mesh.points[i].y, expected[i].y);
        EXPECT_EQ(mesh.points[i].z, expected[i].z);
    }
    ASSERT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
    // The edges from the raised corner are (0, -10, 100) and (100, -10, 0); their cross product
    // (1000, 10000, 1000) has length 10099.5, which gives 0.099, 0.990 and 0.099.
    const FaceNormal& tilted = normals[0];
    EXPECT_EQ(tilted.x, 0.09901475f);
    EXPECT_EQ(tilted.y, 0.99014753f);
    EXPECT_EQ(tilted.z, 0.09901475f);
    // Lies on the three corners at height 0.
    const FaceNormal& level = normals[1];
    EXPECT_EQ(level.x, 0.0f);
    EXPECT_EQ(level.y, 1.0f);
    EXPECT_EQ(level.z, 0.0f);
}

// A height near the float limit: the cross products pass it as floats.
TEST_F(FaceNormalsTest, HugeHeightStillGivesUnitNormals) {
    ASSERT_NO_FATAL_FAILURE(Build(2, 2, {0xffffff, 0, 0, 0}, 1, 1, 3e38));
    ASSERT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
    const FaceNormal& tilted = normals[0];  // away from the raised corner
    EXPECT_FLOAT_EQ(tilted.x, 0.70710677f);
    // The cross product is about (3e40, 1e4, 3e40), so y comes to some 2.4e-37: tiny, but still
    // within a float's range and not to be lost to zero.
    EXPECT_TRUE(tilted.y > 0.0f && tilted.y < 1e-30f) << tilted.y;
    EXPECT_FLOAT_EQ(tilted.z, 0.70710677f);
    const FaceNormal& level = normals[1];
    EXPECT_EQ(level.x, 0.0f);
    EXPECT_EQ(level.y, 1.0f);
    EXPECT_EQ(level.z, 0.0f);
}

TEST_F(FaceNormalsTest, MeshWithoutFacesGivesAnEmptyArray) {
    // With no divisions along x there is no cell to split into faces; both the build and the
    // normals must still report Done.
    ASSERT_NO_FATAL_FAILURE(Build(3, 3, {}, 0, 5, 10.0));
    EXPECT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
}

TEST_F(FaceNormalsTest, ComputingAgainGivesTheSameNormals) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 64; ++i) {
        // 97 and 766 share no factor, so the 64 arguments differ, and they jump about instead of
        // rising: i = 7 gives 679, i = 8 gives 10.
        pixels.push_back(GreyOfSum(i * 97 % 766));
    }
    ASSERT_NO_FATAL_FAILURE(Build(8, 8, pixels, 5, 6, 30.0));
    ASSERT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
    // Copied before the Reset, which gives up the array these pointers lead into.
    const std::vector<FaceNormal> first(normals.data(), normals.data() + mesh.faceCount);
    normals.Reset();
    ASSERT_EQ(ComputeFaceNormals(mesh, normals), WorkResult::Done);
    for (int f = 0; f < mesh.faceCount; ++f) {
        EXPECT_EQ(normals[f].x, first[f].x);
        EXPECT_EQ(normals[f].y, first[f].y);
        EXPECT_EQ(normals[f].z, first[f].z);
        const FaceNormal& n = first[f];
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-6);
        // Terrain has one height at each place and no overhangs, so its normals point upwards.
        EXPECT_GT(n.y, 0.0f);
    }
}

TEST_F(FaceNormalsTest, FaceWithoutAreaGetsTheLevelNormal) {
    // Three points on one line, and a face on a single point.
    TerrainPoint points[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    // Both faces have a zero cross product, for instance (1, 1, 1) x (2, 2, 2); dividing it by its
    // length of 0 would give NaN.
    TerrainFace faces[] = {{{0, 1, 2}}, {{1, 1, 1}}};
    TerrainMesh flat;
    ASSERT_TRUE(flat.points.Assign(points, 3));
    ASSERT_TRUE(flat.faces.Assign(faces, 2));
    // The counts are fields apart from the arrays and have to be set to match them.
    flat.pointCount = 3;
    flat.faceCount = 2;
    HeapArray<FaceNormal> level;
    ASSERT_EQ(ComputeFaceNormals(flat, level), WorkResult::Done);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(level[f].x, 0.0f);
        EXPECT_EQ(level[f].y, 1.0f);
        EXPECT_EQ(level[f].z, 0.0f);
    }
}

}  // namespace
