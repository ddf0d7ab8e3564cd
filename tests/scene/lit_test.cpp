// Filled, lit pictures: the grid's normal, where the terrain's normals go,
// and a light that stays with the viewer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "scene_fixture.h"

namespace {

float Flat(float, float) { return 0.0f; }
// A roof whose ridge runs along Z at x = 0; low enough that both slopes show.
float Roof(float x, float) { return 8.0f - 0.16f * std::fabs(x); }

bool IsLitGreen(Rgb c) { return c.g > c.r + 40 && c.r == c.b; }

// Samples of the grid's inside, clear of its edge.
std::vector<Rgb> InsideSamples(const OffscreenView& view, float rotationDegrees) {
    std::vector<Rgb> samples;
    for (float x = -45; x <= 45; x += 7.5f)
        for (float z = -45; z <= 45; z += 7.5f)
            samples.push_back(view.PixelAt(view.Project(x, 0, z, rotationDegrees)));
    return samples;
}

}  // namespace

TEST_F(SceneTest, LitGridIsFilledWithOneShadeOfTheUpNormal) {
    style.shaded = true;
    // What a flat terrain whose every normal is (0, 1, 0) looks like.
    const BuiltTerrain flat(3, 3, Flat);
    Frame(flat);
    const std::vector<std::uint8_t> reference = view->buffer();
    const Rgb referenceShade = view->PixelAt(view->Project(0, 0, 0, 0));
    ASSERT_TRUE(IsLitGreen(referenceShade));

    for (bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        NewView();  // the current normal starts again at (0, 0, 1)
        style.quads = quads;
        FlatFrame(3, 3);
        int lowest = 255, highest = 0;
        for (Rgb c : InsideSamples(*view, 0)) {
            ASSERT_TRUE(IsLitGreen(c)) << c.r << "," << c.g << "," << c.b;
            lowest = std::min(lowest, c.g);
            highest = std::max(highest, c.g);
        }
        // The light is a point, so the shade drifts a little across the grid.
        EXPECT_LE(highest - lowest, 16) << "one shade over the whole grid";
        const PictureDifference d = ComparePictures(view->buffer(), reference, 2);
        EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.largest;
    }
}

TEST_F(SceneTest, LitTerrainTakesOneNormalPerTriangleAndBlendsTwoAcrossAQuad) {
    // One cell whose first face faces up and whose second faces down: lit
    // full on one side, by the ambient light alone on the other.
    style.shaded = true;
    BuiltTerrain cell(1, 1, Flat);
    cell.normals[0] = {0, 1, 0};
    cell.normals[1] = {0, -1, 0};
    auto at = [&](float x, float z) { return view->PixelAt(view->Project(x, 0, z, 0)).g; };

    Frame(cell);
    // Face 0 holds the corner (-50, -50), face 1 the corner (50, 50); the
    // diagonal between them runs from (50, -50) to (-50, 50).
    const int up = at(-30, -30), down = at(30, 30);
    EXPECT_GT(up, down + 100);
    // Facing away, ambient light only: the default material's 0.2 times the
    // scene's 0.2 plus the light's 0.5, that is 0.14 grey.
    const Rgb away = view->PixelAt(view->Project(30, 0, 30, 0));
    EXPECT_NEAR(away.r, 36, 1);
    EXPECT_NEAR(away.g, 36, 1);
    EXPECT_NEAR(away.b, 36, 1);
    EXPECT_NEAR(at(-45, -10), up, 8) << "one shade over face 0";
    EXPECT_NEAR(at(10, 45), down, 8) << "one shade over face 1";

    style.quads = true;
    Frame(cell);
    // The corners at z -50 carry face 0's normal, those at z +50 face 1's.
    const int nearStart = at(0, -45), middle = at(0, 0), nearEnd = at(0, 45);
    EXPECT_GT(nearStart, middle + 20);
    EXPECT_GT(middle, nearEnd + 20);
    EXPECT_NEAR(at(-40, 0), middle, 8) << "no change along x";
    EXPECT_NEAR(at(40, 0), middle, 8) << "no change along x";
}

TEST_F(SceneTest, LightStaysWithTheViewerWhateverTheRotation) {
    style.shaded = true;

    // Flat, facing up: a turn about the vertical changes nothing of the shade.
    // Compared inside the grid only: its outline is drawn from other ends.
    FlatFrame(3, 3);
    const std::vector<Rgb> unturned = InsideSamples(*view, 0);
    style.rotationDegrees = 90;
    FlatFrame(3, 3);
    const std::vector<Rgb> turned = InsideSamples(*view, 0);
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_NEAR(turned[i].r, unturned[i].r, 2) << "sample " << i;
        EXPECT_NEAR(turned[i].g, unturned[i].g, 2) << "sample " << i;
    }

    // The roof: whichever slope the turn brings to the viewer's right, where
    // the light is, is the brighter one.
    const double forwardX = -5.0 - 100.0, forwardZ = -5.0 - 100.0;
    const double rightX = -forwardZ, rightZ = forwardX;  // forward x up
    const BuiltTerrain roof(2, 1, Roof);
    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(testing::Message() << "rotation " << rotation);
        style.rotationDegrees = rotation;
        Frame(roof);
        const Rgb minusSlope = view->PixelAt(view->Project(-25, Roof(-25, 0), 0, rotation));
        const Rgb plusSlope = view->PixelAt(view->Project(25, Roof(25, 0), 0, rotation));
        ASSERT_TRUE(IsLitGreen(minusSlope));
        ASSERT_TRUE(IsLitGreen(plusSlope));
        // The +x slope leans to +x; turned, that is (cos, 0, -sin).
        const double angle = rotation * M_PI / 180.0;
        const bool plusFacesRight = std::cos(angle) * rightX - std::sin(angle) * rightZ > 0;
        if (plusFacesRight)
            EXPECT_GT(plusSlope.g, minusSlope.g + 20);
        else
            EXPECT_GT(minusSlope.g, plusSlope.g + 20);
    }
}
