#include "export/wavefront_export.h"

#include <cmath>

#include "export/export_naming.h"
#include "export/number_format.h"
#include "export/text_writer.h"
#include "terrain/terrain_document.h"

namespace {

constexpr std::size_t kLineRoom = 8 + 3 * kMaxFixedLength;
constexpr std::size_t kFaceLineRoom = 32 + 8 * kMaxIntegerLength;

// The normal as written: the unit vector of (Q - P) x (R - P), worked out
// through the same float and double steps as the lit view's normal but with
// the second edge reversed, so that the signs of zero components come out
// as the level example has them.
FaceNormal WrittenNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const float ux = p.x - q.x, uy = p.y - q.y, uz = p.z - q.z;
    const float vx = q.x - r.x, vy = q.y - r.y, vz = q.z - r.z;
    const auto mx = static_cast<float>(double{vy} * uz - double{uy} * vz);
    const auto my = static_cast<float>(double{ux} * vz - double{vx} * uz);
    const auto mz = static_cast<float>(double{vx} * uy - double{ux} * vy);
    const auto length =
        static_cast<float>(std::sqrt(double{mx} * mx + double{my} * my + double{mz} * mz));
    if (length == 0.0f) {
        // A face without area has no direction: write the downward normal of
        // level ground, "-0.000000 -1.000000 -0.000000", rather than nan.
        return {-0.0f, -1.0f, -0.0f};
    }
    const float nx = mx / length, ny = my / length, nz = mz / length;
    return {-nx, -ny, -nz};
}

char* CornerText(char* out, std::int32_t point, std::int32_t normal) {
    out = FormatInteger(out, point + 1);
    out = AppendText(out, "/1/");
    return FormatInteger(out, normal);
}

}  // namespace

int ExportWavefront(std::string& path) {
    const TerrainMesh& mesh = document.mesh;
    const std::int32_t pointCount = mesh.pointCount;
    const std::int32_t faceCount = mesh.faceCount;
    ApplyExportName(path, ".obj");
    TextWriter writer;
    if (OpenTextWriter(writer, path) == 0) {
        return 0;
    }
    char* out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "# Object \"object01\":\r\n# ComRec:\r\ng mesh01\r\n# No. points ");
    out = FormatInteger(out, pointCount);
    out = AppendText(out, ":\r\n");
    writer.cursor = out;
    for (std::int32_t i = 0; i < pointCount && writer.failed == 0; ++i) {
        const TerrainPoint& point = mesh.points[i];
        out = Reserve(writer, kLineRoom);
        out = AppendText(out, "v ");
        out = FormatFixed(out, point.x);
        *out++ = ' ';
        out = FormatFixed(out, point.y);
        *out++ = ' ';
        out = FormatFixed(out, point.z);
        out = AppendLineEnd(out);
        writer.cursor = out;
    }
    out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "\r\n# No. normals ");
    out = FormatInteger(out, faceCount);
    out = AppendText(out, ":\r\n");
    writer.cursor = out;
    // Faces in stored order are the pairs F, G in order: line f + 1 is face f's.
    for (std::int32_t f = 0; f < faceCount && writer.failed == 0; ++f) {
        const TerrainFace& face = mesh.faces[f];
        const FaceNormal n = WrittenNormal(mesh.points[face[0]], mesh.points[face[1]], mesh.points[face[2]]);
        out = Reserve(writer, kLineRoom);
        out = AppendText(out, "vn ");
        out = FormatFixed(out, n.x);
        *out++ = ' ';
        out = FormatFixed(out, n.y);
        *out++ = ' ';
        out = FormatFixed(out, n.z);
        out = AppendLineEnd(out);
        writer.cursor = out;
    }
    out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "\r\n# No. texture coordinates 4:\r\nvt 0 0\r\nvt 0 1\r\nvt 1 0\r\nvt 1 1\r\n"
                          "\r\n# No. faces ");
    out = FormatInteger(out, faceCount);
    out = AppendText(out, ":\r\n");
    writer.cursor = out;
    for (std::int32_t f = 0; f < faceCount && writer.failed == 0; f += 2) {
        const TerrainFace& first = mesh.faces[f];
        const TerrainFace& second = mesh.faces[f + 1];
        out = Reserve(writer, 2 * kFaceLineRoom);
        if (document.quadMode == 0) {
            out = AppendText(out, "f ");
            out = CornerText(out, first[0], f + 1);
            *out++ = ' ';
            out = CornerText(out, first[2], f + 1);
            *out++ = ' ';
            out = CornerText(out, first[1], f + 1);
            out = AppendText(out, "\r\nf ");
            out = CornerText(out, second[0], f + 2);
            *out++ = ' ';
            out = CornerText(out, second[2], f + 2);
            *out++ = ' ';
            out = CornerText(out, second[1], f + 2);
        } else {
            out = AppendText(out, "f ");
            out = CornerText(out, second[0], f + 2);
            *out++ = ' ';
            out = CornerText(out, second[2], f + 2);
            *out++ = ' ';
            out = CornerText(out, first[1], f + 1);
            *out++ = ' ';
            out = CornerText(out, first[0], f + 1);
        }
        out = AppendLineEnd(out);
        writer.cursor = out;
    }
    out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "\r\n\r\n");
    writer.cursor = out;
    return FinishTextWriter(writer);
}
