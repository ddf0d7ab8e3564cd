// The binary PLY writer, read back by a small parser of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "export/ply_export.h"
#include "terrain/terrain_document.h"
#include "tests/export/export_test_support.h"
#include "tests/terrain/pixel_tables.h"

namespace {

struct PlyFile {
    std::vector<std::string> header;  // its lines, up to end_header
    std::vector<TerrainPoint> points;
    std::vector<std::vector<std::int32_t>> faces;
    bool wholeRead = false;  // every byte accounted for, none missing
};

// Reads the layout the header below declares: float x y z, uchar-int lists.
PlyFile ParsePly(const std::string& bytes) {
    // Each early return below hands back what was read so far with wholeRead still false, so
    // callers check that flag before using the rest.
    PlyFile ply;
    std::size_t at = 0;
    // A count the header never gives stays at -1, which no list size equals, so such a file is not
    // taken as whole.
    long vertices = -1, faces = -1;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) return ply;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        ply.header.push_back(line);
        std::istringstream words(line);
        std::string word, element;
        // A line such as "element vertex 20" leaves its number as the next word, read only when
        // the first two match.
        words >> word >> element;
        if (word == "element" && element == "vertex") words >> vertices;
        if (word == "element" && element == "face") words >> faces;
        if (line == "end_header") break;
    }
    // Twelve bytes straight into a point: this relies on TerrainPoint being three packed floats x,
    // y, z and on a little-endian machine, as the format line states.
    for (long i = 0; i < vertices && at + 12 <= bytes.size(); ++i, at += 12) {
        TerrainPoint p;
        std::memcpy(&p, bytes.data() + at, 12);
        ply.points.push_back(p);
    }
    for (long f = 0; f < faces && at < bytes.size(); ++f) {
        // Read as unsigned, or a count above 127 would turn negative where char is signed.
        const auto count = static_cast<std::uint8_t>(bytes[at++]);
        // Checked before copying, so a cut-off file ends the parse and is not read past its end.
        if (at + 4 * count > bytes.size()) return ply;
        std::vector<std::int32_t> corners(count);
        std::memcpy(corners.data(), bytes.data() + at, 4 * count);
        at += 4 * count;
        ply.faces.push_back(corners);
    }
    // Bytes left over count against the file just as missing ones do.
    ply.wholeRead = at == bytes.size() && static_cast<long>(ply.points.size()) == vertices &&
                    static_cast<long>(ply.faces.size()) == faces;
    return ply;
}

// The height of the right-hand normal of three corners laid flat on the
// ground: positive when they turn counter-clockwise seen from above.
double TurnSeenFromAbove(const std::vector<TerrainPoint>& points, std::int32_t a, std::int32_t b,
                         std::int32_t c) {
    const TerrainPoint p = points[a], q = points[b], r = points[c];
    // The y part of (q - p) x (r - p). With p at the origin, q one step along z and r one step
    // along x it is 1 * 1 - 0 * 0 = 1, counter-clockwise from above.
    return double{q.z - p.z} * (r.x - p.x) - double{q.x - p.x} * (r.z - p.z);
}

std::vector<std::string> HeaderFor(int points, int faces) {
    return {"ply",
            "format binary_little_endian 1.0",
            "comment Kelvarion terrain",
            "element vertex " + std::to_string(points),
            "property float x",
            "property float y",
            "property float z",
            "element face " + std::to_string(faces),
            "property list uchar int vertex_indices",
            "end_header"};
}

}  // namespace

