// The closed solid a terrain prints as: the terrain on top, four walls down
// to a flat bottom, and the bottom, every triangle turned outward by the
// right-hand rule and every edge shared by two triangles in opposite
// directions. Nothing is stored beyond this record: the writers walk the
// triangles straight from the mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "terrain/dense_grid.h"
#include "terrain/terrain_document.h"

// The thinnest base a solid takes, in model units: with none, the bottom
// would touch the terrain's lowest points and a flat terrain would have no
// volume.
constexpr double kMinimumSolidBase = 0.01;

// Vertices are numbered as the mesh's points, then the bottom's points under
// the boundary (the picture's top edge left to right, the right edge
// downwards, the bottom edge right to left, the left edge upwards), then the
// bottom's centre. A simplified mesh's boundary is its outline.
//
// A cut grid's solid (cut) has a wall under each edge of its outline and for
// bottom its top flattened and turned over, so that each island is a body of
// its own: its vertices are the mesh's points, then one under each of them.
struct TerrainSolid {
    const TerrainPoint* points = nullptr;  // the mesh's
    // A dense grid never stored as a mesh, in the place of points: the
    // walk makes them a few columns at a time.
    const DenseGrid* grid = nullptr;
    // A simplified or cut mesh's faces and outline; null for the grid.
    const TerrainFace* faces = nullptr;
    const std::int32_t* outline = nullptr;  // a cut mesh's: its edges as pairs
    bool cut = false;
    std::int32_t faceCount = 0;
    std::int32_t divisionsX = 0;
    std::int32_t divisionsZ = 0;
    bool quads = false;
    float bottom = 0.0f;  // y of the flat bottom, below every point
    float centreX = 0.0f;
    float centreZ = 0.0f;
    std::int32_t pointCount = 0;  // the mesh's
    // 2 * (divisionsX + divisionsZ), or the outline's points (a cut mesh's edges)
    std::int32_t boundaryCount = 0;
    std::int32_t vertexCount = 0;
    std::int32_t triangleCount = 0;
};

struct SolidTriangle {
    std::int32_t index[3];   // vertex numbers, outward by the right-hand rule
    TerrainPoint corner[3];  // their positions, in the terrain's axes
};

// Describes the solid of mesh (as BuildTerrainMesh makes it, triangles or
// quads as the view draws them, as CutTerrainMesh makes it, the same, or as
// SimplifyTerrainMesh makes it, quads then ignored) with its bottom base
// below the lowest point (of those kept, for a cut mesh),
// base at least kMinimumSolidBase. Returns true, or false when there is no solid:
// no faces (0 divisions on an axis), or a bottom beyond the range of a float.
bool DescribeTerrainSolid(const TerrainMesh& mesh, bool quads, double base, TerrainSolid& solid);

// The y of the flat bottom base below mesh's lowest point (base at least
// kMinimumSolidBase), as DescribeTerrainSolid puts it. Returns true, or
// false when mesh has no points or the bottom lies beyond the range of a float.
bool SolidBottom(const TerrainMesh& mesh, double base, float& bottom);

// DescribeTerrainSolid over a bottom of the caller's, below every point of
// mesh: the pieces of one terrain stand on the whole terrain's. Returns
// false as DescribeTerrainSolid does, or when a point is not above bottom.
bool DescribeTerrainSolidOver(const TerrainMesh& mesh, bool quads, float bottom,
                              TerrainSolid& solid);

// DescribeTerrainSolid of the mesh BuildTerrainMesh would build of grid,
// the same solid, walked from grid (held while the solid is used). Returns
// as DescribeTerrainSolid does.
bool DescribeDenseSolid(const DenseGrid& grid, bool quads, double base, TerrainSolid& solid);

// The y of the flat bottom base below lowest, as SolidBottom puts it.
bool SolidBottomBelow(float lowest, double base, float& bottom);

// The mesh point of boundary position k (0 to boundaryCount - 1).
inline std::int32_t SolidBoundaryPoint(const TerrainSolid& solid, std::int32_t k) {
    if (solid.outline != nullptr) return solid.outline[k];
    const std::int32_t dx = solid.divisionsX, dz = solid.divisionsZ, w = dz + 1;
    if (k < dx) return k * w;
    k -= dx;
    if (k < dz) return dx * w + k;
    k -= dz;
    if (k < dx) return (dx - k) * w + dz;
    return dz - (k - dx);
}

