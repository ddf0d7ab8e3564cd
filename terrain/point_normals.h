// One normal per point of a whole mesh, for the smooth-shaded view.
#pragma once

#include <cstdint>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Replaces normals with one per point of mesh, the mean of the faces around
// it as the glTF writer makes them: ColumnVertexNormals over a dense grid of
// divisionsX x divisionsZ cells (quads: the quads' fan triangles), on every
// core the process may use; MeshVertexNormals over a simplified mesh or one
// whose points are not that grid's. In the phase "Normales" of progress.
// Returns Done; NoMemory when the array cannot be allocated, Stopped when
// progress asked to stop: normals is then empty.
WorkResult ComputePointNormals(const TerrainMesh& mesh, std::int32_t divisionsX,
                               std::int32_t divisionsZ, bool quads, HeapArray<FaceNormal>& normals,
                               WorkProgress* progress = nullptr);
