// One normal per point, for smooth shading: the mean of the unit normals of
// the triangles around it.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"

// The triangles a grid cell is drawn as, each in the order that turns
// counter-clockwise seen from above (the reverse of the mesh's own): in
// triangle mode the cell's two faces, in quad mode the quad's two fan
// triangles (c0, c1, c2) and (c0, c2, c3) as the view draws them. first is
// the cell's first face; writes 6 point indices to corners.
inline void CellTriangles(const TerrainFace* faces, std::int32_t first, bool quads,
                          std::int32_t* corners) {
    const TerrainFace a = faces[first];
    const TerrainFace b = faces[first + 1];
    if (!quads) {
        const std::int32_t order[6] = {a[0], a[2], a[1], b[0], b[2], b[1]};
        for (int i = 0; i < 6; ++i)
            corners[i] = order[i];
        return;
    }
    // The quad's corners c0..c3 are a[0], a[1], b[2], b[0].
    const std::int32_t order[6] = {a[0], b[2], a[1], a[0], b[0], b[2]};
    for (int i = 0; i < 6; ++i)
        corners[i] = order[i];
}

// The normals of the points of grid columns firstColumn to firstColumn +
// columnCount - 1 (of the divisionsX + 1 that a mesh built at divisionsX x
// divisionsZ has), written to normals in point order: unit vectors on the
// side from which the triangles CellTriangles gives turn counter-clockwise,
// so up wherever the terrain's cells have area. A point with no triangle, or
// whose triangles' normals cancel, gets (0, 1, 0).
void ColumnVertexNormals(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                         bool quads, std::int32_t firstColumn, std::int32_t columnCount,
                         FaceNormal* normals);
