/*
 * Writes a terrain as Anim8or text, from a stored mesh or straight from a dense grid. Both entry
 * points wrap their input in a ranges object and share one template, which is why they give the
 * same bytes. The template writes a fixed opening, then the points and the faces in chunks, then
 * the closing braces; Finish comes last and gives the result. Chunks ask the ranges object for
 * just the items they cover.
 */
#include "export/anim8or_export.h"

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_walk.h"
#include "terrain/grid_ranges.h"
#include "terrain/terrain_document.h"

namespace {

// "(p 0)" for each of the first Count corners, one space apart.
template <int Count, std::size_t Room>
auto Corners(LineText<Room> line, const std::int32_t* corner) {
    // Corners 0, 1 and 33 become "(0 0) (1 0) (33 0)". The recursion over Count lets each step
    // return a type of its own, which a loop over one variable could not do.
    auto written = line.Text("(").Integer(corner[0]).Text(" 0)");
    if constexpr (Count == 1) {
        return written;
    } else {
        return Corners<Count - 1>(written.Char(' '), corner + 1);
    }
}

// The lines of faces [begin, end); begin is even, so that a quad's two faces
// are in one range.
void FaceLines(TextChunk& text, const TerrainFace* faces, std::int64_t count, bool quads) {
    // The walk decides whether two triangles join into a quad, so with quads set a range can give
    // fewer lines than it has faces, and triangles and quads may both occur.
    WalkPolygons(
        faces, static_cast<std::int32_t>(count), quads, [&text](const MeshPolygon& polygon) {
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

// Ranges must offer pointCount, faceCount, Points(begin, end) and Faces(begin, end). It is taken
// by value, and the chunk callbacks below capture copies, so none of them refers to a local of
// this function.
template <typename Ranges>
WriteResult WriteAnim8or(Ranges ranges, bool quads, std::string& path, WorkProgress* progress) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const std::int32_t pointCount = ranges.pointCount;
    const std::int32_t faceCount = ranges.faceCount;
    // The name is completed before the file is opened, so path holds the real file name even when
    // opening fails.
    ApplyExportName(path, FormatInfo(ExportFormat::Anim8or).extension);
    TextWriter writer;
    // The progress total is added in 64 bits, since the two 32-bit counts together may pass the
    // 32-bit limit. It counts triangles, also when quads are written.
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
        pointCount, kChunkItems, [ranges](TextChunk& text, std::int64_t begin, std::int64_t end) {
            // The pointer stands at item begin, not at item 0 of the mesh, so the loop counts from
            // 0 to end - begin.
            const TerrainPoint* const points = ranges.Points(begin, end);
            for (std::int64_t i = 0; i < end - begin; ++i) {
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
               [ranges, quads](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   // The count passed is that of the chunk alone, which fits in 32 bits because
                   // faceCount does.
                   FaceLines(text, ranges.Faces(begin, end), end - begin, quads);
               });
    writer.Text("    }\r\n  }\r\n}\r\n");
    return writer.Finish();
}

}  // namespace

WriteResult ExportAnim8or(const TerrainMesh& mesh, bool quads, std::string& path,
                          WorkProgress* progress) {
    return WriteAnim8or(RangesOf(mesh), quads, path, progress);
}

WriteResult ExportDenseAnim8or(const DenseGrid& grid, bool quads, std::string& path,
                               WorkProgress* progress) {
    GridRanges ranges;
    // A refused grid still gets its path completed, so the caller can name the file as after any
    // other failure.
    if (!RangesOf(grid, ranges)) {
        ApplyExportName(path, FormatInfo(ExportFormat::Anim8or).extension);
        return WriteResult::Failure(0);
    }
    return WriteAnim8or(ranges, quads, path, progress);
}
