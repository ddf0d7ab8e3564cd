// The view's projection on every size, and what a paint draws.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "tests/glview/gl_view_fixture.h"
#include "view/scene.h"

using namespace platform;
using fake::Call;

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
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i]))) << "element " << i;
}

const std::vector<GLdouble> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

TEST_F(GlViewTest, HeightZeroIsSetUpAsOne) {
    ASSERT_EQ(CreateGlView(384, 480, 32), 1);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);  // the set-up must not build on what was there
    SetupProjection(300, 0);

    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 300, 1}));
    ExpectMatrixNear(Matrix(GL_PROJECTION_MATRIX), Perspective(300.0));
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    ExpectMatrixNear(Matrix(GL_MODELVIEW_MATRIX), kIdentity);
}

TEST_F(GlViewTest, ResizeSetsTheViewportAndRepaintsOnceWithoutErasing) {
    ASSERT_EQ(CreateGlView(384, 480, 32), 1);
    fake::DispatchPaints();
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5, 0, 0);
    fake::ClearLog();

    MoveWindow(glView, 0, 0, 608, 600, 1);

    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, 608, 600}));
    ExpectMatrixNear(Matrix(GL_PROJECTION_MATRIX), Perspective(608.0 / 600.0));
    ExpectMatrixNear(Matrix(GL_MODELVIEW_MATRIX), kIdentity);
    std::vector<fake::Event> invalidated = fake::Calls(Call::InvalidateRect);
    ASSERT_EQ(invalidated.size(), 1u);
    EXPECT_EQ(invalidated[0].window, glView);
    EXPECT_EQ(invalidated[0].value, 0);

    EXPECT_EQ(fake::DispatchPaints(), 1);
    std::vector<fake::Event> painted = fake::Calls(Call::BeginPaint);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].window, glView);
    EXPECT_EQ(painted[0].value, 0) << "erased before painting";
    std::vector<fake::Event> swapped = fake::Calls(Call::SwapBuffers);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0].dc, painted[0].dc);
    EXPECT_EQ(fake::Calls(Call::EndPaint).size(), 1u);
    EXPECT_EQ(fake::DispatchPaints(), 0);
}

TEST_F(GlViewTest, SizeMessageReadsBothHalvesUnsigned) {
    ASSERT_EQ(CreateGlView(384, 480, 32), 1);
    SendMessage(glView, WM_SIZE, 0, LParam{0xFFFF} | LParam{0x2000} << 16);
    GLint maxDims[2];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxDims);
    EXPECT_EQ(Viewport(), (std::vector<GLint>{0, 0, std::min(0xFFFF, maxDims[0]),
                                              std::min(0x2000, maxDims[1])}));
}

// A paint shows the flat grid while nothing is loaded and the terrain once
// one is, each drawn whole from the identity the projection left.
TEST_F(GlViewTest, PaintDrawsTheGridOrTheTerrain) {
    ASSERT_EQ(CreateGlView(160, 120, 32), 1);
    document.divisionsX = document.divisionsZ = 1;

    fake::DispatchPaints();
    std::vector<std::uint8_t> paintedGrid = fake::GlSurfacePixels();
    DrawFlatGrid();
    EXPECT_EQ(paintedGrid, fake::GlSurfacePixels());

    TerrainPoint points[4] = {{-50, 30, -50}, {50, 30, -50}, {-50, 30, 50}, {50, 30, 50}};
    TerrainFace faces[2] = {{{2, 1, 0}}, {{1, 2, 3}}};
    document.mesh.points = points;
    document.mesh.faces = faces;
    document.mesh.pointCount = 4;
    document.mesh.faceCount = 2;
    document.terrainLoaded = 1;
    InvalidateRect(glView, 0);
    ASSERT_EQ(fake::DispatchPaints(), 1);
    std::vector<std::uint8_t> paintedTerrain = fake::GlSurfacePixels();
    EXPECT_NE(paintedTerrain, paintedGrid);
    DrawTerrain();
    EXPECT_EQ(paintedTerrain, fake::GlSurfacePixels());
}
