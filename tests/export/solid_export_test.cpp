// The printable solids, STL and 3MF, read back and checked as closed,
// outward, non-folding solids enclosing the terrain's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Model/COM/NMR_DLLInterfaces.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"

namespace {

// A 4 x 3 picture: black, white and greys, so that cells are not planar
// and the split of a quad changes the volume.
const std::vector<std::uint32_t> kHills = {0x000000, 0x808080, 0xffffff, 0x404040,
                                           0x202020, 0xc0c0c0, 0x606060, 0xe0e0e0,
                                           0xffffff, 0x101010, 0x909090, 0x303030};
// All mid grey: the lowest point lies everywhere.
const std::vector<std::uint32_t> kLevel(12, 0x808080);

struct SolidCase {
    const char* name;
    bool quads;
    double height;
    int divisionsX;
    int divisionsZ;
    double base;
    const std::vector<std::uint32_t>* colours;
    bool threeMf = true;  // within 3MF's coordinates, 10^9 mm at most
};

const SolidCase kCases[] = {
    {"triangles", false, 10.0, 4, 3, 2.0, &kHills},
    {"quads", true, 10.0, 4, 3, 2.0, &kHills},
    {"negative_triangles", false, -7.5, 3, 5, 2.0, &kHills},
    {"negative_quads", true, -7.5, 5, 3, 2.0, &kHills},
    {"flat_height", false, 0.0, 2, 2, 2.0, &kHills},
    {"one_cell", true, 10.0, 1, 1, 1.0, &kHills},
    {"odd_strip", false, 3.0, 7, 1, 0.5, &kHills},
    // A base of 0 gives the thinnest base, never a bottom on the terrain.
    {"no_base_level", false, 0.0, 3, 3, 0.0, &kLevel},
    {"no_base_hills_quads", true, 10.0, 3, 2, 0.0, &kHills},
    // Far heights: the base is lost in float rounding, the bottom still below.
    {"far_heights", false, 1e8, 3, 2, 2.0, &kLevel},
    {"float_limit", true, 3e38, 2, 2, 2.0, &kLevel, false},
};

ExpectedSolid ExpectedFor(const SolidCase& c) {
    ExpectedSolid expected;
    const std::int64_t boundary = 2 * (c.divisionsX + c.divisionsZ);
    expected.vertices = std::int64_t{c.divisionsX + 1} * (c.divisionsZ + 1) + boundary + 1;
    expected.triangles = 2 * std::int64_t{c.divisionsX} * c.divisionsZ + 3 * boundary;
    return expected;
}

// What both formats must hold: the bottom where the base puts it, the
// volume the grid encloses above it, the picture's top-left corner at the
// back left (Z up: a terrain point (x, y, z) at (x, -z, y)). The positions
// read back may be off by rounding (3MF's text has six decimals).
void ExpectTerrainSolid(const std::vector<Triangle>& triangles, const SolidCase& c,
                        const TerrainMesh& mesh, double rounding) {
    const SolidFacts facts = ExpectClosedSolid(triangles, ExpectedFor(c));
    float lowest = mesh.points[0].y;
    for (int i = 0; i < mesh.pointCount; ++i)
        lowest = std::min(lowest, mesh.points[i].y);
    EXPECT_NEAR(facts.lowestTop, lowest, rounding + std::abs(lowest) * 1e-7);
    const double wanted = double{lowest} - std::max(c.base, 0.01);
    if (static_cast<float>(wanted) < lowest) {
        EXPECT_NEAR(facts.bottom, static_cast<float>(wanted), rounding + std::abs(wanted) * 1e-7);
    }
    const double volume =
        TerrainVolumeAbove(mesh, c.divisionsX, c.divisionsZ, c.quads, facts.bottom);
    EXPECT_GT(facts.volume, 0.0);
    EXPECT_NEAR(facts.volume, volume, std::abs(volume) * 1e-9 + facts.area * rounding);
    const TerrainPoint topLeft = mesh.points[0];
    bool found = false;
    for (const Triangle& t : triangles) {
        for (const Vertex& v : t) {
            found = found || (v[0] == -50.0f && v[1] == 50.0f &&
                              std::abs(v[2] - topLeft.y) <= rounding + std::abs(topLeft.y) * 1e-7);
        }
    }
    EXPECT_TRUE(found) << "the picture's top-left corner is not at (-50, 50, its height)";
}

class SolidExport : public ::testing::TestWithParam<SolidCase> {};

TEST_P(SolidExport, StlIsAClosedOutwardSolidOfTheTerrainsVolume) {
    const SolidCase& c = GetParam();
    BuiltTerrain terrain;
    terrain.Build(4, 3, *c.colours, c.divisionsX, c.divisionsZ, c.height);
    ScratchFolder folder;
    std::string path = folder.File("terrain");
    ASSERT_TRUE(ExportStl(terrain.mesh, c.quads, c.base, path));
    EXPECT_EQ(path, folder.File("terrain.stl"));
    const StlFile stl = ReadStl(path);
    ASSERT_TRUE(stl.read) << "the size does not agree with the triangle count";
    EXPECT_NE(stl.header.rfind("solid", 0), 0u) << "a text STL's header";
    EXPECT_TRUE(stl.attributesZero);
    ExpectTerrainSolid(stl.triangles, c, terrain.mesh, 0.0);
    // Each normal is the unit right-hand normal of its corners as written.
    for (std::size_t i = 0; i < stl.triangles.size(); ++i) {
        const Triangle& t = stl.triangles[i];
        const double u[3] = {double{t[1][0]} - t[0][0], double{t[1][1]} - t[0][1],
                             double{t[1][2]} - t[0][2]};
        const double v[3] = {double{t[2][0]} - t[0][0], double{t[2][1]} - t[0][1],
                             double{t[2][2]} - t[0][2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(stl.normals[i][k], n[k] / length, 1e-5) << "triangle " << i;
        }
    }
}

TEST_P(SolidExport, ThreeMfIsTheSameSolidInMillimetres) {
    const SolidCase& c = GetParam();
    BuiltTerrain terrain;
    terrain.Build(4, 3, *c.colours, c.divisionsX, c.divisionsZ, c.height);
    ScratchFolder folder;
    std::string path = folder.File("terrain");
    if (!c.threeMf) {
        EXPECT_FALSE(Export3mf(terrain.mesh, c.quads, c.base, path));
        EXPECT_TRUE(folder.Entries().empty());
        return;
    }
    ASSERT_TRUE(Export3mf(terrain.mesh, c.quads, c.base, path));
    EXPECT_EQ(path, folder.File("terrain.3mf"));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"terrain.3mf"});
    const ThreeMfFile file = Read3mf(path);
    ASSERT_TRUE(file.read);
    EXPECT_EQ(file.unit, static_cast<DWORD>(NMR::MODELUNIT_MILLIMETER));
    EXPECT_EQ(file.objects, 1);
    EXPECT_EQ(file.meshObjects, 1);
    EXPECT_EQ(file.buildItems, 1);
    ExpectTerrainSolid(file.triangles, c, terrain.mesh, 5e-7);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidExport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SolidWriter = WriteResult (*)(const TerrainMesh&, bool, double, std::string&, WorkProgress*);

// The volume between a simplified top and the plane y = bottom: the top is
// a height field over the footprint its faces tile.
double SimplifiedVolumeAbove(const TerrainMesh& mesh, double bottom) {
    double volume = 0.0;
    for (int f = 0; f < mesh.faceCount; ++f) {
        const TerrainPoint& a = mesh.points[mesh.faces[f][0]];
        const TerrainPoint& b = mesh.points[mesh.faces[f][1]];
        const TerrainPoint& c = mesh.points[mesh.faces[f][2]];
        const double area = std::abs((double{b.x} - a.x) * (double{c.z} - a.z) -
                                     (double{b.z} - a.z) * (double{c.x} - a.x)) /
                            2.0;
        volume += area * ((double{a.y} + b.y + c.y) / 3.0 - bottom);
    }
    return volume;
}

// A simplified top has no cells: the walls and the bottom follow its
// outline, and quad mode is ignored.
TEST(SimplifiedSolidExport, StlAndThreeMfCloseOverASimplifiedTop) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
            colours.push_back(0x010101u * static_cast<std::uint32_t>((x * 37 + y * 91) % 256));
    BuiltTerrain terrain;
    terrain.Build(17, 13, colours, 16, 12, 10.0);
    TerrainMesh simple;
    ASSERT_EQ(SimplifyTerrainMesh(terrain.map, 16, 12, 10.0, {}, {0.05, 0}, simple),
              WorkResult::Done);
    ASSERT_LT(simple.faceCount, terrain.mesh.faceCount);
    ExpectedSolid expected;
    expected.vertices = std::int64_t{simple.pointCount} + simple.outlineCount + 1;
    expected.triangles = std::int64_t{simple.faceCount} + 3 * simple.outlineCount;
    const struct {
        SolidWriter writer;
        bool stl;
        double rounding;
    } writers[] = {{ExportStl, true, 0.0}, {Export3mf, false, 5e-7}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.stl ? "STL" : "3MF");
        ScratchFolder folder;
        std::string path = folder.File("terrain");
        ASSERT_TRUE(w.writer(simple, true, 2.0, path, nullptr));
        const std::vector<Triangle> triangles =
            w.stl ? ReadStl(path).triangles : Read3mf(path).triangles;
        const SolidFacts facts = ExpectClosedSolid(triangles, expected);
        const double volume = SimplifiedVolumeAbove(simple, facts.bottom);
        EXPECT_NEAR(facts.volume, volume, volume * 1e-9 + facts.area * w.rounding);
    }
    FreeTerrainMesh(simple);
}