// The position of vertex i.
inline TerrainPoint SolidVertex(const TerrainSolid& solid, std::int32_t i) {
    if (solid.grid != nullptr) {
        if (i < solid.pointCount) return DenseGridPointAt(*solid.grid, i);
        if (i == solid.vertexCount - 1) return {solid.centreX, solid.bottom, solid.centreZ};
        const TerrainPoint above =
            DenseGridPointAt(*solid.grid, SolidBoundaryPoint(solid, i - solid.pointCount));
        return {above.x, solid.bottom, above.z};
    }
    if (i < solid.pointCount) return solid.points[i];
    if (solid.cut) {
        const TerrainPoint above = solid.points[i - solid.pointCount];
        return {above.x, solid.bottom, above.z};
    }
    if (i == solid.vertexCount - 1) return {solid.centreX, solid.bottom, solid.centreZ};
    const TerrainPoint above = solid.points[SolidBoundaryPoint(solid, i - solid.pointCount)];
    return {above.x, solid.bottom, above.z};
}

namespace terrain_solid_detail {

[[gnu::always_inline]] inline SolidTriangle Triangle(const TerrainSolid& solid, std::int32_t a,
                                                     std::int32_t b, std::int32_t c) {
    return {{a, b, c}, {SolidVertex(solid, a), SolidVertex(solid, b), SolidVertex(solid, c)}};
}

// A cut solid's triangles first to end - 1: the top face by face (a quad
// cell's two as the grid's solid splits it), two a wall under each outline
// edge, then the bottom face by face.
template <typename Visit>
inline void WalkCutSolidTriangles(const TerrainSolid& solid, std::int64_t first, std::int64_t end,
                                  Visit& visit) {
    const TerrainFace* const faces = solid.faces;
    const std::int32_t under = solid.pointCount;
    const std::int64_t top = solid.faceCount;
    const std::int64_t walls = top + 2 * std::int64_t{solid.boundaryCount};
    for (std::int64_t t = first; t < end; ++t) {
        if (t < top) {
            const TerrainFace face = faces[t];
            if (!solid.quads) {
                visit(Triangle(solid, face[0], face[2], face[1]));
            } else if (t % 2 == 0) {
                visit(Triangle(solid, face[0], faces[t + 1][2], face[1]));
            } else {
                const TerrainFace before = faces[t - 1];
                visit(Triangle(solid, before[0], before[2], face[2]));
            }
        } else if (t < walls) {
            // The outline's edges run as the mesh's downward faces walk them.
            const std::int64_t e = (t - top) / 2;
            const std::int32_t p = solid.outline[2 * e], q = solid.outline[2 * e + 1];
            if ((t - top) % 2 == 0) {
                visit(Triangle(solid, p, q, q + under));
            } else {
                visit(Triangle(solid, p, q + under, p + under));
            }
        } else {
            const TerrainFace face = faces[t - walls];
            visit(Triangle(solid, face[0] + under, face[1] + under, face[2] + under));
        }
    }
}

// The grid top's triangles first to topEnd - 1, points[i - origin] the
// position of point i.
template <typename Visit>
[[gnu::always_inline]] inline void WalkGridTop(const TerrainSolid& solid, std::int64_t first,
                                               std::int64_t topEnd, const TerrainPoint* points,
                                               std::int32_t origin, Visit& visit) {
    const std::int32_t dz = solid.divisionsZ, w = dz + 1;
    std::int64_t t = first;
    const std::int64_t firstCell = t / 2;
    std::int32_t ix = static_cast<std::int32_t>(firstCell / dz);
    std::int32_t iz = static_cast<std::int32_t>(firstCell % dz);
    while (t < topEnd) {
        const std::int32_t c0 = ix * w + iz, c1 = c0 + w, c2 = c0 + w + 1, c3 = c0 + 1;
        if (t % 2 == 0) {
            if (solid.quads) {
                visit(SolidTriangle{
                    {c0, c2, c1}, {points[c0 - origin], points[c2 - origin], points[c1 - origin]}});
            } else {
                visit(SolidTriangle{
                    {c0, c3, c1}, {points[c0 - origin], points[c3 - origin], points[c1 - origin]}});
            }
            ++t;
            if (t == topEnd) break;
        }
        if (solid.quads) {
            visit(SolidTriangle{{c0, c3, c2},
                                {points[c0 - origin], points[c3 - origin], points[c2 - origin]}});
        } else {
            visit(SolidTriangle{{c3, c2, c1},
                                {points[c3 - origin], points[c2 - origin], points[c1 - origin]}});
        }
        ++t;
        if (++iz == dz) {
            iz = 0;
            ++ix;
        }
    }
}

}  // namespace terrain_solid_detail

