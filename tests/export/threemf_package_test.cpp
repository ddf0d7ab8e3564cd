// The 3MF package as a zip and as a model: read back by lib3mf, the same
// triangles as the STL of the same terrain, and a plain zip that an
// independent reader (Python's zipfile) takes whole, its CRCs right; its
// colours, and a banded solid as one object of a part a band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "conversion/band_export.h"
#include "export/stl_export.h"
#include "export/threemf_bands.h"
#include "export/threemf_export.h"
#include "terrain/colour_ramp.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_solid.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"

namespace {

// A grey picture of width by height samples, row by row. Multiplying a level below 256 by 0x010101
// copies it into all three channels: x = 3, y = 2 gives (111 + 182) % 256 = 37, or 0x252525. The
// remainder makes the relief jump wherever the sum passes a multiple of 256.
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
    // The Python program stands in single quotes for the shell, so it may use double quotes alone,
    // and path must hold no single quote either. Errors are sent to the same pipe, so a package
    // Python can't open gives a report that no expected text matches.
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
    // Stays empty when the pipe can't be opened, which fails the callers' comparisons.
    std::string report;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // A line longer than the buffer comes in several reads; appending each joins it again.
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            report += buffer;
        pclose(pipe);
    }
    return report;
}

// The text of entry name in the zip at path, as Python's zipfile reads it.
std::string ZipEntry(const std::string& path, const std::string& name) {
    // Quoted as in ZipReport, with the entry's name as a second argument. write adds no newline of
    // its own, unlike print, so the text returned is the entry's alone.
    const std::string command =
        "python3 -c 'import sys, zipfile\n"
        "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())' '" +
        path + "' '" + name + "' 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        // Read by count and not by line, so the length of a line doesn't matter and a zero byte
        // would not end the text early.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The signed volume of the tetrahedron from the origin to t, a · (b × c) / 6. Summed over a closed
// surface it gives the volume enclosed, positive when the corners run counterclockwise seen from
// outside. Corners (1,0,0), (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6. The
// products are taken in double, where the product of two floats is exact.
double SignedVolume(const Triangle& t) {
    const Vertex &a = t[0], &b = t[1], &c = t[2];
    return (double{a[0]} * (double{b[1]} * c[2] - double{b[2]} * c[1]) -
            double{a[1]} * (double{b[0]} * c[2] - double{b[2]} * c[0]) +
            double{a[2]} * (double{b[0]} * c[1] - double{b[1]} * c[0])) /
           6.0;
}

// One mesh to export both ways. divisions counts the cells along each side, so the picture has
// divisions + 1 samples a side; name ends the test's name and so must be made of letters, digits
// or underscores.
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

// The same mesh goes through both writers and the STL is the reference. Triangles are compared
// index by index and corner by corner, so the package must keep the STL's order as well as its
// shape.
TEST_P(ThreeMfPackage, HoldsTheStlTrianglesInAPlainZip) {
    const PackageCase& c = GetParam();
    BuiltTerrain terrain;
    // One sample a grid point: 420 cells need 421 samples.
    terrain.Build(c.divisions + 1, c.divisions + 1, Relief(c.divisions + 1, c.divisions + 1),
                  c.divisions, c.divisions, 10.0);
    TerrainMesh simple;
    const TerrainMesh* mesh = &terrain.mesh;
    if (c.simplified) {
        // simple is filled in this case alone, which is why the matching free at the end has the
        // same condition.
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
    // Must stop the test when it fails, since the loop below uses the package's indexes on the
    // STL's triangles.
    ASSERT_EQ(read.triangles.size(), expected.triangles.size());
    // The largest difference of all coordinates is kept and checked once, so a shifted model gives
    // one failure and not one for each corner.
    double worst = 0.0;
    for (std::size_t t = 0; t < read.triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                worst = std::max(worst, std::fabs(double{read.triangles[t][k][a]} -
                                                  expected.triangles[t][k][a]));
    // Millionths cut from the float product, a few ulps at 50 mm.
    EXPECT_LT(worst, 1e-5);
    // 8 is the zip format's number for deflate; a stored entry would show 0. The names must come
    // in this order, and a ZIP64 record or any extra field would put the word zip64 before the
    // CRC's result.
    EXPECT_EQ(ZipReport(package),
              "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 crc right\n");
    if (c.simplified) FreeTerrainMesh(simple);
}

// The case's name replaces the index in the test's name, as in
// Cases/ThreeMfPackage.HoldsTheStlTrianglesInAPlainZip/dense.
INSTANTIATE_TEST_SUITE_P(Cases, ThreeMfPackage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Several solids, one object and one build item each, read back in order.
TEST(ThreeMfPackagePieces, EachPieceIsItsOwnObject) {
    BuiltTerrain terrain;
    terrain.Build(9, 9, Relief(9, 9), 8, 8, 10.0);
    std::vector<ThreeMfPiece> pieces(3);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(DescribeTerrainSolid(terrain.mesh, false, 2.0, pieces[i].solid));
        // The characters <, > and & have a meaning in XML, so a name written without escaping
        // would break the model's text and the read below.
        pieces[i].name = "piece <" + std::to_string(i) + "> & co";
        // The first piece has no move and the others have 110 and 220, so items with and without
        // one are both written.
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
    // The three solids describe one mesh, so the first one's count stands for each.
    EXPECT_EQ(read.triangles.size(), 3 * static_cast<std::size_t>(pieces[0].solid.triangleCount));
    EXPECT_EQ(ZipReport(path),
              "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 crc right\n");
}

// A colour of its own for each point, so that a corner shows whose it took.
std::vector<std::uint8_t> PointColours(std::int32_t count) {
    // Three bytes a point, red, green, blue, so point i starts at 3 * i. Point 300 gets 49, 76,
    // 100. The remainders 251 and 253 share no factor, so the first two bytes together repeat only
    // after 63503 points.
    std::vector<std::uint8_t> colours;
    for (std::int32_t i = 0; i < count; ++i) {
        colours.push_back(static_cast<std::uint8_t>(i % 251));
        colours.push_back(static_cast<std::uint8_t>(i * 7 % 253));
        colours.push_back(static_cast<std::uint8_t>(i / 3 % 255));
    }
    return colours;
}

// The mesh point whose footprint is at (x, y) of the file, or -1.
class Footprints {
public:
    // A mesh has its height in y and a file in z, so a point's place in the file is (x, -z). The
    // mesh is kept by reference and must outlive this object.
    explicit Footprints(const TerrainMesh& mesh) : mesh_(mesh) {
        for (std::int32_t i = 0; i < mesh.pointCount; ++i)
            cells_[Cell(mesh.points[i].x, -mesh.points[i].z)].push_back(i);
    }
    // Looks in the point's cell and the eight around it, because a tiny difference can round two
    // equal places into neighbouring cells. The tolerance of 1e-4 is a hundredth of a cell's
    // width, so no match can lie further off. Height is ignored: a wall's lower corner finds the
    // top point above it.
    std::int32_t Find(float x, float y) const {
        const auto [cx, cy] = Cell(x, y);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find({cx + dx, cy + dy});
                if (found == cells_.end()) continue;
                for (const std::int32_t i : found->second)
                    if (std::fabs(mesh_.points[i].x - x) < 1e-4f &&
                        std::fabs(-mesh_.points[i].z - y) < 1e-4f)
                        return i;
            }
        return -1;
    }

private:
    // Cells are 0.01 wide: x = 1.234 falls in cell 123, x = 1.236 in cell 124.
    static std::pair<long, long> Cell(float x, float y) {
        return {std::lround(x * 100.0f), std::lround(y * 100.0f)};
    }
    const TerrainMesh& mesh_;
    // A list for each cell, since close points may share one.
    std::map<std::pair<long, long>, std::vector<std::int32_t>> cells_;
};

// Every corner of the top and the walls takes the colour of its point, or
// of the point above it; the bottom is grey; the model's text without
// colours is the plain writer's.
TEST(ThreeMfColours, CornersTakeTheirPointsColoursOverAGreyBottom) {
    for (const char* kind : {"grid", "cut", "simplified"}) {
        SCOPED_TRACE(kind);
        // A std::string, so that the comparisons below are of text and not of pointers.
        const std::string name = kind;
        BuiltTerrain terrain;
        terrain.Build(25, 19, Relief(25, 19), 24, 18, 10.0);
        TerrainRecipe recipe;
        recipe.divisionsX = 24;
        recipe.divisionsZ = 18;
        if (name == "cut") recipe.cutBelow = 0.3;
        if (name == "simplified") recipe.maxError = 0.05;
        TerrainMesh mesh;
        ASSERT_EQ(BuildRecipeMesh(terrain.map, recipe, mesh), WorkResult::Done);
        // Makes sure that the simplified case really tests a simplified mesh, and the other two a
        // mesh that isn't.
        ASSERT_EQ(IsSimplified(mesh), name == "simplified");
        // Made after the cut or the simplifying, since colours are indexed by the points of the
        // final mesh and not by those of the grid.
        const std::vector<std::uint8_t> colours = PointColours(mesh.pointCount);
        ScratchFolder folder;
        std::string coloured = folder.File("coloured.3mf");
        std::string plain = folder.File("plain.3mf");
        std::string none = folder.File("none.3mf");
        ASSERT_TRUE(Export3mfColoured(mesh, false, 2.0, colours.data(), coloured));
        ASSERT_TRUE(Export3mf(mesh, false, 2.0, plain));
        ASSERT_TRUE(Export3mfColoured(mesh, false, 2.0, nullptr, none));
        EXPECT_EQ(ZipEntry(none, "3D/3dmodel.model"), ZipEntry(plain, "3D/3dmodel.model"));
        EXPECT_EQ(ZipReport(coloured),
                  "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 crc right\n");

        const ThreeMfFile read = Read3mf(coloured);
        ASSERT_TRUE(read.read);
        ASSERT_EQ(read.colours.size(), read.triangles.size());
        const ThreeMfFile uncoloured = Read3mf(plain);
        // Colours must change neither the positions nor the order of the triangles.
        EXPECT_EQ(uncoloured.triangles, read.triangles);
        // The lowest height in the file, taken from the triangles themselves so that the exact
        // comparisons below hold.
        float bottom = read.triangles.front()[0][2];
        for (const Triangle& t : read.triangles)
            for (const Vertex& v : t)
                bottom = std::min(bottom, v[2]);
        const Footprints footprints(mesh);
        int faults = 0, bottoms = 0;
        // Ends after the triangle that brings the faults to five, so that a wholly wrong colouring
        // doesn't flood the output.
        for (std::size_t t = 0; t < read.triangles.size() && faults < 5; ++t) {
            const Triangle& triangle = read.triangles[t];
            // All three corners must be at the bottom: a wall triangle may have two there, but has
            // one above and takes its points' colours.
            const bool onBottom =
                triangle[0][2] == bottom && triangle[1][2] == bottom && triangle[2][2] == bottom;
            bottoms += onBottom;
            for (int k = 0; k < 3; ++k) {
                std::int64_t expected = 0x808080;
                if (!onBottom) {
                    const std::int32_t i = footprints.Find(triangle[k][0], triangle[k][1]);
                    ASSERT_GE(i, 0);
                    const std::uint8_t* rgb = colours.data() + 3 * i;
                    // Packed as 0xRRGGBB, the form of the colours read back: 49, 76, 100 becomes
                    // 0x314c64.
                    expected = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
                }
                if (read.colours[t][k] != expected) {
                    ++faults;
                    ADD_FAILURE() << "triangle " << t << " corner " << k << ": " << std::hex
                                  << read.colours[t][k] << " instead of " << expected;
                }
            }
        }
        // Without a bottom triangle the grey would have gone unchecked.
        EXPECT_GT(bottoms, 0);
        FreeTerrainMesh(mesh);
    }
}

// A solid cut at three levels into four bands, each of a step of the ramp:
// one object, as many parts as bands in PrusaSlicer's configuration, each
// closed and outward, of its band's colour, their volumes the solid's.
TEST(ThreeMfBands, OneObjectOfAClosedPartABandInItsColour) {
    BuiltTerrain terrain;
    std::vector<std::uint32_t> greys;
    // The levels stay between 7 and 247, so nothing wraps and the relief is smooth; x = 0 gives
    // 127 in each row.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 21; ++x)
            greys.push_back(0x010101u * static_cast<std::uint32_t>(
                                            127.5 + 120.0 * std::sin(0.5 * x) * std::cos(0.4 * y)));
    terrain.Build(21, 17, greys, 20, 16, 10.0);
    // Sharp steps of heights 0 to 100: red, green, blue, white.
    int badLine = 0;
    // A height given twice makes a step: red ends at 25 and green begins there, with no blend
    // between.
    const std::optional<ColourRamp> ramp = ParseColourRamp(
        "0 255 0 0\n25 255 0 0\n25 0 255 0\n50 0 255 0\n50 0 0 255\n75 0 0 255\n"
        "75 255 255 255\n100 255 255 255\n",
        badLine);
    ASSERT_TRUE(ramp.has_value());
    MapHeights heights;
    heights.lowest = 0.0;
    heights.highest = 100.0;
    // A quarter, a half and three quarters of the height of 10, to fall on the ramp's steps at 25,
    // 50 and 75 of 100.
    const std::vector<float> levels = {2.5f, 5.0f, 7.5f};
    ScratchFolder folder;
    // Given without its extension; the writer puts it on and hands the whole path back.
    std::string path = folder.File("bands");
    std::vector<std::string> written;
    ASSERT_TRUE(WriteHeightBands3mf(terrain.mesh, false, 2.0, levels, 10.0, *ramp, heights, path,
                                    nullptr, &written));
    EXPECT_EQ(path, folder.File("bands.3mf"));
    EXPECT_EQ(written, std::vector<std::string>{path});
    EXPECT_EQ(ZipReport(path),
              "[Content_Types].xml:8 _rels/.rels:8 3D/3dmodel.model:8 "
              "Metadata/Slic3r_PE_model.config:8 crc right\n");

    const ThreeMfFile read = Read3mf(path);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.meshObjects, 1);
    EXPECT_EQ(read.buildItems, 1);
    const std::string config = ZipEntry(path, "Metadata/Slic3r_PE_model.config");
    // Captures a part's first triangle, last triangle and name. The name must be the first
    // metadata after the volume's tag for a match.
    const std::regex volume(
        "<volume firstid=\"(\\d+)\" lastid=\"(\\d+)\">\\s*<metadata type=\"volume\" "
        "key=\"name\" value=\"([^\"]*)\"/>");
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::vector<std::string> names;
    for (auto m = std::sregex_iterator(config.begin(), config.end(), volume);
         m != std::sregex_iterator(); ++m) {
        ranges.emplace_back(std::stoul((*m)[1]), std::stoul((*m)[2]));
        names.push_back((*m)[3]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"terrain-band-1", "terrain-band-2", "terrain-band-3",
                                               "terrain-band-4"}));
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges.front().first, 0u);
    // lastid is the last triangle itself, not one past it, hence the + 1.
    EXPECT_EQ(ranges.back().second + 1, read.triangles.size());

    TerrainSolid solid;
    ASSERT_TRUE(DescribeTerrainSolid(terrain.mesh, false, 2.0, solid));
    // The uncut solid's volume, to compare with the bands' sum. Its corners are turned to the
    // file's axes by a rotation, which keeps the volume and its sign.
    double whole = 0.0;
    WalkSolidTriangles(solid, [&](const SolidTriangle& t) {
        Triangle turned;
        for (int k = 0; k < 3; ++k)
            turned[k] = {t.corner[k].x, -t.corner[k].z, t.corner[k].y};
        whole += SignedVolume(turned);
    });
    const std::int64_t expected[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    double sum = 0.0;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        SCOPED_TRACE("band " + std::to_string(k + 1));
        // With the checks of the first and last range above, this leaves no triangle outside the
        // parts and none in two.
        if (k > 0) {
            EXPECT_EQ(ranges[k].first, ranges[k - 1].second + 1);
        }
        // How often each edge is walked in each direction, by position. In a closed surface the
        // neighbour across an edge walks it the other way, so a to b once needs b to a once.
        std::map<std::pair<Vertex, Vertex>, int> directed;
        double volume = 0.0;
        int strays = 0;
        for (std::size_t t = ranges[k].first; t <= ranges[k].second; ++t) {
            const Triangle& triangle = read.triangles[t];
            for (int i = 0; i < 3; ++i) {
                ++directed[{triangle[i], triangle[(i + 1) % 3]}];
                strays += read.colours[t][i] != expected[k];
            }
            volume += SignedVolume(triangle);
        }
        EXPECT_EQ(strays, 0) << "corners not of the band's colour";
        int faults = 0;
        for (const auto& [edge, uses] : directed)
            faults += uses != 1 || directed.count({edge.second, edge.first}) != 1;
        EXPECT_EQ(faults, 0) << "edges not used once each way";
        EXPECT_GT(volume, 0.0);
        sum += volume;
    }
    // The faces where two bands meet face opposite ways and cancel in the sum. The tolerance is
    // relative because the file's coordinates are rounded decimals.
    EXPECT_NEAR(sum, whole, 1e-5 * whole);
}

}  // namespace
