// The solids of cut terrains read back from STL and 3MF files: closed and
// outward, an island a body, nothing over the cells cut out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/ply_export.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"

namespace {

// One level above and one below the 0.5 at which the islands case cuts.
constexpr double H = 0.9, L = 0.1;

// A map, how it is cut, and what must be left. Samples sit on grid points, so kept has one row and
// one column fewer than the map: 6 by 4 samples give 3 rows of 5 cells.
struct CutSolidCase {
    const char* name;
    int width, height;  // samples, one a grid point
    std::vector<double> levels;
    std::string holes;  // 'h' a hole, cut
    double cutBelow;
    std::vector<std::string> kept;  // a row of cells a line, '#' kept
    int bodies;
    bool quads;
};

// In the islands a cell needs all four corners high to stay. The cell in column 4 of row 1 has
// them, yet it touches the cell in column 3 of row 0 only at a point, so it is expected to go. In
// the ring the one hole, at the middle sample, takes the four cells around it and leaves twelve;
// cutBelow is NAN there, and no level, not even 0, removes a cell.
const CutSolidCase kCases[] = {
    // Two islands, and a third cell meeting the second by a corner alone,
    // left out.
    {"islands",
     6,
     4,
     {H, H, L, H, H, L,  //
      H, H, L, H, H, H,  //
      L, L, L, L, H, H,  //
      L, L, L, L, L, L},
     "",
     0.5,
     {"#..#.", ".....", "....."},
     2,
     false},
    {"ring",
     5,
     5,
     {H, 0.5, H, H,   H,  //
      H, H,   H, H,   H,  //
      H, H,   0, H,   H,  //
      H, H,   H, H,   H,  //
      H, H,   H, 0.7, H},
     "............h............",
     NAN,
     {"####", "#..#", "#..#", "####"},
     1,
     true},
};

BrightnessMap MapOf(const CutSolidCase& c) {
    BrightnessMap map;
    // EXPECT and not ASSERT, as a fatal assertion can only stand in a function that returns void.
    EXPECT_TRUE(map.values.Assign(c.levels.data(), c.levels.size()));
    // Without a holes string the map's holes stay unallocated.
    if (!c.holes.empty()) {
        EXPECT_TRUE(map.holes.Allocate(c.holes.size()));
        for (std::size_t i = 0; i < c.holes.size(); ++i)
            map.holes[i] = c.holes[i] == 'h';
    }
    map.width = c.width;
    map.height = c.height;
    return map;
}

using Key = std::array<float, 3>;

// The checks of a cut solid written Z up over the default square.
void ExpectCutSolid(const std::vector<Triangle>& triangles, const CutSolidCase& c) {
    ASSERT_FALSE(triangles.empty());
    // Counts each edge by its direction. In a closed surface with consistent winding, every edge
    // is used once each way by two neighbouring triangles. Corners are matched by their exact
    // coordinates, so the smallest gap between neighbours shows as an edge without a partner.
    std::map<std::pair<Key, Key>, int> directed;
    double volume = 0.0;
    float bottom = INFINITY;
    for (const Triangle& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            ++directed[{t[k], t[(k + 1) % 3]}];
            bottom = std::min(bottom, t[k][2]);
        }
        const auto& [a, b, d] = t;
        // Adds the signed volume of the tetrahedron from the origin to each triangle. For a closed
        // surface the sum is the enclosed volume, positive only if the triangles face outward.
        volume += (double{a[0]} * (double{b[1]} * d[2] - double{b[2]} * d[1]) -
                   double{a[1]} * (double{b[0]} * d[2] - double{b[2]} * d[0]) +
                   double{a[2]} * (double{b[0]} * d[1] - double{b[1]} * d[0])) /
                  6.0;
    }
    for (const auto& [edge, uses] : directed) {
        EXPECT_EQ(uses, 1);
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
    }
    EXPECT_GT(volume, 0.0);
    EXPECT_EQ(CountBodies(triangles), c.bodies);
    // Every corner stands on a kept cell's corner, and no triangle lies over
    // a cut cell: its centre is on a kept cell or on a cell's side (a wall).
    const int dx = c.width - 1, dz = c.height - 1;
    // The square runs from -50 to 50. In the islands a cell is 20 wide, so x = -10 is grid point
    // 2.
    const double cellX = 100.0 / dx, cellZ = 100.0 / dz;
    // False outside the grid, so a corner on the border can ask about all four cells around it.
    const auto kept = [&](int ix, int iz) {
        return ix >= 0 && iz >= 0 && ix < dx && iz < dz && c.kept[iz][ix] == '#';
    };
    for (const Triangle& t : triangles) {
        double cx = 0.0, cz = 0.0;
        for (const Vertex& v : t) {
            // The file's Y runs against the grid's z, hence the minus sign.
            const double gx = (v[0] + 50.0) / cellX, gz = (-v[1] + 50.0) / cellZ;
            const int px = static_cast<int>(std::lround(gx)),
                      pz = static_cast<int>(std::lround(gz));
            EXPECT_NEAR(gx, px, 1e-4);
            EXPECT_NEAR(gz, pz, 1e-4);
            EXPECT_TRUE(kept(px - 1, pz - 1) || kept(px - 1, pz) || kept(px, pz - 1) ||
                        kept(px, pz))
                << "a corner at " << px << ", " << pz;
            cx += gx / 3.0;
            cz += gz / 3.0;
        }
        // A wall stands on a grid line, so its centre has a whole number in x or z. A triangle
        // over half a cell, such as (0,0), (1,0), (0,1), has its centre at a third and is told
        // apart by that.
        const bool onSide =
            std::fabs(cx - std::round(cx)) < 1e-4 || std::fabs(cz - std::round(cz)) < 1e-4;
        if (!onSide) {
            EXPECT_TRUE(kept(static_cast<int>(cx), static_cast<int>(cz)))
                << "over cut cell " << static_cast<int>(cx) << ", " << static_cast<int>(cz);
        }
    }
}

