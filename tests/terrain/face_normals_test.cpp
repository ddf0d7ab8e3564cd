#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/picture_double.h"

namespace {

class FaceNormalsTest : public ::testing::Test {
protected:
    void TearDown() override {
        FreeFaceNormals();
        FreeTerrainMesh();
        FreeBrightnessMap(image);
        document.mesh = TerrainMesh{};
    }
    PictureImage image;
};

TEST_F(FaceNormalsTest, LevelTerrainPointsStraightUp) {
    const struct {
        std::uint32_t colour;
        double maxHeight;
    } cases[] = {{0x808080, 10.0}, {0xffffff, 0.0}, {0x000000, 25.0}};
    for (const auto& c : cases) {
        UseFakePicture(image, 6, 5, std::vector<std::uint32_t>(30, c.colour));
        ASSERT_EQ(BuildTerrainMesh(image, 4, 3, c.maxHeight), 1);
        ASSERT_EQ(ComputeFaceNormals(), 1);
        for (int f = 0; f < document.mesh.faceCount; ++f) {
            const FaceNormal& n = document.mesh.normals[f];
            EXPECT_EQ(n.x, 0.0f) << f;  // either sign of zero
            EXPECT_EQ(n.y, 1.0f) << f;
            EXPECT_EQ(n.z, 0.0f) << f;
        }
        FreeFaceNormals();
        FreeTerrainMesh();
    }
}

TEST_F(FaceNormalsTest, RaisedCornerTiltsItsFace) {
    UseFakePicture(image, 2, 2, {0xffffff, 0, 0, 0});
    ASSERT_EQ(BuildTerrainMesh(image, 1, 1, 10.0), 1);
    const TerrainPoint expected[] = {{-50, 10, -50}, {-50, 0, 50}, {50, 0, -50}, {50, 0, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(document.mesh.points[i].x, expected[i].x);
        EXPECT_EQ(document.mesh.points[i].y, expected[i].y);
        EXPECT_EQ(document.mesh.points[i].z, expected[i].z);
    }
    ASSERT_EQ(ComputeFaceNormals(), 1);
    const FaceNormal& tilted = document.mesh.normals[0];
    EXPECT_EQ(tilted.x, 0.09901475f);
    EXPECT_EQ(tilted.y, 0.99014753f);
    EXPECT_EQ(tilted.z, 0.09901475f);
    const FaceNormal& level = document.mesh.normals[1];
    EXPECT_EQ(level.x, 0.0f);
    EXPECT_EQ(level.y, 1.0f);
    EXPECT_EQ(level.z, 0.0f);
}

// A height near the float limit: the cross products pass it as floats.
TEST_F(FaceNormalsTest, HugeHeightStillGivesUnitNormals) {
    UseFakePicture(image, 2, 2, {0xffffff, 0, 0, 0});
    ASSERT_EQ(BuildTerrainMesh(image, 1, 1, 3e38), 1);
    ASSERT_EQ(ComputeFaceNormals(), 1);
    const FaceNormal& tilted = document.mesh.normals[0];  // away from the raised corner
    EXPECT_FLOAT_EQ(tilted.x, 0.70710677f);
    EXPECT_TRUE(tilted.y > 0.0f && tilted.y < 1e-30f) << tilted.y;
    EXPECT_FLOAT_EQ(tilted.z, 0.70710677f);
    const FaceNormal& level = document.mesh.normals[1];
    EXPECT_EQ(level.x, 0.0f);
    EXPECT_EQ(level.y, 1.0f);
    EXPECT_EQ(level.z, 0.0f);
}

TEST_F(FaceNormalsTest, MeshWithoutFacesGivesAnEmptyArray) {
    UseFakePicture(image, 3, 3, {});
    ASSERT_EQ(BuildTerrainMesh(image, 0, 5, 10.0), 1);
    ASSERT_EQ(ComputeFaceNormals(), 1);
    EXPECT_NE(document.mesh.normals, nullptr);
}

TEST_F(FaceNormalsTest, ComputingAgainGivesTheSameNormals) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 64; ++i) {
        pixels.push_back(GreyOfSum(i * 97 % 766));
    }
    UseFakePicture(image, 8, 8, std::move(pixels));
    ASSERT_EQ(BuildTerrainMesh(image, 5, 6, 30.0), 1);
    ASSERT_EQ(ComputeFaceNormals(), 1);
    const std::vector<FaceNormal> first(document.mesh.normals, document.mesh.normals + document.mesh.faceCount);
    FreeFaceNormals();
    ASSERT_EQ(ComputeFaceNormals(), 1);
    for (int f = 0; f < document.mesh.faceCount; ++f) {
        EXPECT_EQ(document.mesh.normals[f].x, first[f].x);
        EXPECT_EQ(document.mesh.normals[f].y, first[f].y);
        EXPECT_EQ(document.mesh.normals[f].z, first[f].z);
        const FaceNormal& n = first[f];
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-6);
        EXPECT_GT(n.y, 0.0f);
    }
}

TEST_F(FaceNormalsTest, FaceWithoutAreaGetsTheLevelNormal) {
    // Three points on one line, and a face on a single point.
    TerrainPoint points[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    TerrainFace faces[] = {{{0, 1, 2}}, {{1, 1, 1}}};
    document.mesh.points = points;
    document.mesh.faces = faces;
    document.mesh.pointCount = 3;
    document.mesh.faceCount = 2;
    ASSERT_EQ(ComputeFaceNormals(), 1);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(document.mesh.normals[f].x, 0.0f);
        EXPECT_EQ(document.mesh.normals[f].y, 1.0f);
        EXPECT_EQ(document.mesh.normals[f].z, 0.0f);
    }
    FreeFaceNormals();
    document.mesh = TerrainMesh{};
}

}  // namespace
