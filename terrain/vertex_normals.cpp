#include "terrain/vertex_normals.h"

#include <algorithm>
#include <cmath>
#include <experimental/simd>
#include <vector>

#include "platform/translation.h"
#include "terrain/face_normals.h"

namespace {

// Cells of a column whose normals are worked out together, apart from their
// sums: the square roots and divisions of one then overlap those of the next.
constexpr std::int32_t kBatchCells = 256;

// Faces of a simplified mesh between two looks at the progress.
constexpr std::int32_t kProgressFaces = 1 << 16;

// (q - p) x (r - p) in float, and its squared length; careful is set when
// the face has no area or its products pass the float range, and the
// normal is then to be made by CarefulNormal.
inline FaceNormal QuickCross(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r,
                             float& lengthSquared, bool& careful) {
    const FaceNormal u{q.x - p.x, q.y - p.y, q.z - p.z};
    const FaceNormal v{r.x - p.x, r.y - p.y, r.z - p.z};
    const FaceNormal n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
    careful |= !(lengthSquared > 0.0f && lengthSquared <= 3.0e38f);
    return n;
}

// scale[i] = 1 / sqrt(scale[i]) for count values, several at a time: the
// square roots and divisions are most of the normals' cost.
void InverseRoots(float* scale, std::int32_t count) {
    namespace simd = std::experimental;
    using Lanes = simd::native_simd<float>;
    constexpr auto width = static_cast<std::int32_t>(Lanes::size());
    std::int32_t i = 0;
    for (; i + width <= count; i += width) {
        Lanes lanes(scale + i, simd::element_aligned);
        lanes = Lanes(1.0f) / simd::sqrt(lanes);
        lanes.copy_to(scale + i, simd::element_aligned);
    }
    for (; i < count; ++i) {
        scale[i] = 1.0f / std::sqrt(scale[i]);
    }
}

void Scale(FaceNormal& n, float by) {
    n.x *= by;
    n.y *= by;
    n.z *= by;
}

// The same through double, for heights near the float limit; a face without
// area is level ground.
FaceNormal CarefulNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{q.x - p.x, q.y - p.y, q.z - p.z};
    const FaceNormal v{r.x - p.x, r.y - p.y, r.z - p.z};
    return UnitCross(v, u, {0.0f, 1.0f, 0.0f});  // UnitCross(v, u) is u x v
}

void Add(FaceNormal& sum, const FaceNormal& n) {
    sum.x += n.x;
    sum.y += n.y;
    sum.z += n.z;
}

// The triangles of cells first to first + count - 1 of the cell column
// between point columns a and b, counter-clockwise seen from above: in
// triangle mode those of the faces (a0, b0, a1) and (a1, b0, b1) as the mesh
// has them, in quad mode the fan of the quad (a0, b0, b1, a1); each one's
// three corners, as offsets down the columns.
struct CellTriangle {
    bool inB[3];
    int down[3];
};
constexpr CellTriangle kTriangleCells[2] = {{{false, false, true}, {0, 1, 0}},
                                            {{false, true, true}, {1, 1, 0}}};
constexpr CellTriangle kQuadCells[2] = {{{false, true, true}, {0, 1, 0}},
                                        {{false, false, true}, {0, 1, 1}}};

// Adds the unit normals of one cell column's triangles to the sums of the
// points of columns a and b that are in the range (sumsA or sumsB null when
// not).
void AddCellColumn(const TerrainPoint* a, const TerrainPoint* b, std::int32_t cells, bool quads,
                   FaceNormal* sumsA, FaceNormal* sumsB) {
    const CellTriangle* shape = quads ? kQuadCells : kTriangleCells;
    FaceNormal batch[2][kBatchCells];
    float scale[kBatchCells];
    for (std::int32_t first = 0; first < cells; first += kBatchCells) {
        const std::int32_t count = std::min(kBatchCells, cells - first);
        for (int t = 0; t < 2; ++t) {
            const CellTriangle s = shape[t];
            const TerrainPoint* p = (s.inB[0] ? b : a) + first + s.down[0];
            const TerrainPoint* q = (s.inB[1] ? b : a) + first + s.down[1];
            const TerrainPoint* r = (s.inB[2] ? b : a) + first + s.down[2];
            bool careful = false;
            for (std::int32_t i = 0; i < count; ++i) {
                batch[t][i] = QuickCross(p[i], q[i], r[i], scale[i], careful);
            }
            InverseRoots(scale, count);
            for (std::int32_t i = 0; i < count; ++i) {
                Scale(batch[t][i], scale[i]);
            }
            if (careful) [[unlikely]] {
                for (std::int32_t i = 0; i < count; ++i) {
                    batch[t][i] = CarefulNormal(p[i], q[i], r[i]);
                }
            }
            for (int k = 0; k < 3; ++k) {
                FaceNormal* sums = s.inB[k] ? sumsB : sumsA;
                if (sums == nullptr) continue;
                sums += first + s.down[k];
                for (std::int32_t i = 0; i < count; ++i) {
                    Add(sums[i], batch[t][i]);
                }
            }
        }
    }
}

}  // namespace

