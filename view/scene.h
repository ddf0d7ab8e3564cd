// What the 3D view draws with OpenGL 1.1 and GLU, into the current context.
#pragma once

extern const float lightAmbient[4];
extern const float lightDiffuse[4];
extern const float lightPosition[4];

// The fixed state, once per context; always returns 1.
int InitGlState();
// Lighting and polygon fill for document.shadedMode.
void ApplyShadingMode();
// One frame of the terrain (document.mesh must exist, with normals in shaded mode).
void DrawTerrain();
// One frame of the flat placeholder grid of document.divisionsX x divisionsZ cells.
void DrawFlatGrid();
