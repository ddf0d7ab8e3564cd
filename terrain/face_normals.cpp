#include "terrain/face_normals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "terrain/terrain_document.h"

namespace {

// Unit vector of (P - Q) x (R - Q); each step rounded to float where the
// lit view's results depend on it.
FaceNormal NormalOf(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const float ux = p.x - q.x, uy = p.y - q.y, uz = p.z - q.z;
    const float wx = r.x - q.x, wy = r.y - q.y, wz = r.z - q.z;
    const double wideX = double{wy} * uz - double{uy} * wz;
    const double wideY = double{ux} * wz - double{wx} * uz;
    const double wideZ = double{wx} * uy - double{ux} * wy;
    const auto nx = static_cast<float>(wideX);
    const auto ny = static_cast<float>(wideY);
    const auto nz = static_cast<float>(wideZ);
    const auto length =
        static_cast<float>(std::sqrt(double{nx} * nx + double{ny} * ny + double{nz} * nz));
    if (length == 0.0f) {
        // A face without area has no direction; light it as level ground.
        return {0.0f, 1.0f, 0.0f};
    }
    if (!std::isfinite(length)) {
        // Heights near the float limit: the products pass it as floats, not
        // as doubles, and inf / inf would give nan.
        const double wide = std::sqrt(wideX * wideX + wideY * wideY + wideZ * wideZ);
        return {static_cast<float>(-wideX / wide), static_cast<float>(-wideY / wide),
                static_cast<float>(-wideZ / wide)};
    }
    return {-nx / length, -ny / length, -nz / length};
}

}  // namespace

int ComputeFaceNormals() {
    TerrainMesh& mesh = document.mesh;
    mesh.normals = static_cast<FaceNormal*>(
        std::malloc(std::max<std::size_t>(1, static_cast<std::size_t>(mesh.faceCount) * sizeof(FaceNormal))));
    if (mesh.normals == nullptr) {
        return 0;
    }
    const TerrainPoint* points = mesh.points;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        const TerrainFace& face = mesh.faces[f];
        mesh.normals[f] = NormalOf(points[face[0]], points[face[1]], points[face[2]]);
    }
    return 1;
}

void FreeFaceNormals() {
    std::free(document.mesh.normals);
    document.mesh.normals = nullptr;
}