void ColumnVertexNormals(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                         bool quads, std::int32_t firstColumn, std::int32_t columnCount,
                         FaceNormal* normals) {
    ColumnVertexNormalsOf(mesh.points.data(), 0, divisionsX, divisionsZ, quads, firstColumn,
                          columnCount, normals);
}

void ColumnVertexNormalsOf(const TerrainPoint* points, std::int32_t pointsColumn,
                           std::int32_t divisionsX, std::int32_t divisionsZ, bool quads,
                           std::int32_t firstColumn, std::int32_t columnCount,
                           FaceNormal* normals) {
    const std::size_t columnLength = static_cast<std::size_t>(divisionsZ) + 1;
    const std::size_t pointCount = static_cast<std::size_t>(columnCount) * columnLength;
    std::fill(normals, normals + pointCount, FaceNormal{0.0f, 0.0f, 0.0f});
    const std::int32_t endColumn = firstColumn + columnCount;
    // The cell column left of the first point column adds to it as well.
    for (std::int32_t c = std::max(firstColumn - 1, 0); c < std::min(endColumn, divisionsX); ++c) {
        const TerrainPoint* a = points + static_cast<std::size_t>(c - pointsColumn) * columnLength;
        FaceNormal* sumsA = c >= firstColumn
                                ? normals + static_cast<std::size_t>(c - firstColumn) * columnLength
                                : nullptr;
        FaceNormal* sumsB =
            c + 1 < endColumn
                ? normals + static_cast<std::size_t>(c + 1 - firstColumn) * columnLength
                : nullptr;
        AddCellColumn(a, a + columnLength, divisionsZ, quads, sumsA, sumsB);
    }
    // At most six unit normals summed: their squares stay far from overflow.
    float scale[kBatchCells];
    for (std::size_t first = 0; first < pointCount; first += kBatchCells) {
        const auto count =
            static_cast<std::int32_t>(std::min<std::size_t>(kBatchCells, pointCount - first));
        FaceNormal* sums = normals + first;
        for (std::int32_t i = 0; i < count; ++i) {
            scale[i] = sums[i].x * sums[i].x + sums[i].y * sums[i].y + sums[i].z * sums[i].z;
        }
        InverseRoots(scale, count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (scale[i] <= 3.0e38f) {
                Scale(sums[i], scale[i]);
            } else {
                sums[i] = {0.0f, 1.0f, 0.0f};  // no triangle: 1 / sqrt(0)
            }
        }
    }
}

bool MeshVertexNormals(const TerrainMesh& mesh, FaceNormal* normals, WorkProgress* progress) {
    std::vector<double> sums(3 * static_cast<std::size_t>(mesh.pointCount), 0.0);
    BeginPhase(progress, C_("phase", "Normales"), std::int64_t{mesh.faceCount} + mesh.pointCount);
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        if (f % kProgressFaces == 0 && f > 0) {
            if (StopRequested(progress)) return false;
            AdvancePhase(progress, kProgressFaces);
        }
        const TerrainFace face = mesh.faces[f];
        const TerrainPoint& a = mesh.points[face[0]];
        const TerrainPoint& b = mesh.points[face[1]];
        const TerrainPoint& c = mesh.points[face[2]];
        const double ux = double{c.x} - a.x, uy = double{c.y} - a.y, uz = double{c.z} - a.z;
        const double vx = double{b.x} - a.x, vy = double{b.y} - a.y, vz = double{b.z} - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(length > 0.0) || !std::isfinite(length)) continue;
        for (int i = 0; i < 3; ++i) {
            double* sum = &sums[3 * static_cast<std::size_t>(face[i])];
            sum[0] += nx / length;
            sum[1] += ny / length;
            sum[2] += nz / length;
        }
    }
    for (std::int32_t p = 0; p < mesh.pointCount; ++p) {
        const double* sum = &sums[3 * static_cast<std::size_t>(p)];
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        normals[p] = length > 0.0 ? FaceNormal{static_cast<float>(sum[0] / length),
                                               static_cast<float>(sum[1] / length),
                                               static_cast<float>(sum[2] / length)}
                                  : FaceNormal{0.0f, 1.0f, 0.0f};
    }
    FinishPhase(progress);
    return true;
}
