// The 3MF package as a zip and as a model: read back by lib3mf, the same
// triangles as the STL of the same terrain, and a plain zip that an
// independent reader (Python's zipfile) takes whole, its CRCs right.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_solid.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"

namespace {

std::vector<std::uint32_t> Relief(int width, int height) {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.push_back(0x010101u * static_cast<std::uint32_t>((x * 37 + y * 91) % 256));
    return colours;
}

// What Python's zipfile says of a package: its entries' names and methods,
// "zip64" for any ZIP64 record or extra field, and the first entry whose
// CRC is wrong.
std::string ZipReport(const std::string& path) {
    const std::string command =
        "python3 -c 'import sys, zipfile\n"
        "data = open(sys.argv[1], \"rb\").read()\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "out = [i.filename + \":\" + str(i.compress_type) for i in z.infolist()]\n"
        "if b\"PK\\x06\\x06\" in data or b\"PK\\x06\\x07\" in data or "
        "any(i.extra for i in z.infolist()): out.append(\"zip64\")\n"
        "bad = z.testzip()\n"
        "out.append(\"crc \" + (bad or \"right\"))\n"
        "print(\" \".join(out))' '" +
        path + "' 2>&1";
    std::string report;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            report += buffer;
        pclose(pipe);
    }
    return report;
}

struct PackageCase {
    const char* name;
    int divisions;
    bool quads;
    bool simplified;
};

// Large enough that the model's text runs over many chunks and batches.
const PackageCase kCases[] = {
    {"dense", 420, false, false},
    {"quads", 60, true, false},
    {"simplified", 120, false, true},
};

class ThreeMfPackage : public ::testing::TestWithParam<PackageCase> {};

TEST_P(ThreeMfPackage, HoldsTheStlTrianglesInAPlainZip) {
    const PackageCase& c = GetParam();
    BuiltTerrain terrain;
    terrain.Build(c.divisions + 1, c.divisions + 1, Relief(c.divisions + 1, c.divisions + 1),
                  c.divisions, c.divisions, 10.0);
    TerrainMesh simple;
    const TerrainMesh* mesh = &terrain.mesh;
    if (c.simplified) {
        ASSERT_EQ(
            SimplifyTerrainMesh(terrain.map, c.divisions, c.divisions, 10.0, {}, {0.05, 0}, simple),
            WorkResult::Done);
        mesh = &simple;
    }
    ScratchFolder folder;
    std::string stl = folder.File("terrain.stl");
    std::string package = folder.File("terrain.3mf");
    ASSERT_TRUE(ExportStl(*mesh, c.quads, 2.0, stl, nullptr));
    ASSERT_TRUE(Export3mf(*mesh, c.quads, 2.0, package, nullptr));
    const StlFile expected = ReadStl(stl);
    const ThreeMfFile read = Read3mf(package);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.meshObjects, 1);
    EXPECT_EQ(read.buildItems, 1);
    ASSERT_EQ(read.triangles.size(), expected.triangles.size());
    double worst = 0.0;
    for (std::size_t t = 0; t < read.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                worst = std::max(worst, std::fabs(double{read.triangles[t][k][a]} -
                                                  expected.triangles[t][k][a]));
    // Millionths cut from the float product, a few ulps at 50 mm.
    EXPECT_LT(worst, 1e-5);
    EXPECT_EQ(ZipReport(package),
              "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 crc right\n");
    if (c.simplified) FreeTerrainMesh(simple);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreeMfPackage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Several solids, one object and one build item each, read back in order.
TEST(ThreeMfPackagePieces, EachPieceIsItsOwnObject) {
    BuiltTerrain terrain;
    terrain.Build(9, 9, Relief(9, 9), 8, 8, 10.0);
    std::vector<ThreeMfPiece> pieces(3);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(DescribeTerrainSolid(terrain.mesh, false, 2.0, pieces[i].solid));
        pieces[i].name = "piece <" + std::to_string(i) + "> & co";
        pieces[i].moved = i > 0;
        pieces[i].moveX = 110.0f * static_cast<float>(i);
    }
    ScratchFolder folder;
    std::string path = folder.File("pieces.3mf");
    ASSERT_TRUE(Export3mfPieces(pieces, path, nullptr));
    const ThreeMfFile read = Read3mf(path);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.meshObjects, 3);
    EXPECT_EQ(read.buildItems, 3);
    EXPECT_EQ(read.triangles.size(), 3 * static_cast<std::size_t>(pieces[0].solid.triangleCount));
    EXPECT_EQ(ZipReport(path),
              "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 crc right\n");
}

}  // namespace
