/*
 * Checks the dense grid mesh by building it from pictures whose pixels carry their own number as
 * brightness, so that a point's height tells which pixel it was sampled from. The fixture holds
 * one map and one mesh; a picture is set first, then the mesh is built from it, and each new build
 * frees the one before. The tests cover which pixel a point takes, where it lies in the square
 * from -50 to 50, how faces are wound, and the edge cases of no divisions and no pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/pixel_tables.h"

namespace {

class TerrainMeshTest : public ::testing::Test {
protected:
    void TearDown() override { Release(); }

    // Runs between pictures as well as after each test. The mesh is also set back to a fresh
    // value, so that nothing of the old one is seen by the next check.
    void Release() {
        FreeTerrainMesh(mesh);
        FreeBrightnessMap(map);
        mesh = TerrainMesh{};
    }

    void UsePicture(int width, int height, const std::vector<std::uint32_t>& colours) {
        Release();
        map = MapOfColours(width, height, colours);
    }

    // Frees the earlier mesh first, so pointers into it do not outlive a second call; a test that
    // compares two builds has to copy the first. Starting from a fresh mesh also lets a failed
    // build be seen by its null arrays.
    int Build(int divisionsX, int divisionsZ, double maxHeight) {
        FreeTerrainMesh(mesh);
        mesh = TerrainMesh{};
        return BuildTerrainMesh(map, divisionsX, divisionsZ, maxHeight, mesh) == WorkResult::Done;
    }

    // A picture whose pixel at (column, row) has the brightness sum
    // column + width * row, so that each height names the pixel sampled
    // when the mesh is built with a maximum height of 765.
    void UseNumberedPicture(int width, int height) {
        // The sum of a pixel goes up to 765, so a numbered picture can have at most 766 pixels;
        // the largest used here, 37 by 23, has 851 and is only compared with itself.
        std::vector<std::uint32_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.push_back(GreyOfSum(i));
        }
        UsePicture(width, height, pixels);
    }

    // Picture pixel sampled by a point of the numbered picture.
    int SampledPixel(int point) const {
        // Rounded because the number went through a division by 765 and back in floating point. It
        // holds only for a mesh built with a maximum height of 765.
        return static_cast<int>(std::lround(mesh.points[point].y));
    }

    BrightnessMap map;
    TerrainMesh mesh;
};

// Halves go up, and values a float step below a half, such as 3.4999998, must still go down: the
// sampling depends on which side of a half a sum lands.
TEST(RoundSampleCoordinateTest, RoundsHalvesUp) {
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {0.0, 0},        {0.49, 0},       {0.4999999, 0},  {0.5, 1},     {0.51, 1},
        {1.5, 2},        {2.0, 2},        {4.0, 4},        {0.999, 1},   {1.3333334f, 1},
        {2.6666667f, 3}, {3.4999998f, 3}, {4.0000005f, 4}, {100.5, 101}, {639.49, 639},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundSampleCoordinate(c.value), c.expected) << c.value;
    }
}

// Which picture columns a row of points samples, for picture widths and
// division counts; rows walk the picture's height the same way.
TEST_F(TerrainMeshTest, SampledColumnsAndRows) {
    // The step is (pixels - 1) / divisions, rounded at each point. For 640 and 7 it is 91.29, so
    // the third point lies at 182.57 and takes 183. For 3 and 4 it is 0.5, which gives 0, 1, 1, 2,
    // 2. A single pixel gives a step of 0.
    const struct {
        int pixels, divisions;
        std::vector<int> sampled;
    } cases[] = {
        {640, 7, {0, 91, 183, 274, 365, 456, 548, 639}},
        {101, 3, {0, 33, 67, 100}},
        {3, 4, {0, 1, 1, 2, 2}},
        {8, 12, {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7}},
        {101, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {5, 3, {0, 1, 3, 4}},
        {1, 4, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels, " << c.divisions << " divisions");
        UseNumberedPicture(c.pixels, 1);
        // No divisions the other way leaves one point to a column, so the point's number is its
        // column.
        ASSERT_EQ(Build(c.divisions, 0, 765.0), 1);
        std::vector<int> columns;
        for (int ix = 0; ix <= c.divisions; ++ix) {
            columns.push_back(SampledPixel(ix));
        }
        EXPECT_EQ(columns, c.sampled);

        UseNumberedPicture(1, c.pixels);
        ASSERT_EQ(Build(0, c.divisions, 765.0), 1);
        std::vector<int> rows;
        for (int iz = 0; iz <= c.divisions; ++iz) {
            rows.push_back(SampledPixel(iz));
        }
        EXPECT_EQ(rows, c.sampled);
    }
}

TEST_F(TerrainMeshTest, FiveByFourPictureWithThreeByTwoDivisions) {
    UseNumberedPicture(5, 4);
    ASSERT_EQ(Build(3, 2, 765.0), 1);
    ASSERT_EQ(mesh.pointCount, 12);
    ASSERT_EQ(mesh.faceCount, 12);
    const float xs[] = {-50.0f, -16.666666f, 16.666666f, 50.0f};
    const float zs[] = {-50.0f, 0.0f, 50.0f};
    // Columns lie 4/3 apart, at 0, 1.33, 2.67 and 4, and rows 1.5 apart, at 0, 1.5 and 3; rounding
    // gives these pixels.
    const int columns[] = {0, 1, 3, 4};
    const int rows[] = {0, 2, 3};
    for (int ix = 0; ix < 4; ++ix) {
        for (int iz = 0; iz < 3; ++iz) {
            // Points run down a column first, three to each, so a step in x is a step of 3 in the
            // number.
            const int n = ix * 3 + iz;
            EXPECT_EQ(mesh.points[n].x, xs[ix]) << n;
            EXPECT_EQ(mesh.points[n].z, zs[iz]) << n;
            EXPECT_EQ(SampledPixel(n), columns[ix] + 5 * rows[iz]) << n;
        }
    }
}

TEST_F(TerrainMeshTest, EightPixelsWithTwelveDivisionsSampleByFloatSums) {
    UseNumberedPicture(8, 1);
    ASSERT_EQ(Build(12, 0, 765.0), 1);
    // Point 6 lies at 7 / 12 * 6, exactly 3.5, which would round to 4. The float sum of the steps
    // stays just under it, so 3 is expected; multiplying instead of adding would fail here.
    const int expected[] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7};
    for (int ix = 0; ix <= 12; ++ix) {
        EXPECT_EQ(SampledPixel(ix), expected[ix]) << ix;
    }
}

TEST_F(TerrainMeshTest, TwoByTwoDivisionsGiveTheFacePattern) {
    UseNumberedPicture(3, 3);
    ASSERT_EQ(Build(2, 2, 10.0), 1);
    ASSERT_EQ(mesh.faceCount, 8);
    // The cell whose first point is s gives (s, s + 3, s + 1) and (s + 1, s + 3, s + 4), with
    // three points to a column. Cells run down a column before moving on to the next.
    const std::int32_t expected[8][3] = {{0, 3, 1}, {1, 3, 4}, {1, 4, 2}, {2, 4, 5},
                                         {3, 6, 4}, {4, 6, 7}, {4, 7, 5}, {5, 7, 8}};
    for (int f = 0; f < 8; ++f) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mesh.faces[f][i], expected[f][i]) << "face " << f;
        }
    }
}

TEST_F(TerrainMeshTest, DefaultDivisionsOnA101PixelPictureLieOnWholePositions) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 101 * 101; ++i) {
        // 7919 and 766 share no factor, so all 766 sums occur before one repeats and neighbouring
        // pixels differ. The largest product, about 81 million, fits an int.
        pixels.push_back(GreyOfSum(i * 7919 % 766));
    }
    UsePicture(101, 101, pixels);
    ASSERT_EQ(Build(10, 10, 1.0), 1);
    ASSERT_EQ(mesh.pointCount, 121);
    ASSERT_EQ(mesh.faceCount, 200);
    for (int ix = 0; ix <= 10; ++ix) {
        for (int iz = 0; iz <= 10; ++iz) {
            const TerrainPoint& p = mesh.points[ix * 11 + iz];
            EXPECT_EQ(p.x, -50.0f + 10.0f * ix);
            EXPECT_EQ(p.z, -50.0f + 10.0f * iz);
            EXPECT_EQ(p.y, static_cast<float>(SampleBrightness(map, 10 * ix, 10 * iz)));
        }
    }
}

TEST_F(TerrainMeshTest, ZeroDivisionsGivePointsWithoutFaces) {
    const struct {
        int divisionsX, divisionsZ, points;
    } cases[] = {{0, 3, 4}, {3, 0, 4}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.divisionsX << " x " << c.divisionsZ);
        UseNumberedPicture(4, 4);
        ASSERT_EQ(Build(c.divisionsX, c.divisionsZ, 765.0), 1);
        ASSERT_EQ(mesh.pointCount, c.points);
        EXPECT_EQ(mesh.faceCount, 0);
        // Having no faces is not a failed build: the array must be there though its count is 0,
        // unlike after a picture without pixels.
        EXPECT_NE(mesh.faces.data(), nullptr);
        for (int n = 0; n < c.points; ++n) {
            const TerrainPoint& p = mesh.points[n];
            if (c.divisionsX == 0) {
                EXPECT_EQ(p.x, -50.0f);
                // The picture is 4 wide, so the remainder by 4 is the column, and a number under 4
                // lies in the first row.
                EXPECT_EQ(SampledPixel(n) % 4, 0);  // picture column 0
            }
            if (c.divisionsZ == 0) {
                EXPECT_EQ(p.z, -50.0f);
                EXPECT_LT(SampledPixel(n), 4);  // picture row 0
            }
        }
    }
}

TEST_F(TerrainMeshTest, HeightIsBrightnessTimesMaximumHeight) {
    // Top left white, top right a third, bottom row black.
    const struct {
        double maxHeight;
        float topLeft, topRight;
    } cases[] = {{10.0, 10.0f, static_cast<float>(255 / 765.0 * 10.0)},
                 {0.0, 0.0f, 0.0f},
                 {-4.0, -4.0f, static_cast<float>(255 / 765.0 * -4.0)}};
    for (const auto& c : cases) {
        // Blue alone gives 255 of 765, a third. The maximum height may be 0 or negative, which
        // flattens the ground or turns it downwards.
        UsePicture(2, 2, {0xffffff, 0x0000ff, 0, 0});
        ASSERT_EQ(Build(1, 1, c.maxHeight), 1);
        const TerrainPoint* p = mesh.points.data();
        EXPECT_EQ(p[0].y, c.topLeft) << c.maxHeight;
        EXPECT_EQ(p[0].x, -50.0f);
        EXPECT_EQ(p[0].z, -50.0f);
        EXPECT_EQ(p[2].y, c.topRight) << c.maxHeight;  // first point of the last column
        EXPECT_EQ(p[2].x, 50.0f);
        EXPECT_EQ(p[2].z, -50.0f);
        EXPECT_EQ(p[1].y, 0.0f);
        EXPECT_EQ(p[3].y, 0.0f);
    }
}

TEST_F(TerrainMeshTest, BuildingTwiceGivesIdenticalArrays) {
    UseNumberedPicture(37, 23);
    ASSERT_EQ(Build(9, 7, 3.5), 1);
    // Copied, because the second Build frees these arrays. The comparison is then byte by byte,
    // stricter than ==, which would take 0 and -0 as equal.
    const std::vector<TerrainPoint> points(mesh.points.data(),
                                           mesh.points.data() + mesh.pointCount);
    const std::vector<TerrainFace> faces(mesh.faces.data(), mesh.faces.data() + mesh.faceCount);
    ASSERT_EQ(Build(9, 7, 3.5), 1);
    EXPECT_EQ(std::memcmp(points.data(), mesh.points.data(), points.size() * sizeof(TerrainPoint)),
              0);
    EXPECT_EQ(std::memcmp(faces.data(), mesh.faces.data(), faces.size() * sizeof(TerrainFace)), 0);
}

TEST_F(TerrainMeshTest, SamplesStayInsideThePictureWhenTheSumsOvershoot) {
    // 8191 / 4096 as a float, added 4096 times, rounds to column 8192: one
    // past the last. Only the last pixel is white.
    std::vector<std::uint32_t> pixels(8192, 0);
    pixels.back() = 0xffffff;
    UsePicture(8192, 1, pixels);
    ASSERT_EQ(Build(4096, 0, 10.0), 1);
    // The last point must fall back to the last pixel, and the one before it must stay black, so
    // the limit may not shift other samples.
    EXPECT_EQ(mesh.points[4096].y, 10.0f);
    EXPECT_EQ(mesh.points[4095].y, 0.0f);
}

TEST_F(TerrainMeshTest, PictureWithoutPixelsBuildsNothing) {
    UsePicture(0, 7, {});
    EXPECT_EQ(Build(2, 2, 10.0), 0);
    // Build cleared the mesh before trying, so null arrays show that the failed build allocated
    // nothing it kept.
    EXPECT_EQ(mesh.points.data(), nullptr);
    EXPECT_EQ(mesh.faces.data(), nullptr);
}

}  // namespace
