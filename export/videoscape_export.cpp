#include "export/videoscape_export.h"

#include "export/export_naming.h"
#include "export/number_format.h"
#include "export/text_writer.h"
#include "terrain/terrain_document.h"

namespace {

constexpr std::size_t kLineRoom = 8 + 3 * kMaxFixedLength;
constexpr std::size_t kFaceLineRoom = 32 + 5 * kMaxIntegerLength;

}  // namespace

int ExportVideoscape(std::string& path) {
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
    out = AppendText(out, "3DG1\r\n");
    out = FormatInteger(out, pointCount);
    out = AppendLineEnd(out);
    writer.cursor = out;
    for (std::int32_t i = 0; i < pointCount && writer.failed == 0; ++i) {
        const TerrainPoint point = points[i];
        out = Reserve(writer, kLineRoom);
        out = FormatFixedTriple(out, point.x, point.y, point.z);
        out = AppendLineEnd(out);
        writer.cursor = out;
    }
    for (std::int32_t f = 0; f < faceCount && writer.failed == 0; f += 2) {
        const TerrainFace first = faces[f];
        const TerrainFace second = faces[f + 1];
        out = Reserve(writer, 2 * kFaceLineRoom);
        if (!quads) {
            for (const TerrainFace* face : {&first, &second}) {
                out = AppendText(out, "3 ");
                out = FormatInteger(out, (*face)[0]);
                *out++ = ' ';
                out = FormatInteger(out, (*face)[1]);
                *out++ = ' ';
                out = FormatInteger(out, (*face)[2]);
                out = AppendText(out, " 0xbf8fb9\r\n");
            }
        } else {
            out = AppendText(out, "4 ");
            out = FormatInteger(out, first[0]);
            *out++ = ' ';
            out = FormatInteger(out, first[1]);
            *out++ = ' ';
            out = FormatInteger(out, second[2]);
            *out++ = ' ';
            out = FormatInteger(out, second[0]);
            out = AppendText(out, " 0xbf8fb9\r\n");
        }
        writer.cursor = out;
    }
    return FinishTextWriter(writer);
}
