/*
 * Writes a terrain as binary PLY: a text header, then point records, then face records, all
 * through one TextWriter. WritePly takes its records from a stored mesh, while WriteDensePly makes
 * each chunk's points and faces from the grid when the chunk is written; both share the header and
 * record helpers, which keeps the two outputs alike. The header comes first and states the counts,
 * so these are settled before any record is made. The exported functions at the end only choose
 * between the two writers and set the Z-up flag.
 */
#include "export/ply_export.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "export/z_up.h"
#include "terrain/face_walk.h"

// The points go out as their memory is.
static_assert(std::endian::native == std::endian::little);

namespace {

// A face record: its corner count and the corners, reversed from the walk's
// as the Wavefront file turns them (a triangle from its first corner, a quad
// from its last).
template <int Count>
char* FaceRecord(char* out, const MeshPolygon& polygon) {
    // With walk corners 7, 8, 9 a triangle is written 7, 9, 8; with 1, 2, 3, 4 a quad is written
    // 4, 3, 2, 1. Both orders reverse the turn and differ only in the corner they start from.
    std::int32_t corners[Count];
    if constexpr (Count == 3) {
        corners[0] = polygon.corner[0];
        corners[1] = polygon.corner[2];
        corners[2] = polygon.corner[1];
    } else {
        corners[0] = polygon.corner[3];
        corners[1] = polygon.corner[2];
        corners[2] = polygon.corner[1];
        corners[3] = polygon.corner[0];
    }
    *out = static_cast<char>(Count);
    // The corners begin one byte after the count, at an address not aligned for 32-bit integers,
    // so they are copied as bytes.
    std::memcpy(out + 1, corners, sizeof corners);
    // One count byte and four bytes a corner: 13 bytes for a triangle, 17 for a quad, the sizes
    // FaceRecords gives to Bytes.
    return out + 1 + sizeof corners;
}

// Points [begin, end) turned Z-up, as memory would hold them.
void ZUpPointRecords(TextChunk& text, const TerrainPoint* points, std::int64_t begin,
                     std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
        const TerrainPoint point = ZUp(points[i]);
        // The struct's bytes are the record, so TerrainPoint must stay x, y, z as three floats
        // without padding: the header declares no other property.
        text.Bytes<sizeof point>([&point](char* out) {
            std::memcpy(out, &point, sizeof point);
            return out + sizeof point;
        });
    }
}

// Points [begin, end), turned Z-up when zUp, each followed by its colour.
void ColouredPointRecords(TextChunk& text, const TerrainPoint* points, const std::uint8_t* colours,
                          bool zUp, std::int64_t begin, std::int64_t end) {
    // The index runs over the whole mesh, not the chunk, because points and colours are both
    // passed from their start: point 5 takes colour bytes 15 to 17.
    for (std::int64_t i = begin; i < end; ++i) {
        const TerrainPoint point = zUp ? ZUp(points[i]) : points[i];
        text.Bytes<sizeof point + 3>([&point, colours, i](char* out) {
            std::memcpy(out, &point, sizeof point);
            std::memcpy(out + sizeof point, colours + 3 * i, 3);
            return out + sizeof point + 3;
        });
    }
}

// A reader finds the faces by counting point records, so both counts and the property list must
// match exactly what is written afterwards, the three colour bytes included.
void WriteHeader(TextWriter& writer, std::int32_t pointCount, std::int32_t polygons, bool colours) {
    // PLY's header lines end in a bare line feed, as its readers expect.
    writer.Text("ply\nformat binary_little_endian 1.0\ncomment Kelvarion terrain\n");
    writer.Line([&](auto line) {
        return line.Text("element vertex ")
            .Integer(pointCount)
            .Text("\nproperty float x\nproperty float y\nproperty float z\n");
    });
    if (colours) {
        writer.Text("property uchar red\nproperty uchar green\nproperty uchar blue\n");
    }
    writer.Line([&](auto line) {
        return line.Text("element face ")
            .Integer(polygons)
            .Text("\nproperty list uchar int vertex_indices\nend_header\n");
    });
}

// Here faces points at the chunk's first face and count is the chunk's length. When quads, two
// consecutive faces make one polygon, so count must be even.
void FaceRecords(TextChunk& text, const TerrainFace* faces, std::int64_t count, bool quads) {
    WalkPolygons(
        faces, static_cast<std::int32_t>(count),
        quads, [&text](const MeshPolygon& polygon) __attribute__((always_inline)) {
            if (polygon.count == 3) {
                text.Bytes<13>([&polygon](char* out) { return FaceRecord<3>(out, polygon); });
            } else {
                text.Bytes<17>([&polygon](char* out) { return FaceRecord<4>(out, polygon); });
            }
        });
}

