#include "terrain/face_normals.h"

#include <cmath>

#include "platform/translation.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_document.h"

namespace {

// Faces one thread takes at the least.
constexpr std::int64_t kFaceGrain = std::int64_t{1} << 14;

// Unit vector of (P - Q) x (R - Q); each edge component a float difference.
FaceNormal NormalOf(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{p.x - q.x, p.y - q.y, p.z - q.z};
    const FaceNormal w{r.x - q.x, r.y - q.y, r.z - q.z};
    // A face without area has no direction; light it as level ground.
    return NegatedUnitCross(u, w, {0.0f, 1.0f, 0.0f});
}

}  // namespace

WorkResult ComputeFaceNormals(const TerrainMesh& mesh, HeapArray<FaceNormal>& array,
                              WorkProgress* progress) {
    if (!array.Allocate(static_cast<std::size_t>(mesh.faceCount))) {
        return WorkResult::NoMemory;
    }
    FaceNormal* const normals = array.data();
    const TerrainPoint* const points = mesh.points.data();
    const TerrainFace* const faces = mesh.faces.data();
    const std::int32_t faceCount = mesh.faceCount;
    BeginPhase(progress, C_("phase", "Normales"), faceCount);
    const bool whole = ForEachRange(
        faceCount, kFaceGrain,
        [=](std::int64_t begin, std::int64_t end) {
            for (std::int64_t f = begin; f < end; ++f) {
                const TerrainFace& face = faces[f];
                normals[f] = NormalOf(points[face[0]], points[face[1]], points[face[2]]);
            }
        },
        progress);
    if (!whole) {
        array.Reset();
        return WorkResult::Stopped;
    }
    FinishPhase(progress);
    return WorkResult::Done;
}
