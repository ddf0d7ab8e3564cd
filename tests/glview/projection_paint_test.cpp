// The view's projection on every size, what a paint shows, and text shown
// over the frame at once.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_mesh.h"
#include "tests/glview/gl_view_fixture.h"
#include "view/scene.h"

using platform::Colour;

namespace {

std::vector<GLint> Viewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

std::vector<GLdouble> Matrix(GLenum which) {
    GLdouble m[16];
    glGetDoublev(which, m);
    return std::vector<GLdouble>(m, m + 16);
}

// gluPerspective(45, aspect, near, far), column-major.
std::vector<GLdouble> Perspective(double aspect) {
    const double nearPlane = static_cast<double>(0.1f), farPlane = 3000.0;
    const double f = 1.0 / std::tan(45.0 / 2.0 * M_PI / 180.0);
    std::vector<GLdouble> m(16, 0.0);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    m[11] = -1.0;
    m[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

void ExpectMatrixNear(const std::vector<GLdouble>& actual, const std::vector<GLdouble>& expected) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i])))
            << "element " << i;
}

const std::vector<GLdouble> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool Same(Colour a, Colour b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
const Colour kBlack{0, 0, 0}, kGreen{0, 255, 0};

int CountShown(const platform::Window& view, Colour colour) {
    int count = 0;
    for (int y = 0; y < view.shownHeight; ++y)
        for (int x = 0; x < view.shownWidth; ++x)
            count += Same(doubles::ShownPixel(view, x, y), colour);
    return count;
}

// A level terrain of one cell at height 30.
void BuildLevelCell(TerrainMesh& mesh) {
    BrightnessMap map;
    const std::vector<std::uint8_t> white(2 * 2 * 4, 255);
    ASSERT_EQ(ComputeBrightnessMap(white.data(), 2, 2, map), WorkResult::Done);
    ASSERT_EQ(BuildTerrainMesh(map, 1, 1, 30.0, mesh), WorkResult::Done);
    FreeBrightnessMap(map);
}

}  // namespace

// The projection is set afresh from the new client size, a height of 0
// taken as 1, and a resize repaints the view once.
TEST_F(GlViewTest, ResizeSetsUpTheProjectionAndRepaintsOnce) {
    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 384, 480}, document, viewState));
    doubles::DispatchPaints();
    const struct {
        int width, height;
        std::vector<GLint> viewport;
        double aspect;
    } cases[] = {{608, 600, {0, 0, 608, 600}, 608.0 / 600.0}, {300, 0, {0, 0, 300, 1}, 300.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The set-up must not build on what was there.
        glMatrixMode(GL_PROJECTION);
        glTranslatef(1, 2, 3);
        glMatrixMode(GL_MODELVIEW);
        glTranslatef(5, 0, 0);
        const int swaps = glView->swaps;

        platform::MoveWindow(*glView, {0, 0, c.width, c.height});

        EXPECT_EQ(Viewport(), c.viewport);
        ExpectMatrixNear(Matrix(GL_PROJECTION_MATRIX), Perspective(c.aspect));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        ExpectMatrixNear(Matrix(GL_MODELVIEW_MATRIX), kIdentity);
        EXPECT_EQ(doubles::DispatchPaints(), 1);
        EXPECT_EQ(glView->swaps, swaps + 1);
        EXPECT_EQ(doubles::DispatchPaints(), 0);
    }
    EXPECT_EQ(glView->shownWidth, 300);
}

// A paint shows the flat grid while nothing is loaded and the terrain once
// one is, in the document's style, each drawn whole from the identity the
// projection left.
TEST_F(GlViewTest, PaintShowsTheGridOrTheTerrainInTheDocumentsStyle) {
    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 160, 120}, document, viewState));
    BuildLevelCell(document.mesh);
    doubles::DispatchPaints();  // the frame's and the view's first paints
    const struct {
        const char* name;
        bool loaded;
        int divisions, quadMode, shadedMode;
        float rotation;
    } cases[] = {
        {"grid", false, 1, 0, 0, 0},
        {"grid of quads, turned", false, 3, 1, 0, 30},
        {"terrain", true, 1, 0, 0, 0},
        {"lit terrain of quads", true, 1, 1, 1, 0},
    };
    std::vector<std::uint8_t> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.terrainLoaded = c.loaded ? 1 : 0;
        document.settings.divisionsX = document.settings.divisionsZ = c.divisions;
        document.settings.quadMode = c.quadMode;
        viewState.shaded = c.shadedMode == 1;
        viewState.rotationDegrees = c.rotation;
        ApplyShadingMode(c.shadedMode == 1);  // as the settings do on a change
        platform::Repaint(*glView);
        ASSERT_EQ(doubles::DispatchPaints(), 1);
        const std::vector<std::uint8_t> painted = glView->shownFrame;

        // Black corners, the scene in the middle.
        EXPECT_TRUE(Same(doubles::ShownPixel(*glView, 1, 1), kBlack));
        EXPECT_TRUE(Same(doubles::ShownPixel(*glView, 158, 118), kBlack));
        EXPECT_GT(CountShown(*glView, kBlack), 160 * 120 / 10);
        if (c.shadedMode == 0) {
            EXPECT_GT(CountShown(*glView, kGreen), 50);
        }
        EXPECT_NE(painted, previous);
        previous = painted;

        const SceneStyle style{c.shadedMode == 1, c.quadMode == 1, c.rotation};
        if (c.loaded) {
            DrawTerrainAsTheView(document.mesh, style);
        } else {
            DrawGridAsTheView(c.divisions, c.divisions, style);
        }
        EXPECT_EQ(BackBuffer(), painted);
    }
    FreeTerrainMesh(document.mesh);
}

TEST_F(GlViewTest, TextOverTheViewIsShownAtOnceOverTheCurrentFrame) {
    ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255});  // no view: nothing

    ASSERT_TRUE(CreateGlView(*parent, {0, 0, 160, 120}, document, viewState));
    doubles::DispatchPaints();
    const std::vector<std::uint8_t> grid = glView->shownFrame;
    // Changed since the last paint: the text goes over the frame as it is now.
    viewState.rotationDegrees = 45;
    const int swaps = glView->swaps;

    ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255});

    EXPECT_EQ(glView->swaps, swaps + 1) << "shown without an event";
    ASSERT_EQ(glView->glTexts.size(), 1u);
    const platform::DrawnText& text = glView->glTexts[0];
    EXPECT_EQ(text.text, "Veuillez patienter...");
    EXPECT_EQ(text.x, 10);
    EXPECT_EQ(text.y, 10);
    EXPECT_TRUE(Same(text.colour, {255, 255, 255}));
    EXPECT_EQ(text.swapsBefore, swaps) << "drawn into the frame that was shown";
    const std::vector<std::uint8_t> under = glView->shownFrame;
    EXPECT_NE(under, grid);
    DrawGridAsTheView(10, 10, SceneStyle{false, false, 45});
    EXPECT_EQ(BackBuffer(), under);

    // After a failed creation there is no view to draw over.
    DestroyGlView();
    doubles::Fail(doubles::Step::MakeGlCurrent);
    EXPECT_FALSE(CreateGlView(*parent, {0, 0, 160, 120}, document, viewState));
    ShowTextOverView(10, 10, "Veuillez patienter...", {255, 255, 255});
    const platform::Window& failed = *doubles::Windows().back();
    ASSERT_EQ(failed.kind, platform::WindowKind::GlWindow);
    EXPECT_TRUE(failed.glTexts.empty());
    EXPECT_EQ(failed.swaps, 0);
}
