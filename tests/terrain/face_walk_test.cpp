#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "terrain/brightness_map.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_mesh.h"
#include "tests/terrain/pixel_tables.h"

namespace {

// What a visit saw of one polygon: its corners and the face of each.
struct Seen {
    std::vector<std::int32_t> corners;
    std::vector<std::int32_t> faces;
    std::int32_t face;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Walk(const TerrainFace* faces, std::int32_t count, bool quads) {
    std::vector<Seen> seen;
    WalkPolygons(faces, count, quads, [&seen](const MeshPolygon& polygon) {
        Seen s{{}, {}, polygon.face};
        for (int i = 0; i < polygon.count; ++i) {
            s.corners.push_back(polygon.corner[i]);
            s.faces.push_back(polygon.FaceOfCorner(i));
        }
        seen.push_back(s);
    });
    return seen;
}

// Every corner index distinct, so that the one taken names its place.
const TerrainFace kFaces[] = {
    {{0, 1, 2}}, {{3, 4, 5}}, {{6, 7, 8}}, {{9, 10, 11}}, {{12, 13, 14}}, {{15, 16, 17}},
};

TEST(FaceWalkTest, PolygonsOfTrianglesAndQuads) {
    const struct {
        const char* name;
        std::int32_t count;
        bool quads;
        std::vector<Seen> expected;
    } cases[] = {
        {"triangles",
         3,
         false,
         {{{0, 1, 2}, {0, 0, 0}, 0}, {{3, 4, 5}, {1, 1, 1}, 1}, {{6, 7, 8}, {2, 2, 2}, 2}}},
        // [0] and [1] of the first face, [2] and [0] of the second; the last
        // two corners take the second face's normal.
        {"quads", 4, true, {{{0, 1, 5, 3}, {0, 0, 1, 1}, 0}, {{6, 7, 11, 9}, {2, 2, 3, 3}, 2}}},
        {"quads, odd face left out",
         5,
         true,
         {{{0, 1, 5, 3}, {0, 0, 1, 1}, 0}, {{6, 7, 11, 9}, {2, 2, 3, 3}, 2}}},
        {"quads of one face", 1, true, {}},
        {"no faces", 0, false, {}},
        {"no faces, quads", 0, true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(kFaces, c.count, c.quads), c.expected) << c.name;
    }
}

// On a built grid a quad goes round its cell: s, s + w, s + w + 1, s + 1.
TEST(FaceWalkTest, QuadsOfABuiltMeshGoRoundTheirCells) {
    BrightnessMap map = MapOfColours(5, 4, {});
    TerrainMesh mesh;
    ASSERT_EQ(BuildTerrainMesh(map, 3, 2, 10.0, mesh), WorkResult::Done);
    const std::int32_t w = 3;  // points in a column of the grid
    std::vector<std::array<std::int32_t, 4>> expected;
    for (std::int32_t ix = 0; ix < 3; ++ix) {
        for (std::int32_t iz = 0; iz < 2; ++iz) {
            const std::int32_t s = ix * w + iz;
            expected.push_back({s, s + w, s + w + 1, s + 1});
        }
    }
    std::vector<std::array<std::int32_t, 4>> walked;
    WalkPolygons(mesh.faces.data(), mesh.faceCount, true, [&walked](const MeshPolygon& polygon) {
        walked.push_back(
            {polygon.corner[0], polygon.corner[1], polygon.corner[2], polygon.corner[3]});
    });
    EXPECT_EQ(walked, expected);
    FreeTerrainMesh(mesh);
    FreeBrightnessMap(map);
}

TEST(FaceWalkTest, VisitReturningFalseStopsTheWalk) {
    for (bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        std::vector<std::int32_t> visited;
        WalkPolygons(kFaces, 6, quads, [&visited](const MeshPolygon& polygon) {
            visited.push_back(polygon.face);
            return visited.size() < 2;
        });
        EXPECT_EQ(visited,
                  (quads ? std::vector<std::int32_t>{0, 2} : std::vector<std::int32_t>{0, 1}));
        visited.clear();
        WalkPolygons(kFaces, 6, quads, [&visited](const MeshPolygon& polygon) {
            visited.push_back(polygon.face);
            return false;
        });
        EXPECT_EQ(visited, std::vector<std::int32_t>{0});
    }
}

}  // namespace