class CutSolidExport : public ::testing::TestWithParam<CutSolidCase> {};

TEST_P(CutSolidExport, StlAndThreeMfAreClosedOutwardAndOnlyOverTheKeptCells) {
    const CutSolidCase& c = GetParam();
    const BrightnessMap map = MapOf(c);
    TerrainRecipe recipe;
    // One division a cell puts the mesh points on the samples, so the kept rows can be compared
    // cell by cell.
    recipe.divisionsX = c.width - 1;
    recipe.divisionsZ = c.height - 1;
    recipe.cutBelow = c.cutBelow;
    recipe.nodataMode = kNodataCut;
    TerrainMesh mesh;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMesh(map, recipe, mesh));
    ScratchFolder folder;
    std::string stlPath = folder.File("cut.stl"), threeMfPath = folder.File("cut.3mf");
    ASSERT_TRUE(ExportStl(mesh, c.quads, 2.0, stlPath, nullptr).Ok());
    ASSERT_TRUE(Export3mf(mesh, c.quads, 2.0, threeMfPath, nullptr).Ok());
    const StlFile stl = ReadStl(stlPath);
    ASSERT_TRUE(stl.read);
    {
        SCOPED_TRACE("STL");
        ExpectCutSolid(stl.triangles, c);
    }
    const ThreeMfFile package = Read3mf(threeMfPath);
    ASSERT_TRUE(package.read);
    // Two islands are still one mesh object in the package; CountBodies tells them apart by their
    // triangles.
    EXPECT_EQ(package.meshObjects, 1);
    {
        SCOPED_TRACE("3MF");
        ExpectCutSolid(package.triangles, c);
    }
    // Exact equality, order included: both formats must write the same floats in the same
    // sequence.
    EXPECT_EQ(package.triangles, stl.triangles);
    FreeTerrainMesh(mesh);
}

// The surface formats write the cut surface alone: PLY read back, its
// points those of the kept cells and its faces over them.
TEST_P(CutSolidExport, PlyHoldsTheKeptCellsAlone) {
    const CutSolidCase& c = GetParam();
    const BrightnessMap map = MapOf(c);
    TerrainRecipe recipe;
    recipe.divisionsX = c.width - 1;
    recipe.divisionsZ = c.height - 1;
    recipe.cutBelow = c.cutBelow;
    recipe.nodataMode = kNodataCut;
    TerrainMesh mesh;
    ASSERT_EQ(WorkResult::Done, BuildRecipeMesh(map, recipe, mesh));
    ScratchFolder folder;
    std::string path = folder.File("cut.ply");
    ASSERT_TRUE(ExportPly(mesh, c.quads, path, nullptr).Ok());
    const std::string bytes = ReadWholeFile(path);
    const std::size_t end = bytes.find("end_header\n");
    ASSERT_NE(end, std::string::npos);
    std::istringstream header(bytes.substr(0, end));
    // -1 stays if the header lacks the element, as sscanf leaves its target alone on a line that
    // does not match.
    long vertices = -1, faces = -1;
    for (std::string line; std::getline(header, line);) {
        std::sscanf(line.c_str(), "element vertex %ld", &vertices);
        std::sscanf(line.c_str(), "element face %ld", &faces);
    }
    EXPECT_EQ(vertices, mesh.pointCount);
    // With quads, two triangles of the mesh are written as one face.
    EXPECT_EQ(faces, c.quads ? mesh.faceCount / 2 : mesh.faceCount);
    const int dx = c.width - 1, dz = c.height - 1;
    // 11 is the length of "end_header" and its newline; the binary points begin right after.
    const char* at = bytes.data() + end + 11;
    std::vector<std::array<float, 3>> points(static_cast<std::size_t>(vertices));
    std::memcpy(points.data(), at, points.size() * 12);
    at += points.size() * 12;
    const int corners = c.quads ? 4 : 3;
    for (long f = 0; f < faces; ++f) {
        // A face is one byte with its number of corners, then a 4-byte index for each: 13 bytes
        // for a triangle, 17 for a quad.
        ASSERT_EQ(*at, corners);
        std::int32_t index[4];
        std::memcpy(index, at + 1, 4 * corners);
        at += 1 + 4 * corners;
        double x = 0.0, z = 0.0;
        for (int k = 0; k < corners; ++k) {
            // Here z is the third coordinate and is not negated. The mean of the corners lies
            // inside the cell, so cutting off the fraction gives its number: corners at 3 and 4
            // average 3.5, cell 3.
            x += (points.at(index[k])[0] + 50.0) * dx / 100.0 / corners;
            z += (points.at(index[k])[2] + 50.0) * dz / 100.0 / corners;
        }
        EXPECT_EQ(c.kept[static_cast<int>(z)][static_cast<int>(x)], '#') << x << ", " << z;
    }
    // Nothing may follow the last face.
    EXPECT_EQ(at, bytes.data() + bytes.size());
    FreeTerrainMesh(mesh);
}

INSTANTIATE_TEST_SUITE_P(Maps, CutSolidExport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
