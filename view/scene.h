// What the 3D view draws with OpenGL 1.1 and GLU, into the current context.
#pragma once

#include "terrain/terrain_document.h"
#include "view/camera.h"
#include "view/scene_arrays.h"

extern const float lightAmbient[4];
extern const float lightDiffuse[4];
extern const float lightPosition[4];

// How a frame is drawn.
struct SceneStyle {
    bool shaded = false;  // lit and filled; wireframe otherwise
    bool quads = false;
    float rotationDegrees = 0.0f;  // about the vertical axis
    ViewCamera camera{};
    // Lit terrains: the bound 2D texture laid over them, lit, in place of
    // the green.
    bool textured = false;
    // Lit terrains: one normal per point ("Ombrage doux"), given with the
    // arrays, rather than one per face.
    bool smooth = false;
};

// The fixed state, once per context; always returns true.
bool InitGlState();
// Lighting and polygon fill for the shaded or the wireframe look.
void ApplyShadingMode(bool shaded);
// One frame of arrays built for style's look (and, for a terrain's, from
// mesh and normals, its face normals when lit, or its point normals when
// smooth).
void DrawTerrainFrame(const TerrainMesh& mesh, const FaceNormal* normals, const SceneArrays& arrays,
                      const SceneStyle& style);
void DrawGridFrame(const SceneArrays& arrays, const SceneStyle& style);
// Parts first to first + count (ArrayParts) of the frames above, so that a
// frame can be drawn over several calls: the slice from part 0 clears and
// draws the base square, the others draw over what the buffers hold. Slices
// drawn in turn from 0 to the end give the whole frame's pixels.
void DrawTerrainSlice(const TerrainMesh& mesh, const FaceNormal* normals, const SceneArrays& arrays,
                      const SceneStyle& style, std::int32_t first, std::int32_t count);
void DrawGridSlice(const SceneArrays& arrays, const SceneStyle& style, std::int32_t first,
                   std::int32_t count);
// The look of style, for the arrays.
ArrayLook LookOf(const SceneStyle& style);
