/*
 * Turns a terrain mesh or a flat grid into the cheapest form OpenGL client arrays can draw for a
 * given look, and draws it whole or in ranges. The build functions choose the form once and record
 * it in flags; ArrayParts and DrawArrayRange read those flags back, so a new form has to be added
 * to all of them. Forms that index the mesh's points, and streamed ones, still read the mesh at
 * draw time, so it must be unchanged since the build. Streamed forms refill one small buffer per
 * slice instead of keeping everything.
 */
#include "view/scene_arrays.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <new>

#include "terrain/face_walk.h"

namespace {

// Counted in floats, not bytes: 3 unlit, 6 lit, 8 lit and textured. The build functions set
// texture only together with normals, which is why DrawCorners can take the picture's coordinates
// at offset 6.
int Stride(const SceneArrays& arrays) {
    return 3 + (arrays.normals ? 3 : 0) + (arrays.texture ? 2 : 0);
}

// Moves the caller's cursor on by three floats, so successive calls lay their values end to end.
// The caller must have sized the buffer.
void Put(float*& out, float a, float b, float c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out += 3;
}

// Edge i of a grid of `divisions` cells from -50 to +50. Computed from the
// index rather than accumulated, and the last edge set exactly, so that the
// last cell ends on the base square's edge whatever the rounding of `cell`.
float GridEdge(std::int32_t i, std::int32_t divisions, float cell) {
    // Four divisions with a cell of 25 give the edges -50, -25, 0, 25 and 50.
    return i == divisions ? 50.0f : -50.0f + static_cast<float>(i) * cell;
}

// The lit corners of polygons first to first + count, laid as in the arrays.
void FillCorners(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* faceNormals,
                 std::int32_t first, std::int32_t count, float* out) {
    const std::int32_t facesPer = arrays.quads ? 2 : 1;
    const TerrainFace* faces = mesh.faces.data() + static_cast<std::size_t>(first) * facesPer;
    // Faces and normals are moved on by the same number of faces, so a face number counted from
    // the slice's start picks the matching normal. With quads, polygon 10 starts at face 20.
    const FaceNormal* normals = faceNormals + static_cast<std::size_t>(first) * facesPer;
    // Points go down the columns: index ix (divisionsZ + 1) + iz.
    const std::int32_t column = arrays.divisionsZ + 1;
    // A grid without divisions gets a scale of 0 rather than a division by zero.
    const float uScale =
        arrays.divisionsX > 0 ? 1.0f / static_cast<float>(arrays.divisionsX) : 0.0f;
    const float vScale =
        arrays.divisionsZ > 0 ? 1.0f / static_cast<float>(arrays.divisionsZ) : 0.0f;
    const bool texture = arrays.texture;
    WalkPolygons(faces, count * facesPer, arrays.quads, [&](const MeshPolygon& polygon) {
        for (int i = 0; i < polygon.count; ++i) {
            const std::int32_t index = polygon.corner[i];
            const TerrainPoint& p = mesh.points[index];
            const FaceNormal& n = normals[polygon.FaceOfCorner(i)];
            Put(out, p.x, p.y, p.z);
            Put(out, n.x, n.y, n.z);
            if (texture) {
                // A simplified mesh's points are a few of the grid's.
                const std::int32_t grid = mesh.gridIndex ? mesh.gridIndex[index] : index;
                // The quotient is the point's column and the remainder its place down it. With 4 x
                // 4 divisions a column holds 5 points, so grid point 13 is in column 2 at place 3,
                // giving u = 0.5 and v = 0.75.
                out[0] = static_cast<float>(grid / column) * uScale;
                out[1] = static_cast<float>(grid % column) * vScale;
                out += 2;
            }
        }
    });
}

// This is also the number of sides of a polygon, and the side-drawing code uses it as such.
int CornersPer(const SceneArrays& arrays) { return arrays.quads ? 4 : 3; }

// Element indices from the first of polygon `first`, perPolygon a polygon.
const void* IndicesFrom(const void* indices, std::int32_t first, int perPolygon) {
    // The offset is in bytes, hence the char pointer: polygon 5 of triangles starts 5 x 3 x 4 = 60
    // bytes in. The mesh's faces are read through this as well, so a face must stay three packed
    // 32-bit indices.
    return static_cast<const char*>(indices) +
           static_cast<std::size_t>(first) * perPolygon * sizeof(std::uint32_t);
}

// Draws count corners, not polygons, from interleaved floats starting at base. The vertex array
// must already be enabled, which DrawArrayRange does. OpenGL reads client memory during the draw
// call, so the caller may overwrite the buffer afterwards.
void DrawCorners(const SceneArrays& arrays, GLenum mode, const float* base, std::int32_t count) {
    const GLsizei stride = Stride(arrays) * static_cast<GLsizei>(sizeof(float));
    glVertexPointer(3, GL_FLOAT, stride, base);
    if (arrays.normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, base + 3);
    }
    if (arrays.texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + 6);
    }
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Polygons begin to end of a streamed terrain's corners, a slice at a time.
void DrawStreamed(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals,
                  GLenum mode, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kSlice = 1 << 15;  // polygons
    const int perPolygon = CornersPer(arrays);
    // Sized for the largest slice and reused for the rest. 100000 polygons take three slices of
    // 32768 and a last one of 1696.
    std::vector<float> slice(static_cast<std::size_t>(std::min(kSlice, end - begin)) * perPolygon *
                             Stride(arrays));
    for (std::int32_t first = begin; first < end; first += kSlice) {
        const std::int32_t count = std::min(kSlice, end - first);
        FillCorners(arrays, mesh, normals, first, count, slice.data());
        DrawCorners(arrays, mode, slice.data(), count * perPolygon);
    }
}

