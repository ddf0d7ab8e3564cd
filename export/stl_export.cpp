#include "export/stl_export.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_normals.h"
#include "terrain/terrain_solid.h"

namespace {

static_assert(std::endian::native == std::endian::little, "STL files are little-endian");

constexpr std::size_t kRecordSize = 50;

// Not "solid ...": readers take a header that starts so for a text file.
constexpr char kHeader[81] = "Kelvarion terrain, binary STL, millimetres, Z up";

// The record of one triangle: its normal, its corners, no attributes.
[[gnu::always_inline]] inline char* Record(char* out, const SolidTriangle& triangle) {
    float values[12];
    for (int i = 0; i < 3; ++i) {
        const TerrainPoint& p = triangle.corner[i];
        values[3 + 3 * i] = p.x;
        values[4 + 3 * i] = -p.z;
        values[5 + 3 * i] = p.y;
    }
    const FaceNormal s{values[6] - values[3], values[7] - values[4], values[8] - values[5]};
    const FaceNormal u{values[9] - values[3], values[10] - values[4], values[11] - values[5]};
    const FaceNormal n = UnitCross(u, s, {0.0f, 0.0f, 0.0f});
    values[0] = n.x;
    values[1] = n.y;
    values[2] = n.z;
    std::memcpy(out, values, sizeof values);
    out[48] = 0;
    out[49] = 0;
    return out + kRecordSize;
}

}  // namespace

int ExportStl(const TerrainMesh& mesh, bool quads, double base, std::string& path) {
    ApplyExportName(path, ".stl");
    TerrainSolid solid;
    if (DescribeTerrainSolid(mesh, quads, base, solid) == 0) {
        return 0;
    }
    TextWriter writer;
    if (writer.Open(path) == 0) {
        return 0;
    }
    writer.Text(std::string_view(kHeader, 80));
    const auto count = static_cast<std::uint32_t>(solid.triangleCount);
    writer.Bytes<4>([count](char* out) {
        std::memcpy(out, &count, 4);
        return out + 4;
    });
    WalkSolidTriangles(solid, [&writer](const SolidTriangle& triangle) {
        writer.Bytes<kRecordSize>([&triangle](char* out) { return Record(out, triangle); });
    });
    return writer.Finish();
}
