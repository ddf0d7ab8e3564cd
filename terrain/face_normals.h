// One unit normal per face, for the lit view.
#pragma once

#include <cmath>

#include "terrain/terrain_document.h"
#include "terrain/work_progress.h"
#include "terrain/work_result.h"

// Replaces normals with one per face of mesh, from its points and faces, on
// every core the process may use, in the phase "Normales" of progress.
// Returns Done; NoMemory when the array cannot be allocated, Stopped when
// progress asked to stop: normals is then empty.
WorkResult ComputeFaceNormals(const TerrainMesh& mesh, HeapArray<FaceNormal>& normals,
                              WorkProgress* progress = nullptr);

// The unit vector of s x u for two edges u and s of a face: the cross
// product's components in double precision, each rounded once to a float,
// the length likewise, the quotients in float, so that a zero component
// keeps the sign of its product. A face without area gives noArea.
// Inline: the Wavefront writer calls it once per face on its hot path.
inline FaceNormal UnitCross(const FaceNormal& u, const FaceNormal& s, const FaceNormal& noArea) {
    const double wideX = double{s.y} * u.z - double{u.y} * s.z;
    const double wideY = double{u.x} * s.z - double{s.x} * u.z;
    const double wideZ = double{s.x} * u.y - double{u.x} * s.y;
    const auto nx = static_cast<float>(wideX);
    const auto ny = static_cast<float>(wideY);
    const auto nz = static_cast<float>(wideZ);
    const auto length =
        static_cast<float>(std::sqrt(double{nx} * nx + double{ny} * ny + double{nz} * nz));
    if (length == 0.0f) {
        return noArea;
    }
    if (!std::isfinite(length)) {
        // Heights near the float limit: the products pass it as floats, not
        // as doubles, and inf / inf would give nan.
        const double wide = std::sqrt(wideX * wideX + wideY * wideY + wideZ * wideZ);
        return {static_cast<float>(wideX / wide), static_cast<float>(wideY / wide),
                static_cast<float>(wideZ / wide)};
    }
    return {nx / length, ny / length, nz / length};
}

// -(s x u) as UnitCross makes it, for the lit view; negating is exact, so
// the two differ only in sign. A face without area gives noArea.
inline FaceNormal NegatedUnitCross(const FaceNormal& u, const FaceNormal& s,
                                   const FaceNormal& noArea) {
    const FaceNormal n = UnitCross(u, s, {-noArea.x, -noArea.y, -noArea.z});
    return {-n.x, -n.y, -n.z};
}