// A directed edge of a face whose twin runs the other way in the next face,
// unless it lies along the outline: both its ends on one side of the box.
struct Outline {
    // The limits are copies of point coordinates, not computed values, so Along can compare floats
    // for exact equality.
    float lowX, highX, lowZ, highZ;
    bool Along(const TerrainPoint& a, const TerrainPoint& b) const {
        return (a.x == b.x && (a.x == lowX || a.x == highX)) ||
               (a.z == b.z && (a.z == lowZ || a.z == highZ));
    }
};

Outline OutlineOf(const TerrainMesh& mesh) {
    // An empty mesh keeps this zero box. Otherwise the box starts from the first point, so that it
    // does not stretch to the origin when the mesh lies away from it.
    Outline box{0.0f, 0.0f, 0.0f, 0.0f};
    if (mesh.pointCount > 0)
        box = {mesh.points[0].x, mesh.points[0].x, mesh.points[0].z, mesh.points[0].z};
    for (std::int32_t i = 1; i < mesh.pointCount; ++i) {
        const TerrainPoint& p = mesh.points[i];
        box.lowX = std::min(box.lowX, p.x);
        box.highX = std::max(box.highX, p.x);
        box.lowZ = std::min(box.lowZ, p.z);
        box.highZ = std::max(box.highZ, p.z);
    }
    return box;
}

