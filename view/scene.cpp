#include "view/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "terrain/face_walk.h"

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

// Clears, places the camera, turns the scene and draws the base square; the
// caller draws in green and then calls EndFrame.
void BeginFrame(float rotationDegrees) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    gluLookAt(100.0, 50.0, 100.0, -5.0, 0.0, -5.0, 0.0, 1.0, 0.0);
    glRotatef(rotationDegrees, 0.0f, 1.0f, 0.0f);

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

void DrawTerrain(const TerrainMesh& mesh, const SceneStyle& style) {
    BeginFrame(style.rotationDegrees);
    const TerrainPoint* points = mesh.points;
    const FaceNormal* normals = mesh.normals;
    const bool shaded = style.shaded;
    // One begin and end a polygon: the pixels are those of every frame drawn
    // before, and a quad's smooth shading blends its first face's normal on
    // its first two corners into its second face's on the last two.
    WalkPolygons(mesh.faces, mesh.faceCount, style.quads, [&](const MeshPolygon& polygon) {
        glBegin(polygon.count == 4 ? GL_QUADS : GL_TRIANGLES);
        std::int32_t normalFace = -1;
        for (int i = 0; i < polygon.count; ++i) {
            if (shaded && polygon.FaceOfCorner(i) != normalFace) {
                normalFace = polygon.FaceOfCorner(i);
                Normal(normals[normalFace]);
            }
            Vertex(points[polygon.corner[i]]);
        }
        glEnd();
    });
    EndFrame();
}

void DrawFlatGrid(std::int32_t divisionsX, std::int32_t divisionsZ, const SceneStyle& style) {
    BeginFrame(style.rotationDegrees);
    const std::int32_t columns = divisionsX;
    const std::int32_t rows = divisionsZ;
    const bool shaded = style.shaded;
    const bool quads = style.quads;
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
