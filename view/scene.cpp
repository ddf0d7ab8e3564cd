#include "view/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

const float lightAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// w = 1: a point light. Given while the modelview is the identity, so it stays
// fixed to the eye and does not turn with the scene.
const float lightPosition[4] = {1000.0f, 1000.0f, 0.0f, 1.0f};

bool InitGlState() {
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(10000.0);  // clamped by the GL to 1.0, the far value
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_LINE_STIPPLE);  // the default pattern is solid
    glLightfv(GL_LIGHT1, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    return true;
}

void ApplyShadingMode(bool shaded) {
    if (shaded) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT1);
        glEnable(GL_COLOR_MATERIAL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT1);
        glDisable(GL_COLOR_MATERIAL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
}

namespace {

// Places the camera and turns the scene; with whole, clears first and
// draws the base square. The caller draws in green and then calls EndFrame.
void BeginFrame(const SceneStyle& style, bool whole = true) {
    if (whole) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    const ViewCamera& c = style.camera;
    const Vector3 up = CameraUp(c);
    gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.target[0], c.target[1], c.target[2], up[0], up[1],
              up[2]);
    glRotatef(style.rotationDegrees, 0.0f, 1.0f, 0.0f);
    if (!whole) {
        glColor3ub(0, 255, 0);
        return;
    }

    glColor3ub(0, 0, 255);
    glBegin(GL_LINES);
    glVertex3f(-50.0f, 0.0f, -50.0f);
    glVertex3f(-50.0f, 0.0f, 50.0f);
    glVertex3f(-50.0f, 0.0f, 50.0f);
    glVertex3f(50.0f, 0.0f, 50.0f);
    glVertex3f(50.0f, 0.0f, 50.0f);
    glVertex3f(50.0f, 0.0f, -50.0f);
    glVertex3f(50.0f, 0.0f, -50.0f);
    glVertex3f(-50.0f, 0.0f, -50.0f);
    glEnd();

    glColor3ub(0, 255, 0);
}

void EndFrame() { glPopMatrix(); }

}  // namespace

ArrayLook LookOf(const SceneStyle& style) {
    return {style.shaded, style.quads, style.textured, style.shaded && style.smooth};
}

void DrawTerrainFrame(const TerrainMesh& mesh, const FaceNormal* normals, const SceneArrays& arrays,
                      const SceneStyle& style) {
    DrawTerrainSlice(mesh, normals, arrays, style, 0, ArrayParts(arrays));
}

void DrawGridFrame(const SceneArrays& arrays, const SceneStyle& style) {
    DrawGridSlice(arrays, style, 0, ArrayParts(arrays));
}

void DrawTerrainSlice(const TerrainMesh& mesh, const FaceNormal* normals, const SceneArrays& arrays,
                      const SceneStyle& style, std::int32_t first, std::int32_t count) {
    BeginFrame(style, first == 0);
    if (arrays.texture) {
        // The picture's own colours, lit.
        glColor3ub(255, 255, 255);
        glEnable(GL_TEXTURE_2D);
        DrawArrayRange(arrays, mesh, normals, first, count);
        glDisable(GL_TEXTURE_2D);
        glColor3ub(0, 255, 0);
    } else {
        DrawArrayRange(arrays, mesh, normals, first, count);
    }
    EndFrame();
}

void DrawGridSlice(const SceneArrays& arrays, const SceneStyle& style, std::int32_t first,
                   std::int32_t count) {
    BeginFrame(style, first == 0);
    DrawArrayRange(arrays, TerrainMesh{}, nullptr, first, count);
    EndFrame();
}
