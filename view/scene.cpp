#include "view/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

#include "terrain/terrain_document.h"

const float lightAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// w = 1: a point light. Given while the modelview is the identity, so it stays
// fixed to the eye and does not turn with the scene.
const float lightPosition[4] = {1000.0f, 1000.0f, 0.0f, 1.0f};

int InitGlState() {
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
    return 1;
}

void ApplyShadingMode() {
    if (document.shadedMode == 1) {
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

// Clears, places the camera, turns the scene and draws the base square; the
// caller draws in green and then calls EndFrame.
void BeginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    gluLookAt(100.0, 50.0, 100.0, -5.0, 0.0, -5.0, 0.0, 1.0, 0.0);
    glRotatef(document.rotationDegrees, 0.0f, 1.0f, 0.0f);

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

inline void Vertex(const TerrainPoint& p) { glVertex3f(p.x, p.y, p.z); }
inline void Normal(const FaceNormal& n) { glNormal3f(n.x, n.y, n.z); }

// Edge i of a grid of `divisions` cells from -50 to +50. Computed from the
// index rather than accumulated, and the last edge set exactly, so that the
// last cell ends on the base square's edge whatever the rounding of `cell`.
inline float GridEdge(std::int32_t i, std::int32_t divisions, float cell) {
    return i == divisions ? 50.0f : -50.0f + static_cast<float>(i) * cell;
}

}  // namespace

void DrawTerrain() {
    BeginFrame();
    // Copied once: the GL calls between could, for all the compiler knows,
    // change the document.
    const TerrainPoint* points = document.mesh.points;
    const TerrainFace* faces = document.mesh.faces;
    const FaceNormal* normals = document.mesh.normals;
    const std::int32_t faceCount = document.mesh.faceCount;
    const bool shaded = document.shadedMode == 1;
    const bool quads = document.quadMode != 0;
    for (std::int32_t k = 0; k < faceCount; k += 2) {
        const TerrainFace& f = faces[k];
        const TerrainFace& g = faces[k + 1];
        if (!quads) {
            glBegin(GL_TRIANGLES);
            if (shaded) Normal(normals[k]);
            Vertex(points[f[0]]);
            Vertex(points[f[1]]);
            Vertex(points[f[2]]);
            glEnd();
            glBegin(GL_TRIANGLES);
            if (shaded) Normal(normals[k + 1]);
            Vertex(points[g[0]]);
            Vertex(points[g[1]]);
            Vertex(points[g[2]]);
            glEnd();
        } else {
            // The cell's corners in order around it; smooth shading blends
            // F's normal on the first two into G's on the last two.
            glBegin(GL_QUADS);
            if (shaded) Normal(normals[k]);
            Vertex(points[f[0]]);
            Vertex(points[f[1]]);
            if (shaded) Normal(normals[k + 1]);
            Vertex(points[g[2]]);
            Vertex(points[g[0]]);
            glEnd();
        }
    }
    EndFrame();
}

void DrawFlatGrid() {
    BeginFrame();
    const std::int32_t columns = document.divisionsX;
    const std::int32_t rows = document.divisionsZ;
    const bool shaded = document.shadedMode == 1;
    const bool quads = document.quadMode != 0;
    if (columns > 0 && rows > 0) {
        const float cellX = 100.0f / static_cast<float>(columns);
        const float cellZ = 100.0f / static_cast<float>(rows);
        for (std::int32_t i = 0; i < columns; ++i) {
            const float x0 = GridEdge(i, columns, cellX);
            const float x1 = GridEdge(i + 1, columns, cellX);
            for (std::int32_t j = 0; j < rows; ++j) {
                const float z0 = GridEdge(j, rows, cellZ);
                const float z1 = GridEdge(j + 1, rows, cellZ);
                if (!quads) {
                    glBegin(GL_TRIANGLES);
                    glNormal3f(0.0f, 1.0f, 0.0f);
                    glVertex3f(x0, 0.0f, z1);
                    glVertex3f(x1, 0.0f, z0);
                    glVertex3f(x0, 0.0f, z0);
                    glVertex3f(x1, 0.0f, z0);
                    glVertex3f(x0, 0.0f, z1);
                    glVertex3f(x1, 0.0f, z1);
                    glEnd();
                } else {
                    glBegin(GL_QUADS);
                    if (shaded) glNormal3f(0.0f, 1.0f, 0.0f);
                    glVertex3f(x0, 0.0f, z0);
                    glVertex3f(x1, 0.0f, z0);
                    glVertex3f(x1, 0.0f, z1);
                    glVertex3f(x0, 0.0f, z1);
                    glEnd();
                }
            }
        }
    }
    EndFrame();
}
