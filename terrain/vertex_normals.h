// One normal per point, for smooth shading: the mean of the unit normals of
// the triangles around it.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"

// The normals of the points of grid columns firstColumn to firstColumn +
// columnCount - 1 (of the divisionsX + 1 of a mesh that BuildTerrainMesh
// made at divisionsX x divisionsZ), written to normals in point order. The
// triangles are a cell's two faces, or in quad mode the quad's two fan
// triangles (c0, c1, c2) and (c0, c2, c3) as the view draws them; each
// normal is taken on the side from which they turn counter-clockwise (the
// reverse of the mesh's order), which is up wherever the cells have area,
// whatever the sign of the heights. A point with no triangle gets (0, 1, 0).
void ColumnVertexNormals(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                         bool quads, std::int32_t firstColumn, std::int32_t columnCount,
                         FaceNormal* normals);

// ColumnVertexNormals over points that hold the grid's columns from
// pointsColumn on: those of firstColumn - 1 (when there is one) to
// firstColumn + columnCount (likewise), as a dense grid's chunk has them.
void ColumnVertexNormalsOf(const TerrainPoint* points, std::int32_t pointsColumn,
                           std::int32_t divisionsX, std::int32_t divisionsZ, bool quads,
                           std::int32_t firstColumn, std::int32_t columnCount, FaceNormal* normals);

// The normals of every point of any triangle mesh (a simplified one), into
// normals (mesh.pointCount of them): the mean of the unit normals of the
// faces around each point, taken on the side from which the faces turn
// counter-clockwise, as ColumnVertexNormals takes them. A point with no face
// with area gets (0, 1, 0). In the phase "Normales" of progress; returns
// false, the normals left unfinished, when progress asked to stop.
bool MeshVertexNormals(const TerrainMesh& mesh, FaceNormal* normals,
                       WorkProgress* progress = nullptr);