// Without cells on both axes there is no solid: nothing is written, and a
// file already there stays as it was.
TEST(SolidExportRefusal, NoDivisionsOnAnAxisWritesNothing) {
    const struct { int divisionsX, divisionsZ; } grids[] = {{0, 3}, {4, 0}, {0, 0}};
    const struct {
        SolidWriter writer;
        const char* name;
    } writers[] = {{ExportStl, "old.stl"}, {Export3mf, "old.3mf"}};
    for (const auto& grid : grids) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(grid.divisionsX) + "x" +
                         std::to_string(grid.divisionsZ));
            BuiltTerrain terrain;
            terrain.Build(4, 3, kHills, grid.divisionsX, grid.divisionsZ, 10.0);
            ScratchFolder folder;
            WriteWholeFile(folder.File(w.name), "before");
            for (const bool quads : {false, true}) {
                std::string path = folder.File(w.name);
                EXPECT_FALSE(w.writer(terrain.mesh, quads, 2.0, path, nullptr));
            }
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{w.name});
            EXPECT_EQ(ReadWholeFile(folder.File(w.name)), "before");
        }
    }
}

// A folder that does not exist: the writers fail and leave nothing.
TEST(SolidExportRefusal, UnwritablePlaceFails) {
    BuiltTerrain terrain;
    terrain.Build(4, 3, kHills, 4, 3, 10.0);
    ScratchFolder folder;
    for (const SolidWriter writer : {ExportStl, Export3mf}) {
        std::string path = folder.File("missing/terrain");
        EXPECT_FALSE(writer(terrain.mesh, false, 2.0, path, nullptr));
    }
    EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
