// Wireframe pictures of the placeholder grid and of the terrain.
#include <algorithm>
#include <vector>

#include "scene_fixture.h"

namespace {

float Height15(float, float) { return 15.0f; }

struct WireCase {
    const char* name;
    bool terrain;
    int divisionsX, divisionsZ;
    bool quads;
    bool checkCells;  // cells large enough on screen to look inside them
};

float Edge(int i, int divisions) { return -50.0f + 100.0f * i / divisions; }

// The lines a scan through the middle of a row (or column) of cells crosses:
// every cell edge, and in triangle mode the diagonal through each cell's centre.
std::vector<double> ExpectedCrossings(int divisions, bool quads) {
    std::vector<double> expected;
    for (int i = 0; i <= divisions; ++i)
        expected.push_back(Edge(i, divisions));
    if (!quads)
        for (int i = 0; i < divisions; ++i)
            expected.push_back((Edge(i, divisions) + Edge(i + 1, divisions)) / 2);
    std::sort(expected.begin(), expected.end());
    return expected;
}

void ExpectCrossings(const std::vector<double>& seen, const std::vector<double>& expected) {
    ASSERT_EQ(seen.size(), expected.size()) << "lines crossed: " << testing::PrintToString(seen);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 3.0) << "line " << i;
}

}  // namespace

TEST_F(SceneTest, WireframeShowsEveryCellAndOnlyTriangleDiagonals) {
    const WireCase cases[] = {
        {"grid 3x3 triangles", false, 3, 3, false, true},
        {"grid 3x3 quads", false, 3, 3, true, true},
        {"grid 4x2 quads", false, 4, 2, true, true},
        {"grid 10x10 quads", false, 10, 10, true, false},
        {"terrain 3x3 triangles", true, 3, 3, false, true},
        {"terrain 3x3 quads", true, 3, 3, true, true},
        {"terrain 1x1 triangles", true, 1, 1, false, true},
        {"terrain 1x1 quads", true, 1, 1, true, true},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        style.quads = c.quads;
        const BuiltTerrain terrain(c.divisionsX, c.divisionsZ, Height15);
        if (c.terrain) {
            Frame(terrain);
        } else {
            FlatFrame(c.divisionsX, c.divisionsZ);
        }
        const float y = c.terrain ? 15.0f : 0.0f;

        // Through the middle of the middle row, then of the middle column; the
        // outermost lines lie on the square's edge and nothing lies beyond.
        const int row = c.divisionsZ / 2, column = c.divisionsX / 2;
        const float zMiddle = (Edge(row, c.divisionsZ) + Edge(row + 1, c.divisionsZ)) / 2;
        const float xMiddle = (Edge(column, c.divisionsX) + Edge(column + 1, c.divisionsX)) / 2;
        ExpectCrossings(GreenCrossings(*view, 0, true, zMiddle, y, -60, 60),
                        ExpectedCrossings(c.divisionsX, c.quads));
        ExpectCrossings(GreenCrossings(*view, 0, false, xMiddle, y, -60, 60),
                        ExpectedCrossings(c.divisionsZ, c.quads));

        if (c.checkCells) {
            for (int i = 0; i < c.divisionsX; ++i) {
                for (int j = 0; j < c.divisionsZ; ++j) {
                    const float x0 = Edge(i, c.divisionsX), x1 = Edge(i + 1, c.divisionsX);
                    const float z0 = Edge(j, c.divisionsZ), z1 = Edge(j + 1, c.divisionsZ);
                    const ScreenPoint centre = view->Project((x0 + x1) / 2, y, (z0 + z1) / 2, 0);
                    const ScreenPoint quarter =
                        view->Project(x0 + (x1 - x0) / 4, y, z0 + (z1 - z0) / 4, 0);
                    EXPECT_EQ(NearPixel(*view, centre, IsGreen), !c.quads)
                        << "centre of cell " << i << "," << j;
                    EXPECT_TRUE(IsBlack(view->PixelAt(quarter))) << "inside cell " << i << "," << j;
                }
            }
        }
        if (c.terrain) {
            // The base square stays at height 0 under the raised terrain.
            for (const auto& [x, z] :
                 {std::pair{0.0f, -50.0f}, {0.0f, 50.0f}, {-50.0f, 0.0f}, {50.0f, 0.0f}})
                EXPECT_TRUE(NearPixel(*view, view->Project(x, 0, z, 0), IsBlue))
                    << "base square at " << x << "," << z;
        }
    }
}

TEST_F(SceneTest, NoCellsLeaveOnlyTheBlueSquare) {
    const struct {
        int divisionsX, divisionsZ;
        bool quads, shaded;
    } cases[] = {{0, 0, false, false},
                 {0, 3, true, false},
                 {3, 0, false, true},
                 {-1, 3, false, false},
                 {3, -2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.divisionsX << " x " << c.divisionsZ << " quads "
                                        << c.quads << " lit " << c.shaded);
        // A grid first, so that a frame that failed to clear would show it.
        style = SceneStyle{};
        FlatFrame(10, 10);
        style.quads = c.quads;
        style.shaded = c.shaded;
        FlatFrame(c.divisionsX, c.divisionsZ);

        int green = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                green += view->Pixel(x, y).g > view->Pixel(x, y).b;
        EXPECT_EQ(green, 0);
        // Lit or not, the square's lines take its blue.
        auto blueish = [](Rgb c) { return c.b >= 100 && c.r == c.g; };
        for (const auto& [x, z] :
             {std::pair{0.0f, -50.0f}, {0.0f, 50.0f}, {-50.0f, 0.0f}, {50.0f, 0.0f}})
            EXPECT_TRUE(NearPixel(*view, view->Project(x, 0, z, 0), +blueish))
                << "square edge at " << x << "," << z;
    }
}
