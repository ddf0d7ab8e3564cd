// The terrain and the placeholder grid as vertex arrays, built when they or
// the look change and drawn whole each frame. The arrays hold the corners in
// the order, and with the normals, that drawing them one by one would give,
// so that the pixels are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "terrain/terrain_document.h"

struct SceneArrays {
    bool quads = false;
    bool normals = false;    // lit: a normal per corner
    bool texture = false;    // u, v per corner, for the picture draped over the terrain
    bool meshFaces = false;  // unlit triangles: drawn from the mesh's own points and faces
    // Unlit: drawn as lines, pairs of the mesh's points, lineEnds of them:
    // kept in indices, or made again a slice at a time each frame when
    // streamed.
    bool lines = false;
    std::int32_t lineEnds = 0;
    // Lit smoothly: the mesh's own points with a normal each, drawn through
    // the mesh's faces, or through indices for quads.
    bool pointNormals = false;
    // Unlit quads, and smooth ones: corners of the mesh's points, four per
    // cell.
    std::vector<std::uint32_t> indices;
    // Smooth and textured: u, v per point.
    std::vector<float> texcoords;
    // Otherwise, per corner: x, y, z, then nx, ny, nz when lit, then u, v
    // when textured.
    std::vector<float> corners;
    std::int32_t cornerCount = 0;
    // Lit terrains too large to keep: their corners are made again, a slice
    // at a time, each frame, from the mesh and its divisions.
    bool streamed = false;
    std::int32_t divisionsX = 0, divisionsZ = 0;
    // The current normal the frame leaves behind, which the next frame's
    // base square is lit with.
    bool leavesNormal = false;
    FaceNormal lastNormal{0.0f, 0.0f, 1.0f};
};

// The most the lit corners of a terrain are kept in: 1024 x 1024 cells
// textured fit, larger terrains are streamed.
constexpr std::size_t kMaxKeptBytes = std::size_t{256} << 20;

// What the look asks of the arrays.
struct ArrayLook {
    bool shaded = false;
    bool quads = false;
    bool textured = false;  // only lit terrains take it
    bool smooth = false;    // lit: one normal per point
    // Unlit: how the lines go.
    enum class Wires {
        // Each polygon's sides as lines, each in the polygon's turn: the
        // pixels of line mode, which a software GL draws more slowly.
        Sides,
        // Each edge once: half the lines, for frames in motion; an end pixel
        // of a line here and there may differ, as a line is drawn from one
        // end.
        EachEdgeOnce,
        // Each polygon in line mode, as the view drew it before.
        LineMode,
    } wires = Wires::Sides;
};

// The mesh's arrays; lit when the look is shaded and normals, one per face
// of mesh, or with look.smooth one per point, are given (they must outlive
// the arrays). Unlit, lines as look.wires says; each edge once only when
// the mesh is a consistently turned triangulation of a disk (as the builder
// and the simplifier make) and the edges fit in maxKeptBytes, the sides
// otherwise. divisionsX and divisionsZ are the mesh's grid's, for the
// picture's coordinates and the corners' order. A simplified mesh is drawn as triangles whatever
// the look. Throws std::bad_alloc when they do not fit in memory.
SceneArrays BuildTerrainArrays(const TerrainMesh& mesh, const FaceNormal* normals,
                               std::int32_t divisionsX, std::int32_t divisionsZ,
                               const ArrayLook& look, std::size_t maxKeptBytes = kMaxKeptBytes);
// The flat grid of divisionsX x divisionsZ cells over the base square.
SceneArrays BuildGridArrays(std::int32_t divisionsX, std::int32_t divisionsZ,
                            const ArrayLook& look);
// Draws them in the current colour; mesh and normals are the ones they were
// built from (unused for the grid), normals being per point for smooth ones.
// Leaves the client arrays disabled.
void DrawArrays(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals);
// The parts a frame of them can be split into: their lines when drawn as
// kept lines, their polygons otherwise.
std::int32_t ArrayParts(const SceneArrays& arrays);
// Draws parts first to first + count of them (clamped to ArrayParts) as
// DrawArrays does: ranges drawn one after another from 0 to the end give
// the same pixels as DrawArrays, and only the range that reaches the end
// leaves the current normal.
void DrawArrayRange(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals,
                    std::int32_t first, std::int32_t count);