// Each edge of the mesh's polygons once, as pairs, into edges: a face's edge
// from the lower index to the higher, or along the outline. False, edges
// emptied, when they would pass maxBytes, or when their count is not what a
// disk's triangulation has (points - edges + polygons = 1), so that some
// edge would be missed or doubled.
bool EachEdgeOnce(const TerrainMesh& mesh, bool quads, std::size_t maxBytes,
                  std::vector<std::uint32_t>& edges) {
    const std::int64_t polygons = quads ? mesh.faceCount / 2 : mesh.faceCount;
    // One cell of two triangles has 4 points and 2 polygons, so 4 + 2 - 1 = 5 edges: four sides
    // and the diagonal. Taken as a quad it has 4 + 1 - 1 = 4.
    const std::int64_t expected = std::int64_t{mesh.pointCount} + polygons - 1;
    if (polygons <= 0 || expected <= 0 ||
        static_cast<std::uint64_t>(expected) * 2 * sizeof(std::uint32_t) > maxBytes)
        return false;
    // This is the one allocation for the edges, since the pushes below stay within it. When it
    // fails, the caller falls back to another way of drawing the lines.
    try {
        edges.reserve(static_cast<std::size_t>(expected) * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const Outline outline = OutlineOf(mesh);
    std::int64_t kept = 0;
    WalkPolygons(mesh.faces.data(), mesh.faceCount, quads, [&](const MeshPolygon& polygon) {
        for (int i = 0; i < polygon.count; ++i) {
            const std::int32_t a = polygon.corner[i];
            const std::int32_t b = polygon.corner[(i + 1) % polygon.count];
            // Two neighbours turned the same way run their shared edge in opposite directions, so
            // the index test keeps one of the two. An outline edge has no twin and may run from
            // the higher index to the lower, so it is kept whichever way it goes.
            if (a < b || outline.Along(mesh.points[a], mesh.points[b])) {
                // Counted past the reserve rather than grown into.
                if (++kept <= expected) {
                    edges.push_back(static_cast<std::uint32_t>(a));
                    edges.push_back(static_cast<std::uint32_t>(b));
                }
            }
        }
    });
    if (kept != expected) {
        // The swap gives back the memory as well as the contents, which clear would not do. The
        // caller goes on to use the same vector for the sides.
        std::vector<std::uint32_t>().swap(edges);
        return false;
    }
    return true;
}

// The sides of polygons first to first + count, each from a corner to the
// next in the polygon's turn, as line mode draws them: two points a side.
void FillSides(const TerrainMesh& mesh, bool quads, std::int32_t first, std::int32_t count,
               std::uint32_t* out) {
    const std::int32_t facesPer = quads ? 2 : 1;
    const TerrainFace* faces = mesh.faces.data() + static_cast<std::size_t>(first) * facesPer;
    WalkPolygons(faces, count * facesPer, quads, [&](const MeshPolygon& polygon) {
        // A triangle 5, 6, 9 gives the pairs 5 6, 6 9 and 9 5; the modulo closes the loop. A side
        // shared by two polygons is written for both.
        for (int i = 0; i < polygon.count; ++i) {
            *out++ = static_cast<std::uint32_t>(polygon.corner[i]);
            *out++ = static_cast<std::uint32_t>(polygon.corner[(i + 1) % polygon.count]);
        }
    });
}

// Polygons begin to end of a streamed unlit terrain's sides, a slice at a
// time.
void DrawStreamedSides(const SceneArrays& arrays, const TerrainMesh& mesh, std::int32_t begin,
                       std::int32_t end) {
    constexpr std::int32_t kSlice = 1 << 15;  // polygons
    const int sides = CornersPer(arrays);
    // Two indices a side: 6 for a triangle, 8 for a quad.
    std::vector<std::uint32_t> slice(static_cast<std::size_t>(std::min(kSlice, end - begin)) * 2 *
                                     sides);
    // The points stay where they are in the mesh, so the pointer is set once and the slices differ
    // in their indices alone.
    glVertexPointer(3, GL_FLOAT, sizeof(TerrainPoint), mesh.points.data());
    for (std::int32_t first = begin; first < end; first += kSlice) {
        const std::int32_t count = std::min(kSlice, end - first);
        FillSides(mesh, arrays.quads, first, count, slice.data());
        glDrawElements(GL_LINES, count * 2 * sides, GL_UNSIGNED_INT, slice.data());
    }
}

// Needs the faces in pairs, two to a cell, as the size and the fixed four corners assume. The
// corners follow the order of WalkPolygons, so polygon n starts at index 4n, where IndicesFrom
// looks for it.
std::vector<std::uint32_t> QuadCorners(const TerrainMesh& mesh) {
    std::vector<std::uint32_t> corners(static_cast<std::size_t>(mesh.faceCount / 2) * 4);
    std::uint32_t* out = corners.data();
    WalkPolygons(mesh.faces.data(), mesh.faceCount, true, [&](const MeshPolygon& polygon) {
        for (int i = 0; i < 4; ++i)
            *out++ = static_cast<std::uint32_t>(polygon.corner[i]);
    });
    return corners;
}

// A smooth terrain's arrays: the mesh's points and their normals as they
// are, the picture's coordinates per point.
SceneArrays SmoothArrays(SceneArrays arrays, const TerrainMesh& mesh, const FaceNormal* normals,
                         std::int32_t divisionsX, std::int32_t divisionsZ) {
    arrays.pointNormals = true;
    // Triangles need no list of their own: DrawSmooth goes through the mesh's faces.
    if (arrays.quads) arrays.indices = QuadCorners(mesh);
    if (arrays.texture) {
        const std::int32_t column = divisionsZ + 1;
        const float uScale = divisionsX > 0 ? 1.0f / static_cast<float>(divisionsX) : 0.0f;
        const float vScale = divisionsZ > 0 ? 1.0f / static_cast<float>(divisionsZ) : 0.0f;
        arrays.texcoords.resize(static_cast<std::size_t>(mesh.pointCount) * 2);
        for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
            const std::int32_t grid = mesh.gridIndex ? mesh.gridIndex[i] : i;
            arrays.texcoords[2 * static_cast<std::size_t>(i)] =
                static_cast<float>(grid / column) * uScale;
            arrays.texcoords[2 * static_cast<std::size_t>(i) + 1] =
                static_cast<float>(grid % column) * vScale;
        }
    }
    // The last corner drawn decides the normal left behind. Normals are per point here, so that
    // corner's point index picks it. The guard keeps an empty mesh from reading before the start
    // of the lists.
    if (arrays.cornerCount > 0) {
        const std::uint32_t last =
            arrays.quads ? arrays.indices.back()
                         : static_cast<std::uint32_t>(mesh.faces[mesh.faceCount - 1][2]);
        arrays.leavesNormal = true;
        arrays.lastNormal = normals[last];
    }
    return arrays;
}

void DrawSmooth(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals,
                GLenum mode, std::int32_t first, std::int32_t count) {
    // Points, normals and coordinates are all looked up by the same index, so normals must hold
    // one entry per mesh point, in the mesh's order.
    glVertexPointer(3, GL_FLOAT, sizeof(TerrainPoint), mesh.points.data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(FaceNormal), normals);
    if (arrays.texture) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, arrays.texcoords.data());
    }
    const void* indices = arrays.quads ? static_cast<const void*>(arrays.indices.data())
                                       : static_cast<const void*>(mesh.faces.data());
    const int perPolygon = CornersPer(arrays);
    glDrawElements(mode, count * perPolygon, GL_UNSIGNED_INT,
                   IndicesFrom(indices, first, perPolygon));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

