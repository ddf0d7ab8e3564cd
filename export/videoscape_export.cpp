#include "export/videoscape_export.h"

#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_document.h"

namespace {

// The first Count corners, one space apart.
template <int Count, std::size_t Room>
auto Corners(LineText<Room> line, const std::int32_t* corner) {
    auto written = line.Integer(corner[0]);
    if constexpr (Count == 1) {
        return written;
    } else {
        return Corners<Count - 1>(written.Char(' '), corner + 1);
    }
}

}  // namespace

int ExportVideoscape(const TerrainMesh& mesh, bool quads, std::string& path) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const TerrainPoint* const points = mesh.points;
    const TerrainFace* const faces = mesh.faces;
    const std::int32_t pointCount = mesh.pointCount;
    const std::int32_t faceCount = mesh.faceCount;
    ApplyExportName(path, ".obj");
    TextWriter writer;
    if (writer.Open(path) == 0) {
        return 0;
    }
    writer.Text("3DG1\r\n");
    writer.Line([&](auto line) { return line.Integer(pointCount).End(); });
    for (std::int32_t i = 0; i < pointCount && !writer.Failed(); ++i) {
        const TerrainPoint point = points[i];
        writer.Line([&](auto line) { return line.Triple(point.x, point.y, point.z).End(); });
    }
    WalkPolygons(faces, faceCount, quads, [&writer](const MeshPolygon& polygon) {
        const std::int32_t* corner = polygon.corner;
        if (polygon.count == 3) {
            writer.Line([&](auto line) {
                return Corners<3>(line.Text("3 "), corner).Text(" 0xbf8fb9\r\n");
            });
        } else {
            writer.Line([&](auto line) {
                return Corners<4>(line.Text("4 "), corner).Text(" 0xbf8fb9\r\n");
            });
        }
        return !writer.Failed();
    });
    return writer.Finish();
}
