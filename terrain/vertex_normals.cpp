#include "terrain/vertex_normals.h"

#include <algorithm>
#include <cmath>

#include "terrain/face_normals.h"

namespace {

FaceNormal TriangleNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{q.x - p.x, q.y - p.y, q.z - p.z};
    const FaceNormal v{r.x - p.x, r.y - p.y, r.z - p.z};
    // UnitCross gives v x u; (q - p) x (r - p) is the counter-clockwise side.
    const FaceNormal n = UnitCross(v, u, {0.0f, 1.0f, 0.0f});
    return n;
}

}  // namespace

void ColumnVertexNormals(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                         bool quads, std::int32_t firstColumn, std::int32_t columnCount,
                         FaceNormal* normals) {
    const std::int32_t columnLength = divisionsZ + 1;
    const std::int32_t firstPoint = firstColumn * columnLength;
    const std::int32_t pointCount = columnCount * columnLength;
    std::fill(normals, normals + pointCount, FaceNormal{0.0f, 0.0f, 0.0f});
    // The cells of a column touch its points and those of the next one.
    const std::int32_t firstCell = std::max(firstColumn - 1, 0);
    const std::int32_t endCell = std::min(firstColumn + columnCount, divisionsX);
    const TerrainPoint* const points = mesh.points;
    for (std::int32_t f = 2 * firstCell * divisionsZ, end = 2 * endCell * divisionsZ; f < end;
         f += 2) {
        std::int32_t corners[6];
        CellTriangles(mesh.faces, f, quads, corners);
        for (int t = 0; t < 6; t += 3) {
            const FaceNormal n =
                TriangleNormal(points[corners[t]], points[corners[t + 1]], points[corners[t + 2]]);
            for (int c = t; c < t + 3; ++c) {
                const std::int32_t i = corners[c] - firstPoint;
                if (i >= 0 && i < pointCount) {
                    normals[i].x += n.x;
                    normals[i].y += n.y;
                    normals[i].z += n.z;
                }
            }
        }
    }
    for (std::int32_t i = 0; i < pointCount; ++i) {
        const FaceNormal s = normals[i];
        const double length = std::sqrt(double{s.x} * s.x + double{s.y} * s.y + double{s.z} * s.z);
        normals[i] = length > 0.0 ? FaceNormal{static_cast<float>(s.x / length),
                                               static_cast<float>(s.y / length),
                                               static_cast<float>(s.z / length)}
                                  : FaceNormal{0.0f, 1.0f, 0.0f};
    }
}