// Tries the forms in order and returns at the first that applies. Unlit: single edges, then sides
// (kept or streamed), then line mode. Lit: smooth, then flat corners, kept or streamed.
// maxKeptBytes bounds the edges, sides and flat corners, but not the smooth arrays or the quad
// corners of line mode.
SceneArrays BuildTerrainArrays(const TerrainMesh& mesh, const FaceNormal* normals,
                               std::int32_t divisionsX, std::int32_t divisionsZ,
                               const ArrayLook& look, std::size_t maxKeptBytes) {
    SceneArrays arrays;
    // A simplified mesh has no cells to make quads of.
    const bool quads = look.quads && !IsSimplified(mesh);
    arrays.quads = quads;
    // A shaded look without normals falls back to the unlit forms, and texture goes with it.
    arrays.normals = look.shaded && normals;
    arrays.texture = arrays.normals && look.textured;
    const std::int32_t polygons = quads ? mesh.faceCount / 2 : mesh.faceCount;
    // Set before the forms part ways, because ArrayParts takes a count of zero to mean nothing to
    // draw, whatever the form.
    arrays.cornerCount = polygons * (quads ? 4 : 3);
    if (!arrays.normals) {
        using Wires = ArrayLook::Wires;
        if (look.wires == Wires::EachEdgeOnce &&
            EachEdgeOnce(mesh, quads, maxKeptBytes, arrays.indices)) {
            arrays.lines = true;
            arrays.lineEnds = static_cast<std::int32_t>(arrays.indices.size());
            return arrays;
        }
        const std::int64_t sideEnds = std::int64_t{arrays.cornerCount} * 2;
        // lineEnds is 32 bits wide, so a mesh with more side ends than that goes on to line mode.
        // Two triangles have 6 corners and so 12 side ends, or 48 bytes of indices.
        if (look.wires != Wires::LineMode && sideEnds <= INT32_MAX) {
            arrays.lines = true;
            arrays.lineEnds = static_cast<std::int32_t>(sideEnds);
            // A streamed terrain still records lineEnds, since ArrayParts works out its polygons
            // from it, but leaves indices empty.
            if (static_cast<std::uint64_t>(sideEnds) * sizeof(std::uint32_t) > maxKeptBytes) {
                arrays.streamed = true;
            } else {
                arrays.indices.resize(static_cast<std::size_t>(sideEnds));
                FillSides(mesh, quads, 0, polygons, arrays.indices.data());
            }
            return arrays;
        }
        if (!quads) {
            arrays.meshFaces = true;
            return arrays;
        }
        arrays.indices = QuadCorners(mesh);
        return arrays;
    }
    if (look.smooth) return SmoothArrays(std::move(arrays), mesh, normals, divisionsX, divisionsZ);
    // These must be stored before FillCorners runs, as it reads them from arrays, both here and
    // when a streamed terrain is drawn.
    arrays.divisionsX = divisionsX;
    arrays.divisionsZ = divisionsZ;
    // 1024 x 1024 cells as textured triangles make 6291456 corners of 32 bytes, 192 MiB, which is
    // within the default limit of 256 MiB.
    if (static_cast<std::size_t>(arrays.cornerCount) * Stride(arrays) * sizeof(float) >
        maxKeptBytes) {
        arrays.streamed = true;
    } else {
        arrays.corners.resize(static_cast<std::size_t>(arrays.cornerCount) * Stride(arrays));
        FillCorners(arrays, mesh, normals, 0, polygons, arrays.corners.data());
    }
    if (polygons > 0) {
        arrays.leavesNormal = true;
        // Normals are per face here, and a quad covers two faces: with 3 quads the last normal is
        // number 5.
        arrays.lastNormal = normals[quads ? 2 * polygons - 1 : polygons - 1];
    }
    return arrays;
}

