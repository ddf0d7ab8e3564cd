/*
 * Writes terrain as Videoscape text: the "3DG1" line, the point count, a line per point, then a
 * line per polygon. Both entry points, for a stored mesh and for a dense grid, turn their input
 * into ranges and pass them to one template, which sends points and then faces through a
 * TextWriter. Faces name points by their place in the list, counted from 0.
 */
#include "export/videoscape_export.h"

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_walk.h"
#include "terrain/grid_ranges.h"
#include "terrain/terrain_document.h"

namespace {

// The first Count corners, one space apart.
template <int Count, std::size_t Room>
auto Corners(LineText<Room> line, const std::int32_t* corner) {
    // Each call writes one corner and hands the longer line on, so corners 7, 8, 12 give "7 8 12"
    // with no space at the end. The constexpr test stops the recursion at Count 1.
    auto written = line.Integer(corner[0]);
    if constexpr (Count == 1) {
        return written;
    } else {
        return Corners<Count - 1>(written.Char(' '), corner + 1);
    }
}

// The lines of faces [begin, end); begin is even, so that a quad's two faces
// are in one range.
void FaceLines(TextChunk& text, const TerrainFace* faces, std::int64_t count, bool quads) {
    WalkPolygons(faces, static_cast<std::int32_t>(count), quads,
                 [&text](const MeshPolygon& polygon) {
                     const std::int32_t* corner = polygon.corner;
                     if (polygon.count == 3) {
                         text.Line([&](auto line) {
                             return Corners<3>(line.Text("3 "), corner).Text(" 0xbf8fb9\r\n");
                         });
                     } else {
                         text.Line([&](auto line) {
                             return Corners<4>(line.Text("4 "), corner).Text(" 0xbf8fb9\r\n");
                         });
                     }
                 });
}

template <typename Ranges>
WriteResult WriteVideoscape(Ranges ranges, bool quads, std::string& path, WorkProgress* progress) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const std::int32_t pointCount = ranges.pointCount;
    const std::int32_t faceCount = ranges.faceCount;
    // Completes the caller's own string before anything is opened, so the full name is there even
    // when opening fails.
    ApplyExportName(path, FormatInfo(ExportFormat::Videoscape).extension);
    TextWriter writer;
    // One unit a point and one a face, also when quads joins two faces in a line. The sum is
    // widened first, as two 32-bit counts could overflow.
    if (WriteResult opened = writer.Open(path, progress, std::int64_t{pointCount} + faceCount);
        !opened.Ok()) {
        return opened;
    }
    writer.Text("3DG1\r\n");
    // Only points are counted in the file, so joining faces into quads changes no number here.
    writer.Line([&](auto line) { return line.Integer(pointCount).End(); });
    writer.Run(
        pointCount, kChunkItems, [ranges](TextChunk& text, std::int64_t begin, std::int64_t end) {
            const TerrainPoint* const points = ranges.Points(begin, end);
            // points[0] is point begin, hence an index from 0.
            for (std::int64_t i = 0; i < end - begin; ++i) {
                const TerrainPoint point = points[i];
                text.Line([&](auto line) { return line.Triple(point.x, point.y, point.z).End(); });
            }
        });
    writer.Run(faceCount, kChunkItems,
               [ranges, quads](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   FaceLines(text, ranges.Faces(begin, end), end - begin, quads);
               });
    return writer.Finish();
}

}  // namespace

WriteResult ExportVideoscape(const TerrainMesh& mesh, bool quads, std::string& path,
                             WorkProgress* progress) {
    return WriteVideoscape(RangesOf(mesh), quads, path, progress);
}

WriteResult ExportDenseVideoscape(const DenseGrid& grid, bool quads, std::string& path,
                                  WorkProgress* progress) {
    GridRanges ranges;
    // Without ranges nothing is opened, but path still gets its extension, as in WriteVideoscape.
    if (!RangesOf(grid, ranges)) {
        ApplyExportName(path, FormatInfo(ExportFormat::Videoscape).extension);
        return WriteResult::Failure(0);
    }
    return WriteVideoscape(ranges, quads, path, progress);
}
