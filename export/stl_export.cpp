/*
 * Turns a terrain solid or a list of triangles into a binary STL file. A mesh or a grid is first
 * described as a TerrainSolid and goes through ExportStlSolid; loose triangles go straight to
 * WriteStl, where both routes meet as a count and a walk over index ranges. WriteStl writes the
 * header and the count, then has chunks of triangles formatted in parallel. Each chunk gathers its
 * corners in its own Batch, whose normals are computed just before its records are copied out, so
 * the threads share only the walk and what it reads.
 */
#include "export/stl_export.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_solid.h"

namespace {

// The count and the floats are copied out as memory holds them, with no byte swapping.
static_assert(std::endian::native == std::endian::little, "STL files are little-endian");

// 12 floats of 4 bytes make 48, then a 2-byte attribute field: 50 with no padding, which is why
// records are copied field by field and not as a struct.
constexpr std::size_t kRecordSize = 50;

// Not "solid ...": readers take a header that starts so for a text file.
constexpr char kHeader[81] = "Kelvarion terrain, binary STL, millimetres, Z up";

// Triangles gathered value by value, so that their normals are worked out
// four at a time: one at a time, the square root and the divisions take
// longer than writing the file.
constexpr int kBatch = 80;
// A full batch splits into whole groups of four and its 80 * 50 = 4000 bytes fit the 4096 that one
// Bytes call may reserve.
static_assert(kBatch % 4 == 0 && kBatch * kRecordSize <= kMaxLineRoom);

// One row per field, one column per triangle, so that four neighbouring triangles load as one
// aligned vector.
struct Batch {
    // [0..2] the normal, [3..11] the corners as written, (x, -z, y) each.
    alignas(16) float value[12][kBatch];
    int count = 0;
};

// The unit normal of s x u, s and u the edges from the first corner to the
// second and the third; in float, and in double (UnitCross) for the odd
// triangle whose products leave the float range.
void Normals(Batch& batch) {
    float(&v)[12][kBatch] = batch.value;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= batch.count; i += 4) {
        const __m128 ax = _mm_load_ps(v[3] + i), ay = _mm_load_ps(v[4] + i),
                     az = _mm_load_ps(v[5] + i);
        const __m128 sx = _mm_sub_ps(_mm_load_ps(v[6] + i), ax);
        const __m128 sy = _mm_sub_ps(_mm_load_ps(v[7] + i), ay);
        const __m128 sz = _mm_sub_ps(_mm_load_ps(v[8] + i), az);
        const __m128 ux = _mm_sub_ps(_mm_load_ps(v[9] + i), ax);
        const __m128 uy = _mm_sub_ps(_mm_load_ps(v[10] + i), ay);
        const __m128 uz = _mm_sub_ps(_mm_load_ps(v[11] + i), az);
        const __m128 nx = _mm_sub_ps(_mm_mul_ps(sy, uz), _mm_mul_ps(sz, uy));
        const __m128 ny = _mm_sub_ps(_mm_mul_ps(sz, ux), _mm_mul_ps(sx, uz));
        const __m128 nz = _mm_sub_ps(_mm_mul_ps(sx, uy), _mm_mul_ps(sy, ux));
        const __m128 square =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz));
        const __m128 length = _mm_sqrt_ps(square);
        _mm_store_ps(v[0] + i, _mm_div_ps(nx, length));
        _mm_store_ps(v[1] + i, _mm_div_ps(ny, length));
        _mm_store_ps(v[2] + i, _mm_div_ps(nz, length));
        // Far from the float range's ends, or nan: taken again below.
        const __m128 fine = _mm_and_ps(_mm_cmpge_ps(square, _mm_set1_ps(FLT_MIN)),
                                       _mm_cmple_ps(square, _mm_set1_ps(FLT_MAX)));
        // A triangle without area has square 0 and would give nan. Perpendicular edges of 1e-10
        // give a square near 1e-40, below FLT_MIN, and edges of 1e10 overflow to infinity. One
        // such triangle sends its whole group of four through UnitCross.
        if (_mm_movemask_ps(fine) == 0xf) [[likely]] {
            continue;
        }
        for (int j = i; j < i + 4; ++j) {
            const FaceNormal s{v[6][j] - v[3][j], v[7][j] - v[4][j], v[8][j] - v[5][j]};
            const FaceNormal u{v[9][j] - v[3][j], v[10][j] - v[4][j], v[11][j] - v[5][j]};
            const FaceNormal n = UnitCross(u, s, {0.0f, 0.0f, 0.0f});
            v[0][j] = n.x;
            v[1][j] = n.y;
            v[2][j] = n.z;
        }
    }