SceneArrays BuildGridArrays(std::int32_t divisionsX, std::int32_t divisionsZ,
                            const ArrayLook& look) {
    SceneArrays arrays;
    arrays.quads = look.quads;
    arrays.normals = look.shaded;
    // The arrays returned here have no corners and leave no normal, so drawing them changes
    // nothing.
    if (divisionsX <= 0 || divisionsZ <= 0) return arrays;
    const int perCell = look.quads ? 4 : 6;
    arrays.cornerCount = divisionsX * divisionsZ * perCell;
    arrays.corners.resize(static_cast<std::size_t>(arrays.cornerCount) * Stride(arrays));
    float* out = arrays.corners.data();
    // Writes through out by reference, so the order of the calls below is the order of the corners
    // in the array.
    auto corner = [&](float x, float z) {
        Put(out, x, 0.0f, z);
        if (arrays.normals) Put(out, 0.0f, 1.0f, 0.0f);
    };
    const float cellX = 100.0f / static_cast<float>(divisionsX);
    const float cellZ = 100.0f / static_cast<float>(divisionsZ);
    for (std::int32_t i = 0; i < divisionsX; ++i) {
        // Neighbouring cells work out their common edge from the same index, so they get the same
        // float and no gap opens between them.
        const float x0 = GridEdge(i, divisionsX, cellX);
        const float x1 = GridEdge(i + 1, divisionsX, cellX);
        for (std::int32_t j = 0; j < divisionsZ; ++j) {
            const float z0 = GridEdge(j, divisionsZ, cellZ);
            const float z1 = GridEdge(j + 1, divisionsZ, cellZ);
            if (look.quads) {
                corner(x0, z0);
                corner(x1, z0);
                corner(x1, z1);
                corner(x0, z1);
            } else {
                // Both triangles have the diagonal from (x0, z1) to (x1, z0) and turn the same
                // way.
                corner(x0, z1);
                corner(x1, z0);
                corner(x0, z0);
                corner(x1, z0);
                corner(x0, z1);
                corner(x1, z1);
            }
        }
    }
    // The grid's triangles always gave the up normal; its quads only lit.
    arrays.leavesNormal = !look.quads || look.shaded;
    arrays.lastNormal = {0.0f, 1.0f, 0.0f};
    return arrays;
}