// Calls visit(const SolidTriangle&) for triangles first to end - 1 (of
// triangleCount), in the order of the whole walk: the top cell by cell in
// face order (a simplified top face by face), then the walls and the bottom
// along the boundary, three triangles a boundary position. Any split of the
// triangles into ranges gives the same triangles. A dense grid's columns
// are made in a buffer of the calling thread: a visit must not walk another
// dense solid. Inline: the writers spend their time in it.
template <typename Visit>
inline void WalkSolidTriangles(const TerrainSolid& solid, std::int64_t first, std::int64_t end,
                               Visit&& visit) {
    using terrain_solid_detail::Triangle;
    if (solid.cut) {
        terrain_solid_detail::WalkCutSolidTriangles(solid, first, end, visit);
        return;
    }
    const std::int32_t dx = solid.divisionsX, dz = solid.divisionsZ, w = dz + 1;
    const TerrainPoint* const points = solid.points;
    const std::int64_t top =
        solid.faces != nullptr ? std::int64_t{solid.faceCount} : 2 * std::int64_t{dx} * dz;
    const std::int64_t topEnd = end < top ? end : top;
    // The mesh's faces turn downward; the top's are theirs reversed.
    if (solid.faces != nullptr) {
        for (std::int64_t f = first; f < topEnd; ++f) {
            const TerrainFace face = solid.faces[f];
            visit(SolidTriangle{{face[0], face[2], face[1]},
                                {points[face[0]], points[face[2]], points[face[1]]}});
        }
    } else if (first < topEnd && solid.grid == nullptr) {
        terrain_solid_detail::WalkGridTop(solid, first, topEnd, points, 0, visit);
    } else if (first < topEnd) {
        // The columns of the range's cells and the next, made once a chunk
        // in a buffer each thread keeps.
        const std::int32_t firstColumn = static_cast<std::int32_t>(first / 2 / dz);
        const std::int32_t endColumn = static_cast<std::int32_t>((topEnd - 1) / 2 / dz) + 2;
        thread_local std::vector<TerrainPoint> columns;
        columns.resize(static_cast<std::size_t>(endColumn - firstColumn) * w);
        FillDenseColumns(*solid.grid, firstColumn, endColumn, columns.data());
        terrain_solid_detail::WalkGridTop(solid, first, topEnd, columns.data(), firstColumn * w,
                                          visit);
    }
    // The boundary runs clockwise seen from above; each wall takes its top
    // edge forward and its bottom edge backward, the bottom the other way.
    const std::int32_t n = solid.boundaryCount;
    const std::int32_t centre = solid.vertexCount - 1;
    for (std::int64_t t = first > top ? first : top; t < end; ++t) {
        const auto k = static_cast<std::int32_t>((t - top) / 3);
        const std::int32_t next = k + 1 == n ? 0 : k + 1;
        const std::int32_t low = solid.pointCount + k, lowNext = solid.pointCount + next;
        switch ((t - top) % 3) {
            case 0:
                visit(Triangle(solid, SolidBoundaryPoint(solid, k), SolidBoundaryPoint(solid, next),
                               lowNext));
                break;
            case 1: visit(Triangle(solid, SolidBoundaryPoint(solid, k), lowNext, low)); break;
            default: visit(Triangle(solid, centre, low, lowNext)); break;
        }
    }
}

// Every triangle, in order.
template <typename Visit>
inline void WalkSolidTriangles(const TerrainSolid& solid, Visit&& visit) {
    WalkSolidTriangles(solid, 0, solid.triangleCount, visit);
}
