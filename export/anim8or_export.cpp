#include "export/anim8or_export.h"

#include "export/export_naming.h"
#include "export/number_format.h"
#include "export/text_writer.h"
#include "terrain/terrain_document.h"

namespace {

// A point line: 8 bytes of text, three numbers, two separators.
constexpr std::size_t kLineRoom = 16 + 3 * kMaxFixedLength;
// A face line: 27 bytes of text and at most 12 numbers.
constexpr std::size_t kFaceLineRoom = 64 + 12 * kMaxIntegerLength;

char* CornerText(char* out, std::int32_t point) {
    out = AppendText(out, "(");
    out = FormatInteger(out, point);
    return AppendText(out, " 0)");
}

}  // namespace

int ExportAnim8or(std::string& path) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const TerrainPoint* const points = document.mesh.points;
    const TerrainFace* const faces = document.mesh.faces;
    const std::int32_t pointCount = document.mesh.pointCount;
    const std::int32_t faceCount = document.mesh.faceCount;
    const bool quads = document.quadMode != 0;
    ApplyExportName(path, ".an8");
    TextWriter writer;
    if (OpenTextWriter(writer, path) == 0) {
        return 0;
    }
    char* out = Reserve(writer, kMaxReserve);
    out = AppendText(out,
                     "header {\r\n  version { \"0.7\" }\r\n  build { \"2001.10.31\" }\r\n}\r\n"
                     "environment {\r\n  grid { 1 10 50 50 }\r\n  framerate { 24 }\r\n}\r\n"
                     "object { \"object01\"\r\n"
                     "  mesh {\r\n"
                     "    name { \"mesh01\" }\r\n"
                     "    base {\r\n      origin { (1.0395 1.4553 0) }\r\n    }\r\n"
                     "    material { \" -- default --\" }\r\n"
                     "    smoothangle { 45 }\r\n"
                     "    /* ");
    out = FormatInteger(out, pointCount);
    out = AppendText(out, " points, ");
    out = FormatInteger(out, faceCount);
    out = AppendText(out, " faces, 4 uvCoords */\r\n"
                          "    materiallist {\r\n"
                          "      materialname { \" -- default --\" }\r\n"
                          "    }\r\n"
                          "    points {\r\n");
    writer.cursor = out;
    for (std::int32_t i = 0; i < pointCount && writer.failed == 0; ++i) {
        const TerrainPoint point = points[i];
        out = Reserve(writer, kLineRoom);
        out = AppendText(out, "      (");
        out = FormatFixedTriple(out, point.x, point.y, point.z);
        out = AppendText(out, ")\r\n");
        writer.cursor = out;
    }
    out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "    }\r\n"
                          "    texcoords {\r\n"
                          "      (0 0) (0 1) (1 0) (1 1)\r\n"
                          "    }\r\n"
                          "    faces {\r\n");
    writer.cursor = out;
    for (std::int32_t f = 0; f < faceCount && writer.failed == 0; f += 2) {
        const TerrainFace first = faces[f];
        const TerrainFace second = faces[f + 1];
        out = Reserve(writer, 2 * kFaceLineRoom);
        if (!quads) {
            for (const TerrainFace* face : {&first, &second}) {
                out = AppendText(out, "      3 4 0 -1 ( ");
                out = CornerText(out, (*face)[0]);
                *out++ = ' ';
                out = CornerText(out, (*face)[1]);
                *out++ = ' ';
                out = CornerText(out, (*face)[2]);
                out = AppendText(out, " )\r\n");
            }
        } else {
            out = AppendText(out, "      4 4 0 -1 ( ");
            out = CornerText(out, first[0]);
            *out++ = ' ';
            out = CornerText(out, first[1]);
            *out++ = ' ';
            out = CornerText(out, second[2]);
            *out++ = ' ';
            out = CornerText(out, second[0]);
            out = AppendText(out, ")\r\n");
        }
        writer.cursor = out;
    }
    out = Reserve(writer, kMaxReserve);
    out = AppendText(out, "    }\r\n  }\r\n}\r\n");
    writer.cursor = out;
    return FinishTextWriter(writer);
}