void DrawArrays(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals) {
    DrawArrayRange(arrays, mesh, normals, 0, ArrayParts(arrays));
}

std::int32_t ArrayParts(const SceneArrays& arrays) {
    if (arrays.cornerCount <= 0) return 0;
    // A part is a single line when the lines are kept, but a whole polygon when they are streamed.
    // Two triangles with 12 line ends make 6 parts kept and 2 streamed.
    if (arrays.lines) return arrays.lineEnds / (arrays.streamed ? 2 * CornersPer(arrays) : 2);
    return arrays.cornerCount / CornersPer(arrays);
}

void DrawArrayRange(const SceneArrays& arrays, const TerrainMesh& mesh, const FaceNormal* normals,
                    std::int32_t first, std::int32_t count) {
    const GLenum mode = arrays.quads ? GL_QUADS : GL_TRIANGLES;
    const std::int32_t parts = ArrayParts(arrays);
    // first is clamped before count, so that parts - first cannot be negative. With 10 parts, a
    // request for 5 from part 8 draws 2.
    first = std::clamp(first, 0, parts);
    count = std::clamp(count, 0, parts - first);
    const int perPolygon = CornersPer(arrays);
    if (count > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        // The order of these tests matters. Smooth quads also fill indices and would lose their
        // normals in the plain index branch, and streamed sides have no indices for the kept-lines
        // branch to read.
        if (arrays.pointNormals) {
            DrawSmooth(arrays, mesh, normals, mode, first, count);
        } else if (arrays.lines && arrays.streamed) {
            DrawStreamedSides(arrays, mesh, first, first + count);
        } else if (arrays.lines) {
            glVertexPointer(3, GL_FLOAT, sizeof(TerrainPoint), mesh.points.data());
            glDrawElements(GL_LINES, count * 2, GL_UNSIGNED_INT,
                           IndicesFrom(arrays.indices.data(), first, 2));
        } else if (arrays.meshFaces || !arrays.indices.empty()) {
            glVertexPointer(3, GL_FLOAT, sizeof(TerrainPoint), mesh.points.data());
            const void* indices = arrays.meshFaces ? static_cast<const void*>(mesh.faces.data())
                                                   : arrays.indices.data();
            glDrawElements(mode, count * perPolygon, GL_UNSIGNED_INT,
                           IndicesFrom(indices, first, perPolygon));
        } else if (arrays.streamed) {
            DrawStreamed(arrays, mesh, normals, mode, first, first + count);
        } else {
            DrawCorners(arrays, mode,
                        arrays.corners.data() +
                            static_cast<std::size_t>(first) * perPolygon * Stride(arrays),
                        count * perPolygon);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    // OpenGL leaves the current normal undefined after drawing from a normal array, so it is set
    // by hand. This stands outside the count test, so an empty range at the very end sets it too.
    if (arrays.leavesNormal && first + count == parts) {
        glNormal3f(arrays.lastNormal.x, arrays.lastNormal.y, arrays.lastNormal.z);
    }
}
