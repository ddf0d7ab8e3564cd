#include "export/wavefront_export.h"

#include <algorithm>
#include <cmath>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "export/z_up.h"
#include "terrain/face_normals.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_document.h"

namespace {

// The normal as written: the unit vector of (Q - R) x (P - Q), the opposite
// of the face's right-hand normal in its stored order, so that it agrees with
// the corners as the face lines turn them and readers light the side they see.
FaceNormal WrittenNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{p.x - q.x, p.y - q.y, p.z - q.z};
    const FaceNormal v{q.x - r.x, q.y - r.y, q.z - r.z};
    // A face without area has no direction: write the up vector of level
    // ground rather than nan.
    return UnitCross(u, v, {0.0f, 1.0f, 0.0f});
}

// "p/1/n" for the corners named, one space apart, each with the number of
// the normal of its face.
template <int First, int... Rest, std::size_t Room>
auto Corners(LineText<Room> line, const MeshPolygon& polygon, const ShortText* normals) {
    auto written = line.Integer(polygon.corner[First] + 1)
                       .Text("/1/")
                       .Short(normals[polygon.FaceOfCorner(First) - polygon.face]);
    if constexpr (sizeof...(Rest) == 0) {
        return written;
    } else {
        return Corners<Rest...>(written.Char(' '), polygon, normals);
    }
}

template <bool ZUpAxis>
void PointLines(TextChunk& text, const TerrainPoint* points, std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
        TerrainPoint point = points[i];
        if constexpr (ZUpAxis) point = ZUp(point);
        text.Line(
            [&](auto line) { return line.Text("v ").Triple(point.x, point.y, point.z).End(); });
    }
}

template <bool ZUpAxis>
void NormalLines(TextChunk& text, const TerrainPoint* points, const TerrainFace* faces,
                 std::int64_t begin, std::int64_t end) {
    // Worked out a batch at a time, apart from their text: the square root
    // and divisions of one normal then overlap those of the next.
    constexpr std::int64_t kBatch = 512;
    FaceNormal batch[kBatch];
    // Line f + 1 is face f's.
    for (std::int64_t first = begin; first < end; first += kBatch) {
        const std::int64_t n = std::min(kBatch, end - first);
        for (std::int64_t i = 0; i < n; ++i) {
            const TerrainFace face = faces[first + i];
            batch[i] = WrittenNormal(points[face[0]], points[face[1]], points[face[2]]);
        }
        for (std::int64_t i = 0; i < n; ++i) {
            FaceNormal normal = batch[i];
            if constexpr (ZUpAxis) normal = ZUp(normal);
            text.Line([&](auto line) {
                return line.Text("vn ").Triple(normal.x, normal.y, normal.z).End();
            });
        }
    }
}

// The walk's corners reversed, as the file turns its faces: a triangle from
// its first corner, a quad from its last. begin is even: a quad's two faces
// are in one range.
void FaceLines(TextChunk& text, const TerrainFace* faces, std::int64_t begin, std::int64_t end,
               bool quads) {
    const auto first = static_cast<std::int32_t>(begin);
    // Inlined into each of the walk's loops, where the corner count is known.
    const auto faceLine =
        [&text, first ](const MeshPolygon& polygon) __attribute__((always_inline)) {
        ShortText normals[2];
        normals[0] = IntegerText(first + polygon.face + 1);
        if (polygon.count == 3) {
            text.Line([&](auto line) {
                return Corners<0, 2, 1>(line.Text("f "), polygon, normals).End();
            });
        } else {
            normals[1] = IntegerText(first + polygon.face + 2);
            text.Line([&](auto line) {
                return Corners<3, 2, 1, 0>(line.Text("f "), polygon, normals).End();
            });
        }
    };
    WalkPolygons(faces + begin, static_cast<std::int32_t>(end - begin), quads, faceLine);
}

template <bool ZUpAxis>
WriteResult WriteWavefront(const TerrainMesh& mesh, bool quads, std::string& path,
                           WorkProgress* progress) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const TerrainPoint* const points = mesh.points.data();
    const TerrainFace* const faces = mesh.faces.data();
    const std::int32_t pointCount = mesh.pointCount;
    const std::int32_t faceCount = mesh.faceCount;
    ApplyExportName(path, FormatInfo(ExportFormat::Wavefront).extension);
    TextWriter writer;
    if (WriteResult opened =
            writer.Open(path, progress, std::int64_t{pointCount} + 2 * std::int64_t{faceCount});
        !opened.Ok()) {
        return opened;
    }
    writer.Text("# Object \"object01\":\r\n# ComRec:\r\ng mesh01\r\n");
    writer.Line(
        [&](auto line) { return line.Text("# No. points ").Integer(pointCount).Text(":\r\n"); });
    writer.Run(pointCount, kChunkItems, [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
        PointLines<ZUpAxis>(text, points, begin, end);
    });
    writer.Line([&](auto line) {
        return line.Text("\r\n# No. normals ").Integer(faceCount).Text(":\r\n");
    });
    writer.Run(faceCount, kChunkItems, [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
        NormalLines<ZUpAxis>(text, points, faces, begin, end);
    });
    writer.Text("\r\n# No. texture coordinates 4:\r\nvt 0 0\r\nvt 0 1\r\nvt 1 0\r\nvt 1 1\r\n");
    writer.Line(
        [&](auto line) { return line.Text("\r\n# No. faces ").Integer(faceCount).Text(":\r\n"); });
    writer.Run(faceCount, kChunkItems, [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
        FaceLines(text, faces, begin, end, quads);
    });
    writer.Text("\r\n\r\n");
    return writer.Finish();
}

}  // namespace

WriteResult ExportWavefront(const TerrainMesh& mesh, bool quads, std::string& path,
                            WorkProgress* progress) {
    return WriteWavefront<false>(mesh, quads, path, progress);
}

WriteResult ExportWavefrontZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                               WorkProgress* progress) {
    return WriteWavefront<true>(mesh, quads, path, progress);
}