TEST(PlyExport, WritesThePointsAndEveryCellsFaces) {
    // No divisions along z leave a single row of points and no cells, so the file must hold points
    // and an empty face list. 128 by 80 makes 10240 quads or 20480 triangles.
    const struct {
        const char* name;
        int divisionsX, divisionsZ;
        bool quads;
    } cases[] = {
        {"triangles", 3, 2, false},
        {"quads", 3, 2, true},
        {"one column of quads", 1, 4, true},
        {"no faces", 4, 0, false},
        // Faces in several of the writer's chunks.
        {"triangles across chunks", 128, 80, false},
        {"quads across chunks", 128, 80, true},
    };
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 12; ++i)
        colours.push_back(GreyOfSum(i * 61));
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltTerrain terrain;
        terrain.Build(4, 3, colours, c.divisionsX, c.divisionsZ, 12.0);
        const TerrainMesh& mesh = terrain.mesh;
        std::string path = folder.File("terrain");
        ASSERT_TRUE(ExportPly(mesh, c.quads, path));
        EXPECT_EQ(path, folder.File("terrain.ply"));
        const PlyFile ply = ParsePly(ReadWholeFile(path));
        const int cells = c.divisionsX * c.divisionsZ;
        // For 3 by 2 divisions the header promises 6 quads or 12 triangles. With wholeRead it also
        // settles that no face is left over after the loops below.
        EXPECT_EQ(ply.header, HeaderFor(mesh.pointCount, c.quads ? cells : 2 * cells));
        ASSERT_TRUE(ply.wholeRead);
        for (std::size_t i = 0; i < ply.points.size(); ++i) {
            // Compares bytes, so even a zero of the other sign is a difference.
            EXPECT_EQ(std::memcmp(&ply.points[i], &mesh.points[i], 12), 0) << "point " << i;
        }
        // Each cell's corners, once per cell, turning counter-clockwise seen
        // from above (a quad's two halves alike).
        const std::int32_t w = c.divisionsZ + 1;
        std::size_t f = 0;
        for (int ix = 0; ix < c.divisionsX; ++ix) {
            for (int iz = 0; iz < c.divisionsZ; ++iz) {
                const std::int32_t s = ix * w + iz;
                std::vector<std::vector<std::int32_t>> expected;
                if (c.quads) {
                    // Starting at s + 1 makes a fan from the first corner split the quad along the
                    // same diagonal, s + 1 to s + w, as the two triangles.
                    expected = {{s + 1, s + w + 1, s + w, s}};
                } else {
                    expected = {{s, s + 1, s + w}, {s + 1, s + w + 1, s + w}};
                }
                for (const auto& corners : expected) {
                    ASSERT_LT(f, ply.faces.size());
                    const std::vector<std::int32_t>& face = ply.faces[f++];
                    EXPECT_EQ(face, corners) << "face " << f - 1;
                    // Walks the face as a fan from corner 0: one step for a triangle, two for a
                    // quad, so a quad with one folded half would be caught.
                    for (std::size_t k = 2; k < face.size(); ++k) {
                        EXPECT_GT(TurnSeenFromAbove(ply.points, face[0], face[k - 1], face[k]), 0)
                            << "face " << f - 1;
                    }
                }
            }
        }
    }
}

TEST(PlyExport, FailsWhereNoFileCanBeMade) {
    BuiltTerrain terrain;
    terrain.Build(2, 2, {0, 0, 0, 0}, 1, 1, 1.0);
    ScratchFolder folder;
    std::string missing = folder.File("no/such/folder/terrain.ply");
    EXPECT_FALSE(ExportPly(terrain.mesh, true, missing));
    // The missing folders are not created on the way to the failure either.
    EXPECT_TRUE(folder.Entries().empty());
}

// Z up is a quarter turn about X: every point (x, y, z) becomes (x, -z, y),
// the middle row's 0 without a sign, and the faces stay as they were, still
// turning counter-clockwise seen from above, now along Z.
TEST(PlyExport, ZUpTurnsThePointsAndKeepsTheFaces) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 12; ++i)
        colours.push_back(GreyOfSum(i * 61));
    ScratchFolder folder;
    // Points in several of the writer's chunks.
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        BuiltTerrain terrain;
        // 129 by 81 points, 10449 in all, with the ground on both sides of z = 0 so that the
        // negated coordinate takes both signs.
        terrain.Build(4, 3, colours, 128, 80, 12.0);
        std::string yPath = folder.File("y"), zPath = folder.File("z");
        ASSERT_TRUE(ExportPly(terrain.mesh, quads, yPath));
        ASSERT_TRUE(ExportPlyZUp(terrain.mesh, quads, zPath));
        EXPECT_EQ(zPath, folder.File("z.ply"));
        const PlyFile y = ParsePly(ReadWholeFile(yPath));
        const PlyFile z = ParsePly(ReadWholeFile(zPath));
        ASSERT_TRUE(z.wholeRead);
        EXPECT_EQ(z.header, y.header);
        // A rotation keeps the way faces turn, so the lists must match exactly; a mirroring would
        // have needed the corners reversed.
        EXPECT_EQ(z.faces, y.faces);
        ASSERT_EQ(z.points.size(), y.points.size());
        for (std::size_t i = 0; i < z.points.size(); ++i) {
            const TerrainPoint p = y.points[i], q = z.points[i];
            EXPECT_TRUE(q.x == p.x && q.y == -p.z && q.z == p.y) << "point " << i;
            // The comparison above takes -0 and 0 as equal, so the sign of a zero is looked at
            // separately: negating the middle row's 0 gives -0.
            EXPECT_FALSE(std::signbit(q.y) && q.y == 0.0f) << "point " << i;
        }
        for (std::size_t f = 0; f < z.faces.size(); ++f) {
            const std::vector<std::int32_t>& face = z.faces[f];
            for (std::size_t k = 2; k < face.size(); ++k) {
                const TerrainPoint a = z.points[face[0]], b = z.points[face[k - 1]],
                                   c = z.points[face[k]];
                // The same test as TurnSeenFromAbove with z as the height: the z part of (b - a) x
                // (c - a). Steps of one along x and then along y give 1 * 1 - 0 * 0 = 1.
                const double up = double{b.x - a.x} * (c.y - a.y) - double{b.y - a.y} * (c.x - a.x);
                EXPECT_GT(up, 0) << "face " << f;
            }
        }
    }
}