WriteResult WritePly(const TerrainMesh& mesh, bool quads, bool zUp, std::string& path,
                     WorkProgress* progress, const std::uint8_t* colours) {
    ApplyExportName(path, FormatInfo(ExportFormat::Ply).extension);
    TextWriter writer;
    // The progress total counts points and faces, not polygons, as the runs below advance by those
    // items. The sum is widened first because two 32-bit counts could overflow together.
    if (WriteResult opened =
            writer.Open(path, progress, std::int64_t{mesh.pointCount} + mesh.faceCount);
        !opened.Ok()) {
        return opened;
    }
    // A quad stands for two triangles, so 200 faces are announced as 100 polygons.
    WriteHeader(writer, mesh.pointCount, quads ? mesh.faceCount / 2 : mesh.faceCount,
                colours != nullptr);
    if (colours != nullptr) {
        const TerrainPoint* const points = mesh.points.data();
        writer.Run(mesh.pointCount, kChunkItems,
                   [points, colours, zUp](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       ColouredPointRecords(text, points, colours, zUp, begin, end);
                   });
    } else if (zUp) {
        const TerrainPoint* const points = mesh.points.data();
        writer.Run(mesh.pointCount, kChunkItems,
                   [points](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       ZUpPointRecords(text, points, begin, end);
                   });
    } else {
        // Without colours or a turn, the array in memory already is the sequence of records and
        // needs no conversion.
        writer.Items(mesh.points.data(), mesh.pointCount, sizeof(TerrainPoint));
    }
    // A chunk's first face is even: a quad's two faces are in one chunk.
    const TerrainFace* const faces = mesh.faces.data();
    writer.Run(mesh.faceCount, kChunkItems,
               [faces, quads](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   FaceRecords(text, faces + begin, end - begin, quads);
               });
    return writer.Finish();
}

// The grid's points and faces made a chunk at a time and written as
// WritePly writes the built mesh's.
WriteResult WriteDensePly(const DenseGrid& grid, bool quads, bool zUp, std::string& path,
                          WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::Ply).extension);
    const std::int64_t pointCount = DenseGridPointCount(grid);
    // Two triangles a cell, multiplied in 64 bits: a grid of 40000 by 40000 gives 3200000000,
    // which a 32-bit integer cannot hold.
    const std::int64_t faceCount = 2 * std::int64_t{grid.divisionsX} * grid.divisionsZ;
    // The corners are written as signed 32-bit indices and the header takes 32-bit counts, so a
    // larger grid is refused. This comes before Open, so no output has been started, though path
    // already has its completed name.
    if (grid.map == nullptr || pointCount > INT32_MAX || faceCount > INT32_MAX) {
        return WriteResult::Failure(0);
    }
    TextWriter writer;
    if (WriteResult opened = writer.Open(path, progress, pointCount + faceCount); !opened.Ok()) {
        return opened;
    }
    WriteHeader(writer, static_cast<std::int32_t>(pointCount),
                static_cast<std::int32_t>(quads ? faceCount / 2 : faceCount), false);
    writer.Run(pointCount, kChunkItems,
               [&grid, zUp](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   const TerrainPoint* const points = DenseGridPoints(grid, begin, end);
                   if (zUp) {
                       // The array made for a chunk starts at point begin, so the range is counted
                       // from 0 here, unlike in WritePly, where the whole mesh is indexed.
                       ZUpPointRecords(text, points, 0, end - begin);
                   } else {
                       text.Text(std::string_view(
                           reinterpret_cast<const char*>(points),
                           static_cast<std::size_t>(end - begin) * sizeof(TerrainPoint)));
                   }
               });
    writer.Run(faceCount, kChunkItems,
               [&grid, quads](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   FaceRecords(text, DenseGridFaces(grid, begin, end), end - begin, quads);
               });
    return writer.Finish();
}

}  // namespace

WriteResult ExportPly(const TerrainMesh& mesh, bool quads, std::string& path,
                      WorkProgress* progress, const std::uint8_t* colours) {
    return WritePly(mesh, quads, false, path, progress, colours);
}

WriteResult ExportDensePly(const DenseGrid& grid, bool quads, bool zUp, std::string& path,
                           WorkProgress* progress) {
    return WriteDensePly(grid, quads, zUp, path, progress);
}

WriteResult ExportPlyZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                         WorkProgress* progress, const std::uint8_t* colours) {
    return WritePly(mesh, quads, true, path, progress, colours);
}
