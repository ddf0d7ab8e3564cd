/*
 * Chooses between two ways of making normals: a mesh that has the exact shape of the dense grid is
 * cut into blocks of columns worked on in parallel, and any other mesh goes whole to
 * MeshVertexNormals. Both fill the same array, which is emptied if the work was stopped.
 */
#include "terrain/point_normals.h"

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"
#include "terrain/vertex_normals.h"

namespace {

constexpr std::int64_t kColumnsPerRange = 16;

// Both counts must match: 2 x 2 cells need 9 points and 8 triangles. The products are 64-bit
// because 50000 x 50000 cells already exceed 32 bits.
bool IsGridOf(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ) {
    return !HasGridIndex(mesh) && divisionsX > 0 && divisionsZ > 0 &&
           (std::int64_t{divisionsX} + 1) * (std::int64_t{divisionsZ} + 1) == mesh.pointCount &&
           std::int64_t{divisionsX} * divisionsZ * 2 == mesh.faceCount;
}

}  // namespace

WorkResult ComputePointNormals(const TerrainMesh& mesh, std::int32_t divisionsX,
                               std::int32_t divisionsZ, bool quads, HeapArray<FaceNormal>& normals,
                               WorkProgress* progress) {
    if (!normals.Allocate(static_cast<std::size_t>(mesh.pointCount))) return WorkResult::NoMemory;
    bool done = true;
    if (IsGridOf(mesh, divisionsX, divisionsZ)) {
        BeginPhase(progress, C_("phase", "Normales"), std::int64_t{divisionsX} + 1);
        const std::size_t columnLength = static_cast<std::size_t>(divisionsZ) + 1;
        done = ForEachRange(
            std::int64_t{divisionsX} + 1, kColumnsPerRange,
            [&](std::int64_t first, std::int64_t end) {
                // Each range writes from its first column's offset, so no two threads share an
                // element: with 3 points a column, a range from column 16 starts at 48.
                ColumnVertexNormals(
                    mesh, divisionsX, divisionsZ, quads, static_cast<std::int32_t>(first),
                    static_cast<std::int32_t>(end - first), normals.data() + first * columnLength);
            },
            progress);
        if (done) FinishPhase(progress);
    } else {
        done = MeshVertexNormals(mesh, normals.data(), progress);
    }
    if (!done) {
        normals.Reset();
        return WorkResult::Stopped;
    }
    return WorkResult::Done;
}
