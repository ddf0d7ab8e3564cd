#include "export/wavefront_export.h"

#include <algorithm>
#include <cmath>

#include "export/export_naming.h"
#include "export/number_format.h"
#include "export/text_writer.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_document.h"

namespace {

constexpr std::size_t kLineRoom = 8 + 3 * kMaxFixedLength;
constexpr std::size_t kFaceLineRoom = 32 + 8 * (kMaxIntegerLength + 16);

// The normal as written: the unit vector of (Q - P) x (R - P), worked out
// through the same float and double steps as the lit view's normal but with
// the second edge reversed, so that the signs of zero components come out
// as the level example has them.
FaceNormal WrittenNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{p.x - q.x, p.y - q.y, p.z - q.z};
    const FaceNormal v{q.x - r.x, q.y - r.y, q.z - r.z};
    // A face without area has no direction: write the downward normal of
    // level ground, "-0.000000 -1.000000 -0.000000", rather than nan.
    return NegatedUnitCross(u, v, {-0.0f, -1.0f, -0.0f});
}

// A normal's number, written once and copied into each corner that names it.
struct NormalNumber {
    char text[16];
    std::size_t length;
};

NormalNumber NumberText(std::int32_t number) {
    NormalNumber n;
    n.length = static_cast<std::size_t>(FormatInteger(n.text, number) - n.text);
    return n;
}

char* CornerText(char* out, std::int32_t point, const NormalNumber& normal) {
    out = FormatInteger(out, point + 1);
    std::memcpy(out, "/1/", 4);  // one store; its last byte is overwritten
    out += 3;
    // The room is reserved. Eight bytes are read as they were written, in one
    // piece, which the processor forwards at once.
    if (normal.length <= 8) [[likely]] {
        std::memcpy(out, normal.text, 8);
    } else {
        std::memcpy(out, normal.text, sizeof normal.text);
    }
    return out + normal.length;
}

char* PointLines(TextWriter& writer, const TerrainPoint* points, std::int32_t count) {
    for (std::int32_t i = 0; i < count && writer.failed == 0; ++i) {
        const TerrainPoint point = points[i];
        char* out = Reserve(writer, kLineRoom);
        out = AppendText(out, "v ");
        out = FormatFixedTriple(out, point.x, point.y, point.z);
        writer.cursor = AppendLineEnd(out);
    }
    return Reserve(writer, kMaxReserve);
}

char* NormalLines(TextWriter& writer, const TerrainPoint* points, const TerrainFace* faces, std::int32_t count) {
    // Worked out a batch at a time, apart from their text: the square root
    // and divisions of one normal then overlap those of the next.
    constexpr std::int32_t kBatch = 512;
    FaceNormal batch[kBatch];
    // Faces in stored order are the pairs F, G in order: line f + 1 is face f's.
    for (std::int32_t first = 0; first < count && writer.failed == 0; first += kBatch) {
        const std::int32_t n = std::min(kBatch, count - first);
        for (std::int32_t i = 0; i < n; ++i) {
            const TerrainFace face = faces[first + i];
            batch[i] = WrittenNormal(points[face[0]], points[face[1]], points[face[2]]);
        }
        for (std::int32_t i = 0; i < n; ++i) {
            char* out = Reserve(writer, kLineRoom);
            out = AppendText(out, "vn ");
            out = FormatFixedTriple(out, batch[i].x, batch[i].y, batch[i].z);
            writer.cursor = AppendLineEnd(out);
        }
    }
    return Reserve(writer, kMaxReserve);
}

char* FaceLines(TextWriter& writer, const TerrainFace* faces, std::int32_t count, bool quads) {
    for (std::int32_t f = 0; f < count && writer.failed == 0; f += 2) {
        const TerrainFace first = faces[f];
        const TerrainFace second = faces[f + 1];
        const NormalNumber ofFirst = NumberText(f + 1), ofSecond = NumberText(f + 2);
        char* out = Reserve(writer, kFaceLineRoom);
        out = AppendText(out, "f ");
        if (!quads) {
            out = CornerText(out, first[0], ofFirst);
            *out++ = ' ';
            out = CornerText(out, first[2], ofFirst);
            *out++ = ' ';
            out = CornerText(out, first[1], ofFirst);
            out = AppendText(out, "\r\nf ");
            out = CornerText(out, second[0], ofSecond);
            *out++ = ' ';
            out = CornerText(out, second[2], ofSecond);
            *out++ = ' ';
            out = CornerText(out, second[1], ofSecond);
        } else {
            out = CornerText(out, second[0], ofSecond);
            *out++ = ' ';
            out = CornerText(out, second[2], ofSecond);
            *out++ = ' ';
            out = CornerText(out, first[1], ofFirst);
            *out++ = ' ';
            out = CornerText(out, first[0], ofFirst);
        }
        writer.cursor = AppendLineEnd(out);
    }
    return Reserve(writer, kMaxReserve);
}

}  // namespace

int ExportWavefront(std::string& path) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const TerrainPoint* const points = document.mesh.points;
    const TerrainFace* const faces = document.mesh.faces;
    const std::int32_t pointCount = document.mesh.pointCount;
    const std::int32_t faceCount = document.mesh.faceCount;
    const bool quads = document.quadMode != 0;
    ApplyExportName(path, ".obj");
    TextWriter writer;
    if (OpenTextWriter(writer, path) == 0) {
        return 0;
    }
    char* out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "# Object \"object01\":\r\n# ComRec:\r\ng mesh01\r\n# No. points ");
    out = FormatInteger(out, pointCount);
    writer.cursor = AppendText(out, ":\r\n");
    out = PointLines(writer, points, pointCount);
    out = AppendText(out, "\r\n# No. normals ");
    out = FormatInteger(out, faceCount);
    writer.cursor = AppendText(out, ":\r\n");
    out = NormalLines(writer, points, faces, faceCount);
    out = AppendText(out, "\r\n# No. texture coordinates 4:\r\nvt 0 0\r\nvt 0 1\r\nvt 1 0\r\nvt 1 1\r\n"
                          "\r\n# No. faces ");
    out = FormatInteger(out, faceCount);
    writer.cursor = AppendText(out, ":\r\n");
    out = FaceLines(writer, faces, faceCount, quads);
    writer.cursor = AppendText(out, "\r\n\r\n");
    return FinishTextWriter(writer);
}
