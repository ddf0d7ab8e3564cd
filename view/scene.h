// What the 3D view draws with OpenGL 1.1 and GLU, into the current context.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

extern const float lightAmbient[4];
extern const float lightDiffuse[4];
extern const float lightPosition[4];

// How a frame is drawn.
struct SceneStyle {
    bool shaded = false;  // lit and filled; wireframe otherwise
    bool quads = false;
    float rotationDegrees = 0.0f;  // about the vertical axis
};

// The fixed state, once per context; always returns 1.
int InitGlState();
// Lighting and polygon fill for the shaded or the wireframe look.
void ApplyShadingMode(bool shaded);
// One frame of the terrain; mesh.normals must exist when style.shaded.
void DrawTerrain(const TerrainMesh& mesh, const SceneStyle& style);
// One frame of the flat placeholder grid of divisionsX x divisionsZ cells.
void DrawFlatGrid(std::int32_t divisionsX, std::int32_t divisionsZ, const SceneStyle& style);