#endif
    // Takes the last one to three triangles of a partial batch, or the whole batch where SSE2 is
    // not available.
    for (; i < batch.count; ++i) {
        const FaceNormal s{v[6][i] - v[3][i], v[7][i] - v[4][i], v[8][i] - v[5][i]};
        const FaceNormal u{v[9][i] - v[3][i], v[10][i] - v[4][i], v[11][i] - v[5][i]};
        const FaceNormal n = UnitCross(u, s, {0.0f, 0.0f, 0.0f});
        v[0][i] = n.x;
        v[1][i] = n.y;
        v[2][i] = n.z;
    }
}

void WriteBatch(TextSink& writer, Batch& batch) {
    // Must precede the copy: rows 0 to 2 hold nothing until then.
    Normals(batch);
    writer.Bytes<kBatch * kRecordSize>([&batch](char* out) {
        for (int i = 0; i < batch.count; ++i) {
            for (int k = 0; k < 12; ++k) {
                std::memcpy(out + 4 * k, &batch.value[k][i], 4);
            }
            out[48] = 0;
            out[49] = 0;
            out += kRecordSize;
        }
        return out;
    });
    batch.count = 0;
}

}  // namespace

WriteResult ExportStl(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress) {
    // Done before the solid is described, so that the caller's path is completed even when there
    // is no solid to write.
    ApplyExportName(path, FormatInfo(ExportFormat::Stl).extension);
    TerrainSolid solid;
    if (!DescribeTerrainSolid(mesh, quads, base, solid)) {
        return WriteResult::Failure(0);
    }
    return ExportStlSolid(solid, path, progress);
}

WriteResult ExportDenseStl(const DenseGrid& grid, bool quads, double base, std::string& path,
                           WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::Stl).extension);
    TerrainSolid solid;
    if (!DescribeDenseSolid(grid, quads, base, solid)) {
        return WriteResult::Failure(0);
    }
    return ExportStlSolid(solid, path, progress);
}

namespace {

// Writes count triangles, walk(begin, end, add) giving those of a range to
// add(const TerrainPoint (&corner)[3]).
template <typename Walk>
WriteResult WriteStl(std::int64_t count, std::string& path, WorkProgress* progress,
                     const Walk& walk) {
    ApplyExportName(path, FormatInfo(ExportFormat::Stl).extension);
    TextWriter writer;
    if (WriteResult opened = writer.Open(path, progress, count); !opened.Ok()) {
        return opened;
    }
    writer.Text(std::string_view(kHeader, 80));
    const auto written = static_cast<std::uint32_t>(count);
    writer.Bytes<4>([written](char* out) {
        std::memcpy(out, &written, 4);
        return out + 4;
    });
    // A chunk of 8192 triangles makes 102 full batches and one of 32. Run returns only once its
    // tasks have ended, so capturing walk by reference holds.
    writer.Run(count, kChunkItems, [&walk](TextChunk& text, std::int64_t begin, std::int64_t end) {
        Batch batch;
        walk(begin, end, [&](const TerrainPoint(&corner)[3]) {
            for (int c = 0; c < 3; ++c) {
                const TerrainPoint& p = corner[c];
                batch.value[3 + 3 * c][batch.count] = p.x;
                // A quarter turn about x, not a mirror image: the corners keep their order and the
                // faces still point outward.
                batch.value[4 + 3 * c][batch.count] = -p.z;
                batch.value[5 + 3 * c][batch.count] = p.y;
            }
            if (++batch.count == kBatch) {
                WriteBatch(text, batch);
            }
        });
        // Writes what is left of the chunk; with an empty batch it adds no bytes.
        WriteBatch(text, batch);
    });
    // Run returns nothing: a failed write or a stop is kept in the writer and comes out here.
    return writer.Finish();
}

}  // namespace

WriteResult ExportStlSolid(const TerrainSolid& solid, std::string& path, WorkProgress* progress) {
    return WriteStl(solid.triangleCount, path, progress,
                    [&solid](std::int64_t begin, std::int64_t end, const auto& add) {
                        WalkSolidTriangles(solid, begin, end, [&](const SolidTriangle& triangle) {
                            add(triangle.corner);
                        });
                    });
}

WriteResult ExportStlTriangles(std::span<const BandTriangle> triangles, std::string& path,
                               WorkProgress* progress) {
    // The count field holds 32 bits.
    if (triangles.size() > UINT32_MAX) return WriteResult::Failure(0);
    return WriteStl(static_cast<std::int64_t>(triangles.size()), path, progress,
                    [triangles](std::int64_t begin, std::int64_t end, const auto& add) {
                        for (std::int64_t t = begin; t < end; ++t)
                            add(triangles[t].corner);
                    });
}
