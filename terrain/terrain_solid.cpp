/*
 * Fills in the record from which a solid's triangles are walked. A bottom height strictly below
 * the lowest point is found first, then the mesh's counts are checked against one another, and the
 * vertex and triangle totals follow from the boundary's length. A mesh is cut, simplified or a
 * plain grid, and each is checked differently; a dense grid takes a path of its own. The record
 * borrows points, faces, outline or grid by pointer, so these must outlive it. A refused
 * description leaves the record empty.
 */
#include "terrain/terrain_solid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

bool SolidBottom(const TerrainMesh& mesh, double base, float& bottom) {
    // The negated comparison refuses a base that is not a number as well as a negative one.
    if (mesh.points.empty() || mesh.pointCount <= 0 || !(base >= 0.0)) return false;
    float lowest = mesh.points[0].y;
    for (std::int32_t i = 1; i < mesh.pointCount; ++i) {
        lowest = std::min(lowest, mesh.points[i].y);
    }
    return SolidBottomBelow(lowest, base, bottom);
}

bool SolidBottomBelow(float lowest, double base, float& bottom) {
    if (!(base >= 0.0)) return false;
    // In float the difference may round back onto the lowest point, or pass
    // the range: the bottom is then the next float below, if there is one.
    const double wanted =
        std::max(double{lowest} - std::max(base, kMinimumSolidBase), -static_cast<double>(FLT_MAX));
    bottom = static_cast<float>(wanted);
    // Near 1e9 floats lie 64 apart, so 1e9 less 0.01 rounds back to 1e9 and the bottom becomes
    // 999999936. Under -FLT_MAX the next step is minus infinity, which the last test refuses.
    if (!(bottom < lowest)) {
        bottom = std::nextafter(lowest, -INFINITY);
    }
    return std::isfinite(bottom);
}

bool DescribeTerrainSolid(const TerrainMesh& mesh, bool quads, double base, TerrainSolid& solid) {
    float bottom = 0.0f;
    if (!SolidBottom(mesh, base, bottom)) {
        solid = TerrainSolid{};
        return false;
    }
    return DescribeTerrainSolidOver(mesh, quads, bottom, solid);
}

bool DescribeTerrainSolidOver(const TerrainMesh& mesh, bool quads, float bottom,
                              TerrainSolid& solid) {
    solid = TerrainSolid{};
    if (mesh.points.empty() || mesh.faces.empty() || mesh.faceCount <= 0 || mesh.pointCount <= 0 ||
        !std::isfinite(bottom)) {
        return false;
    }
    std::int32_t dx = 0, dz = 0;
    if (mesh.cut) {
        if (mesh.outline.empty() || mesh.outlineCount < 4 || mesh.faceCount % 2 != 0) return false;
    } else if (IsSimplified(mesh)) {
        if (mesh.outline.empty() || mesh.outlineCount < 4) return false;
    } else {
        // The first grid face is (0, divisionsZ + 1, 1): it gives the column length.
        const std::int32_t w = mesh.faces[0][1];
        // With 12 points and w = 3, dz is 2 and dx is 12 / 3 - 1 = 3, which calls for 2 * 3 * 2 =
        // 12 faces.
        if (w < 2 || mesh.pointCount % w != 0) {
            return false;
        }
        dz = w - 1;
        dx = mesh.pointCount / w - 1;
        if (dx < 1 || std::int64_t{mesh.faceCount} != 2 * std::int64_t{dx} * dz) {
            return false;
        }
    }
    for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
        // Written so that a height that is not a number fails too: std::min may have skipped it
        // when the bottom was sought.
        if (!(bottom < mesh.points[i].y)) return false;
    }
    const TerrainPoint first = mesh.points[0];
    const TerrainPoint last = mesh.points[mesh.pointCount - 1];
    solid.points = mesh.points.data();
    solid.divisionsX = dx;
    solid.divisionsZ = dz;
    solid.quads = quads && !IsSimplified(mesh);
    if (IsSimplified(mesh)) {
        solid.faces = mesh.faces.data();
        solid.faceCount = mesh.faceCount;
        solid.outline = mesh.outline.data();
    }
    solid.bottom = bottom;
    // The first and last points are opposite corners of the grid, and adding them as doubles keeps
    // large coordinates in range.
    solid.centreX = static_cast<float>((double{first.x} + last.x) / 2.0);
    solid.centreZ = static_cast<float>((double{first.z} + last.z) / 2.0);
    solid.pointCount = mesh.pointCount;
    if (mesh.cut) {
        // Each point has a twin below and there is no centre: a lone cell has 4 points, 2 faces
        // and 4 edges, so 8 vertices and 4 + 8 = 12 triangles.
        solid.quads = quads;
        solid.faces = mesh.faces.data();
        solid.faceCount = mesh.faceCount;
        solid.outline = mesh.outline.data();
        solid.cut = true;
        solid.boundaryCount = mesh.outlineCount;
        solid.vertexCount = 2 * mesh.pointCount;
        solid.triangleCount = 2 * mesh.faceCount + 2 * mesh.outlineCount;
        return true;
    }
    // Each boundary position adds two wall triangles and one from the bottom's centre: a 1 x 1
    // grid has 4 + 4 + 1 = 9 vertices and 2 + 12 = 14 triangles.
    solid.boundaryCount = IsSimplified(mesh) ? mesh.outlineCount : 2 * (dx + dz);
    solid.vertexCount = mesh.pointCount + solid.boundaryCount + 1;
    solid.triangleCount = mesh.faceCount + 3 * solid.boundaryCount;
    return true;
}

bool DescribeDenseSolid(const DenseGrid& grid, bool quads, double base, TerrainSolid& solid) {
    solid = TerrainSolid{};
    const std::int32_t dx = grid.divisionsX, dz = grid.divisionsZ;
    if (grid.map == nullptr || dx < 1 || dz < 1 || DenseGridPointCount(grid) > INT32_MAX ||
        2 * std::int64_t{dx} * dz > INT32_MAX) {
        return false;
    }
    // A point that is not a number is above no bottom.
    float lowest = 0.0f, highest = 0.0f, bottom = 0.0f;
    if (!DenseGridHeights(grid, lowest, highest) || !SolidBottomBelow(lowest, base, bottom)) {
        return false;
    }
    const TerrainPoint first = DenseGridPoint(grid, 0, 0);
    const TerrainPoint last = DenseGridPoint(grid, dx, dz);
    solid.grid = &grid;
    solid.divisionsX = dx;
    solid.divisionsZ = dz;
    solid.quads = quads;
    solid.bottom = bottom;
    solid.centreX = static_cast<float>((double{first.x} + last.x) / 2.0);
    solid.centreZ = static_cast<float>((double{first.z} + last.z) / 2.0);
    solid.pointCount = static_cast<std::int32_t>(DenseGridPointCount(grid));
    solid.boundaryCount = 2 * (dx + dz);
    solid.vertexCount = solid.pointCount + solid.boundaryCount + 1;
    solid.triangleCount = 2 * dx * dz + 3 * solid.boundaryCount;
    return true;
}
