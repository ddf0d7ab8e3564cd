#include "export/anim8or_export.h"

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_document.h"

namespace {

// "(p 0)" for each of the first Count corners, one space apart.
template <int Count, std::size_t Room>
auto Corners(LineText<Room> line, const std::int32_t* corner) {
    auto written = line.Text("(").Integer(corner[0]).Text(" 0)");
    if constexpr (Count == 1) {
        return written;
    } else {
        return Corners<Count - 1>(written.Char(' '), corner + 1);
    }
}

// The lines of faces [begin, end); begin is even, so that a quad's two faces
// are in one range.
void FaceLines(TextChunk& text, const TerrainFace* faces, std::int64_t begin, std::int64_t end,
               bool quads) {
    WalkPolygons(
        faces + begin, static_cast<std::int32_t>(end - begin), quads,
        [&text](const MeshPolygon& polygon) {
            const std::int32_t* corner = polygon.corner;
            if (polygon.count == 3) {
                text.Line([&](auto line) {
                    return Corners<3>(line.Text("      3 4 0 -1 ( "), corner).Text(" )\r\n");
                });
            } else {
                text.Line([&](auto line) {
                    return Corners<4>(line.Text("      4 4 0 -1 ( "), corner).Text(")\r\n");
                });
            }
        });
}

}  // namespace

WriteResult ExportAnim8or(const TerrainMesh& mesh, bool quads, std::string& path,
                          WorkProgress* progress) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const TerrainPoint* const points = mesh.points.data();
    const TerrainFace* const faces = mesh.faces.data();
    const std::int32_t pointCount = mesh.pointCount;
    const std::int32_t faceCount = mesh.faceCount;
    ApplyExportName(path, FormatInfo(ExportFormat::Anim8or).extension);
    TextWriter writer;
    if (WriteResult opened = writer.Open(path, progress, std::int64_t{pointCount} + faceCount);
        !opened.Ok()) {
        return opened;
    }
    writer.Text(
        "header {\r\n  version { \"0.7\" }\r\n  build { \"2001.10.31\" }\r\n}\r\n"
        "environment {\r\n  grid { 1 10 50 50 }\r\n  framerate { 24 }\r\n}\r\n"
        "object { \"object01\"\r\n"
        "  mesh {\r\n"
        "    name { \"mesh01\" }\r\n"
        "    base {\r\n      origin { (1.0395 1.4553 0) }\r\n    }\r\n"
        "    material { \" -- default --\" }\r\n"
        "    smoothangle { 45 }\r\n");
    writer.Line([&](auto line) {
        return line.Text("    /* ")
            .Integer(pointCount)
            .Text(" points, ")
            .Integer(faceCount)
            .Text(" faces, 4 uvCoords */\r\n");
    });
    writer.Text(
        "    materiallist {\r\n"
        "      materialname { \" -- default --\" }\r\n"
        "    }\r\n"
        "    points {\r\n");
    writer.Run(
        pointCount, kChunkItems, [points](TextChunk& text, std::int64_t begin, std::int64_t end) {
            for (std::int64_t i = begin; i < end; ++i) {
                const TerrainPoint point = points[i];
                text.Line([&](auto line) {
                    return line.Text("      (").Triple(point.x, point.y, point.z).Text(")\r\n");
                });
            }
        });
    writer.Text(
        "    }\r\n"
        "    texcoords {\r\n"
        "      (0 0) (0 1) (1 0) (1 1)\r\n"
        "    }\r\n"
        "    faces {\r\n");
    writer.Run(faceCount, kChunkItems,
               [faces, quads](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   FaceLines(text, faces, begin, end, quads);
               });
    writer.Text("    }\r\n  }\r\n}\r\n");
    return writer.Finish();
}
