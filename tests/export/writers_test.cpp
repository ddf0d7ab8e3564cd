// The three writers on small terrains, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "export/anim8or_export.h"
#include "export/text_writer.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/face_normals.h"
#include "terrain/face_walk.h"
#include "terrain/terrain_document.h"
#include "tests/export/export_test_support.h"

namespace {

// Runs the Anim8or, Videoscape and Wavefront writers on small meshes and compares the files they
// leave with expected text. The level terrain is checked against literals, which are kept with
// plain newlines and passed through WithCrLf before the comparison. Larger grids are checked by
// counting lines or by printing the expected lines from the mesh itself. In the fixture, Build
// fills terrain, Export hands its mesh to ExportMesh, and that runs a writer in the scratch folder
// and reads the file back. Tests that write the same name again either rewrite the file or remove
// it first.
const char kAnim8orHead[] =
    "header {\n"
    "  version { \"0.7\" }\n"
    "  build { \"2001.10.31\" }\n"
    "}\n"
    "environment {\n"
    "  grid { 1 10 50 50 }\n"
    "  framerate { 24 }\n"
    "}\n"
    "object { \"object01\"\n"
    "  mesh {\n"
    "    name { \"mesh01\" }\n"
    "    base {\n"
    "      origin { (1.0395 1.4553 0) }\n"
    "    }\n"
    "    material { \" -- default --\" }\n"
    "    smoothangle { 45 }\n";

// Points run along Z first, then X: index 1 is (-50, 50) in X and Z, index 2 is (50, -50). The
// text stops inside the open faces block, so each test adds its face lines and the three closing
// braces. The quad test uses it too, so "2 faces" counts triangles there as well.
const char kAnim8orLevelBody[] =
    "    /* 4 points, 2 faces, 4 uvCoords */\n"
    "    materiallist {\n"
    "      materialname { \" -- default --\" }\n"
    "    }\n"
    "    points {\n"
    "      (-50.000000 0.000000 -50.000000)\n"
    "      (-50.000000 0.000000 50.000000)\n"
    "      (50.000000 0.000000 -50.000000)\n"
    "      (50.000000 0.000000 50.000000)\n"
    "    }\n"
    "    texcoords {\n"
    "      (0 0) (0 1) (1 0) (1 1)\n"
    "    }\n"
    "    faces {\n";

// The second line is the point count. No face count follows the points, so the same text serves
// triangles and quads.
const char kVideoscapeLevelPoints[] =
    "3DG1\n"
    "4\n"
    "-50.000000 0.000000 -50.000000\n"
    "-50.000000 0.000000 50.000000\n"
    "50.000000 0.000000 -50.000000\n"
    "50.000000 0.000000 50.000000\n";

// Both arguments must end their own last line. The newline after the normals then makes one empty
// line, and the two after the faces make the two empty lines that close the file. The count of
// faces stays 2 for a single quad.
std::string WavefrontLevel(const char* normals, const char* faces) {
    return std::string(
               "# Object \"object01\":\n"
               "# ComRec:\n"
               "g mesh01\n"
               "# No. points 4:\n"
               "v -50.000000 0.000000 -50.000000\n"
               "v -50.000000 0.000000 50.000000\n"
               "v 50.000000 0.000000 -50.000000\n"
               "v 50.000000 0.000000 50.000000\n"
               "\n"
               "# No. normals 2:\n") +
           normals +
           "\n"
           "# No. texture coordinates 4:\n"
           "vt 0 0\n"
           "vt 0 1\n"
           "vt 1 0\n"
           "vt 1 1\n"
           "\n"
           "# No. faces 2:\n" +
           faces + "\n\n";
}

// One normal for each triangle, written out again even when the two are equal.
const char kLevelNormals[] =
    "vn 0.000000 1.000000 0.000000\n"
    "vn 0.000000 1.000000 0.000000\n";

class WritersTest : public ::testing::Test {
protected:
    // The level 1 x 1 terrain: four black pixels, heights 0.
    void BuildLevelTerrain() {
        // A fatal failure returns only from the function it happens in, so the tests wrap their
        // call to this helper in ASSERT_NO_FATAL_FAILURE as well.
        ASSERT_NO_FATAL_FAILURE(terrain.Build(2, 2, {0, 0, 0, 0}, 1, 1, 10.0));
    }

    // Runs writer on "name" in the scratch folder; returns the file's bytes.
    std::string Export(Writer writer, const std::string& name, bool quads = false) {
        return ExportMesh(writer, terrain.mesh, name, quads);
    }

    // Takes the mesh as an argument, so that a hand-made one can be written without Build.
    std::string ExportMesh(Writer writer, const TerrainMesh& mesh, const std::string& name,
                           bool quads) {
        // The writer gets this string by reference and may add an extension. Reading back through
        // the same variable finds the file even when name had none.
        std::string path = folder.File(name);
        // EXPECT and not ASSERT: gtest's fatal checks return without a value and do not compile in
        // a function that returns a string.
        EXPECT_TRUE(writer(mesh, quads, path, nullptr));
        return ReadWholeFile(path);
    }

    BuiltTerrain terrain;
    ScratchFolder folder;
};

TEST_F(WritersTest, LevelTerrainAsAnim8or) {
    ASSERT_NO_FATAL_FAILURE(BuildLevelTerrain());
    EXPECT_EQ(Export(ExportAnim8or, "level.an8"),
              WithCrLf(std::string(kAnim8orHead) + kAnim8orLevelBody +
                       "      3 4 0 -1 ( (0 0) (2 0) (1 0) )\n"
                       "      3 4 0 -1 ( (1 0) (2 0) (3 0) )\n"
                       "    }\n"
                       "  }\n"
                       "}\n"));
    // The two triangles 0 2 1 and 1 2 3 share the edge 1-2 and merge into 0 2 3 1. The quad line
    // ends in "))" while the triangle line has a space between the brackets; the comparison is
    // exact, so the difference must stay.
    EXPECT_EQ(Export(ExportAnim8or, "quads.an8", true),
              WithCrLf(std::string(kAnim8orHead) + kAnim8orLevelBody +
                       "      4 4 0 -1 ( (0 0) (2 0) (3 0) (1 0))\n"
                       "    }\n"
                       "  }\n"
                       "}\n"));
}

TEST_F(WritersTest, LevelTerrainAsVideoscape) {
    ASSERT_NO_FATAL_FAILURE(BuildLevelTerrain());
    const std::string triangles = Export(ExportVideoscape, "level.obj");
    EXPECT_EQ(triangles, WithCrLf(std::string(kVideoscapeLevelPoints) + "3 0 2 1 0xbf8fb9\n"
                                                                        "3 1 2 3 0xbf8fb9\n"));
    // Spells out the line ends by hand, so this check does not lean on WithCrLf: 4 + 2 + 1 + 2 = 9
    // bytes.
    EXPECT_EQ(triangles.substr(0, 9), "3DG1\r\n4\r\n");
    EXPECT_EQ(Export(ExportVideoscape, "quads.obj", true),
              WithCrLf(std::string(kVideoscapeLevelPoints) + "4 0 2 3 1 0xbf8fb9\n"));
}

TEST_F(WritersTest, LevelTerrainAsWavefront) {
    ASSERT_NO_FATAL_FAILURE(BuildLevelTerrain());
    const std::string triangles = Export(ExportWavefront, "level.obj");
    // Indices count from 1 here and the corners run the other way round than in the other two
    // formats: triangle 0 2 1 becomes points 1, 2, 3, and 1 2 3 becomes 2, 4, 3. The third number
    // is the triangle's normal.
    EXPECT_EQ(triangles, WithCrLf(WavefrontLevel(kLevelNormals,
                                                 "f 1/1/1 2/1/1 3/1/1\n"
                                                 "f 2/1/2 4/1/2 3/1/2\n")));
    // The last face line, then exactly two empty lines.
    EXPECT_EQ(triangles.substr(triangles.size() - 11), "3/1/2\r\n\r\n\r\n");
    // The quad 0 2 3 1 is written backwards as 2 4 3 1. Its first two corners carry normal 2 and
    // its last two normal 1, so both triangles' normals stay in use.
    EXPECT_EQ(Export(ExportWavefront, "quads.obj", true),
              WithCrLf(WavefrontLevel(kLevelNormals, "f 2/1/2 4/1/2 3/1/1 1/1/1\n")));
}

TEST_F(WritersTest, RaisedPointTiltsTheWavefrontNormals) {
    // Point 1 samples the bottom-left pixel: (-50, 10, 50).
    ASSERT_NO_FATAL_FAILURE(terrain.Build(2, 2, {0, 0, 0xffffff, 0}, 1, 1, 10.0));
    const std::string text = Export(ExportWavefront, "raised.obj");
    EXPECT_NE(text.find("\r\nv -50.000000 10.000000 50.000000\r\n"), std::string::npos);
    // For the first triangle, P (-50, 0, -50), Q (50, 0, -50) and R (-50, 10, 50) give (Q - R) x
    // (P - Q) = (0, 10000, -1000). Its length is about 10049.9, hence 0.995037 and -0.099504. The
    // second triangle gives (1000, 10000, 0).
    EXPECT_NE(text.find("\r\n# No. normals 2:\r\n"
                        "vn 0.000000 0.995037 -0.099504\r\n"
                        "vn 0.099504 0.995037 0.000000\r\n\r\n"),
              std::string::npos);
}

// A height near the float limit: the cross products pass it as floats.
TEST_F(WritersTest, HugeHeightStillWritesUnitNormals) {
    ASSERT_NO_FATAL_FAILURE(terrain.Build(2, 2, {0, 0, 0xffffff, 0}, 1, 1, 3e38));
    const std::string text = Export(ExportWavefront, "steep.obj");
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // The first cross product is about (0, 1e4, -3e40), while a float ends near 3.4e38. Held as a
    // float, the large part would become infinity, and dividing infinity by an infinite length
    // gives nan. The 1e4 left over is too small to show in six decimals.
    EXPECT_NE(text.find("\r\n# No. normals 2:\r\n"
                        "vn 0.000000 0.000000 -1.000000\r\n"
                        "vn 1.000000 0.000000 0.000000\r\n\r\n"),
              std::string::npos)
        << text.substr(text.find("# No. normals"), 100);
}

TEST_F(WritersTest, PathIsCompletedInPlaceAndAnExistingFileIsRewritten) {
    ASSERT_NO_FATAL_FAILURE(BuildLevelTerrain());
    const struct {
        Writer writer;
        const char* extension;
    } cases[] = {{ExportAnim8or, ".an8"}, {ExportVideoscape, ".obj"}, {ExportWavefront, ".obj"}};
    for (const auto& c : cases) {
        const std::string final = folder.File(std::string("terrain") + c.extension);
        // Far longer than the new text, so a file that was overwritten without being cut would
        // keep a tail of '~' and its old size.
        WriteWholeFile(final, std::string(100000, '~'));
        std::string path = folder.File("terrain");
        ASSERT_TRUE(c.writer(terrain.mesh, false, path, nullptr));
        EXPECT_EQ(path, final);
        const std::string text = ReadWholeFile(final);
        EXPECT_LT(text.size(), 2000u);
        EXPECT_EQ(text.find('~'), std::string::npos);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{std::string("terrain") + c.extension});
        // Videoscape and Wavefront both end up at terrain.obj, so the file must go before the next
        // case.
        std::filesystem::remove(final);
    }
}

// Line counts on a 3 x 2 terrain: the comments count triangles in both modes.
TEST_F(WritersTest, CountsStayTriangleCountsInQuadMode) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 20; ++i) {
        pixels.push_back(static_cast<std::uint32_t>(i * 0x0b0a09));
    }
    // 3 x 2 cells give 4 * 3 = 12 points and 2 * 6 = 12 triangles, or 6 quads.
    ASSERT_NO_FATAL_FAILURE(terrain.Build(5, 4, pixels, 3, 2, 7.5));
    for (bool quadMode : {false, true}) {
        SCOPED_TRACE(quadMode ? "quads" : "triangles");
        const int faceLines = quadMode ? 6 : 12;

        const std::string videoscape = Export(ExportVideoscape, "counts.obj", quadMode);
        int lines = 0;
        // Steps over both bytes of each line end it has counted.
        for (std::size_t at = 0; (at = videoscape.find("\r\n", at)) != std::string::npos; at += 2) {
            ++lines;
        }
        // Two head lines, twelve points and the faces: 26 lines as triangles, 20 as quads.
        EXPECT_EQ(lines, 12 + 2 + faceLines);
        EXPECT_EQ(videoscape.substr(videoscape.size() - 11), " 0xbf8fb9\r\n");

        const std::string anim8or = Export(ExportAnim8or, "counts.an8", quadMode);
        EXPECT_NE(anim8or.find("    /* 12 points, 12 faces, 4 uvCoords */\r\n"), std::string::npos);
        int an8Faces = 0;
        // The corner count is part of the searched text, so a triangle left over in quad mode is
        // not counted and the total falls short.
        for (std::size_t at = 0;
             (at = anim8or.find(quadMode ? "      4 4 0 -1 (" : "      3 4 0 -1 (", at)) !=
             std::string::npos;
             ++at) {
            ++an8Faces;
        }
        EXPECT_EQ(an8Faces, faceLines);

        const std::string wavefront = Export(ExportWavefront, "counts.obj", quadMode);
        EXPECT_NE(wavefront.find("\r\n# No. points 12:\r\n"), std::string::npos);
        EXPECT_NE(wavefront.find("\r\n# No. normals 12:\r\n"), std::string::npos);
        EXPECT_NE(wavefront.find("\r\n# No. faces 12:\r\n"), std::string::npos);
        int normals = 0, faces = 0;
        // The search text begins with the line end before it, so only lines that start with the
        // tag count.
        for (std::size_t at = 0; (at = wavefront.find("\r\nvn ", at)) != std::string::npos; ++at) {
            ++normals;
        }
        // Every corner: a point 1..12, texture 1, a normal 1..12.
        for (std::size_t at = 0; (at = wavefront.find("\r\nf ", at)) != std::string::npos; ++at) {
            ++faces;
            // Starts behind the line end found at "at"; a search from "at" itself would return
            // that one again. The four bytes skipped below are that line end, the "f" and the
            // space.
            const std::size_t end = wavefront.find("\r\n", at + 2);
            std::istringstream line(wavefront.substr(at + 4, end - at - 4));
            std::string corner;
            int corners = 0;
            while (line >> corner) {
                ++corners;
                int point = 0, texture = 0, normal = 0;
                ASSERT_EQ(std::sscanf(corner.c_str(), "%d/%d/%d", &point, &texture, &normal), 3)
                    << corner;
                EXPECT_TRUE(point >= 1 && point <= 12) << corner;
                EXPECT_EQ(texture, 1) << corner;
                EXPECT_TRUE(normal >= 1 && normal <= 12) << corner;
            }
            EXPECT_EQ(corners, quadMode ? 4 : 3);
        }
        // Twelve in both modes: quads halve the face lines but not the normals.
        EXPECT_EQ(normals, 12);
        EXPECT_EQ(faces, faceLines);
        // The line end of the last face and two empty lines. The check below rules out a third
        // empty line.
        EXPECT_EQ(wavefront.substr(wavefront.size() - 6), "\r\n\r\n\r\n");
        EXPECT_NE(wavefront[wavefront.size() - 7], '\n');
    }
}

// printf's line for a point, a normal or a polygon, and all of a mesh's.
using PointText = std::string (*)(const TerrainPoint& point);
using PolygonText = std::string (*)(const MeshPolygon& polygon);

// A line and its terminating zero must fit into 160 bytes; snprintf cuts a longer one without a
// failure here. The arguments must match the format in number and type.
template <typename... Numbers>
std::string Printed(const char* format, Numbers... numbers) {
    char line[160];
    std::snprintf(line, sizeof line, format, numbers...);
    return line;
}

std::string PointLines(const TerrainMesh& mesh, PointText text) {
    std::string lines;
    for (std::int32_t i = 0; i < mesh.pointCount; ++i)
        lines += text(mesh.points[i]);
    return lines;
}

// The pairing into quads is taken from WalkPolygons and not worked out again here. The literal
// quad lines of the level terrain are what pin it.
std::string PolygonLines(const TerrainMesh& mesh, bool quads, PolygonText text) {
    std::string lines;
    WalkPolygons(mesh.faces.data(), mesh.faceCount, quads,
                 [&](const MeshPolygon& polygon) { lines += text(polygon); });
    return lines;
}

// A grid of several chunks of points and of faces: each line of the file
// names its own point, face and normal, whatever chunk it falls in.
TEST_F(WritersTest, LinesAcrossChunksFollowTheMesh) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 35; ++i)
        pixels.push_back(static_cast<std::uint32_t>(i * 0x070503));
    // 129 * 81 = 10449 points and 2 * 128 * 80 = 20480 triangles.
    ASSERT_NO_FATAL_FAILURE(terrain.Build(7, 5, pixels, 128, 80, 9.0));
    const TerrainMesh& mesh = terrain.mesh;
    // Guards the premise of the test: with a larger kChunkItems the grid could fit into one chunk,
    // and the checks below would say nothing about the seams.
    ASSERT_GT(mesh.pointCount, kChunkItems);
    ASSERT_GT(mesh.faceCount, 2 * kChunkItems);
    // Face f's normal: the unit vector of (Q - R) x (P - Q).
    std::string normals;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        const TerrainPoint p = mesh.points[mesh.faces[f][0]], q = mesh.points[mesh.faces[f][1]],
                           r = mesh.points[mesh.faces[f][2]];
        // The order of the operands sets the sign. On level ground this product points up; with
        // the two edges swapped it would point down.
        const FaceNormal n = UnitCross({p.x - q.x, p.y - q.y, p.z - q.z},
                                       {q.x - r.x, q.y - r.y, q.z - r.z}, {0.0f, 1.0f, 0.0f});
        normals += Printed("vn %f %f %f\r\n", n.x, n.y, n.z);
    }

    // Each row pairs a writer with the text it must produce for a point and for a polygon. The
    // lambdas must stay without captures, or they no longer convert to the plain function pointers
    // PointText and PolygonText.
    const struct {
        const char* name;
        Writer writer;
        PointText point;
        PolygonText polygon;
    } writers[] = {
        {"Anim8or", ExportAnim8or,
         [](const TerrainPoint& p) { return Printed("      (%f %f %f)\r\n", p.x, p.y, p.z); },
         [](const MeshPolygon& q) {
             const std::int32_t* c = q.corner;
             return q.count == 3
                        ? Printed("      3 4 0 -1 ( (%d 0) (%d 0) (%d 0) )\r\n", c[0], c[1], c[2])
                        : Printed("      4 4 0 -1 ( (%d 0) (%d 0) (%d 0) (%d 0))\r\n", c[0], c[1],
                                  c[2], c[3]);
         }},
        {"Videoscape", ExportVideoscape,
         [](const TerrainPoint& p) { return Printed("%f %f %f\r\n", p.x, p.y, p.z); },
         [](const MeshPolygon& q) {
             const std::int32_t* c = q.corner;
             return q.count == 3 ? Printed("3 %d %d %d 0xbf8fb9\r\n", c[0], c[1], c[2])
                                 : Printed("4 %d %d %d %d 0xbf8fb9\r\n", c[0], c[1], c[2], c[3]);
         }},
        {"Wavefront", ExportWavefront,
         [](const TerrainPoint& p) { return Printed("v %f %f %f\r\n", p.x, p.y, p.z); },
         [](const MeshPolygon& q) {
             const std::int32_t* c = q.corner;
             // Normals are numbered from 1 by triangle. In a quad, n belongs to the first triangle
             // and n + 1 to the second, so face 0 with corners 0 2 3 1 gives "f 2/1/2 4/1/2 3/1/1
             // 1/1/1".
             const int n = q.face + 1;
             return q.count == 3 ? Printed("f %d/1/%d %d/1/%d %d/1/%d\r\n", c[0] + 1, n, c[2] + 1,
                                           n, c[1] + 1, n)
                                 : Printed("f %d/1/%d %d/1/%d %d/1/%d %d/1/%d\r\n", c[3] + 1, n + 1,
                                           c[2] + 1, n + 1, c[1] + 1, n, c[0] + 1, n);
         }},
    };
    for (const auto& w : writers) {
        for (const bool quads : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (quads ? ", quads" : ", triangles"));
            // No extension is given, so the writer adds its own; the removal below has to pick the
            // same one.
            const std::string file = Export(w.writer, "chunks", quads);
            // Each block once, whole: no chunk lost, doubled or out of place.
            for (const std::string& block :
                 {PointLines(mesh, w.point), PolygonLines(mesh, quads, w.polygon)}) {
                // The block must appear as one unbroken run, which catches a lost, repeated or
                // misplaced line inside it. The next check looks for its first 64 bytes from both
                // ends of the file: both searches must meet at one place, so the block was not
                // written twice.
                const std::size_t at = file.find(block);
                EXPECT_NE(at, std::string::npos);
                EXPECT_EQ(file.rfind(block.substr(0, 64)), file.find(block.substr(0, 64)));
            }
            if (w.writer == ExportWavefront) {
                // The line ends around the text pin both sides: the normals begin on a line of
                // their own, and an empty line follows the last one. This holds for quads too.
                EXPECT_NE(file.find("\r\n" + normals + "\r\n"), std::string::npos);
            }
            std::filesystem::remove(
                folder.File(w.writer == ExportAnim8or ? "chunks.an8" : "chunks.obj"));
        }
    }
}

// Z up turns the points and the normals as a quarter turn about X does,
// (x, y, z) -> (x, -z, y), the middle row's 0 without a sign, the normals
// then up along Z; every other line, the faces among them, stays as it was.
TEST_F(WritersTest, WavefrontZUpTurnsPointsAndNormalsAndKeepsTheRest) {
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 9; ++i) {
        pixels.push_back(static_cast<std::uint32_t>(i * 0x1b1a19));
    }
    ASSERT_NO_FATAL_FAILURE(terrain.Build(3, 3, pixels, 4, 2, 7.5));
    // Keeps empty lines as empty strings, so they are compared as well. Text after the last line
    // end would be dropped.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos;
             at = end + 2)
            split.push_back(text.substr(at, end - at));
        return split;
    };
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        const std::vector<std::string> y = lines(Export(ExportWavefront, "y.obj", quads));
        const std::vector<std::string> z = lines(Export(ExportWavefrontZUp, "z.obj", quads));
        // Fatal, because the loop below indexes z by the positions of y.
        ASSERT_EQ(z.size(), y.size());
        int turned = 0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            SCOPED_TRACE(y[i]);
            // rfind with position 0 asks whether the line starts with the tag. The space in "v "
            // keeps the "vt" lines out, and they must match unchanged.
            if (y[i].rfind("v ", 0) != 0 && y[i].rfind("vn ", 0) != 0) {
                EXPECT_EQ(z[i], y[i]);
                continue;
            }
            ++turned;
            std::istringstream was(y[i]), is(z[i]);
            std::string wasTag, isTag, isY;
            double a[3], b[3];
            was >> wasTag >> a[0] >> a[1] >> a[2];
            is >> isTag >> b[0] >> isY >> b[2];
            b[1] = std::stod(isY);
            EXPECT_EQ(isTag, wasTag);
            // Exact equality works because both sides are parsed from printed decimals, and the
            // turn only moves numbers and flips a sign. A point (-50, 0, 50) must come out as
            // (-50, -50, 0).
            EXPECT_TRUE(b[0] == a[0] && b[1] == -a[2] && b[2] == a[1]) << z[i];
            // Negative zero equals zero as a number, so the comparison above would accept
            // "-0.000000"; only the text shows the sign.
            if (a[2] == 0) {
                EXPECT_EQ(isY, "0.000000");
            }
            if (isTag == "vn") {
                EXPECT_GT(b[2], 0.9);
            }
        }
        // 5 * 3 = 15 points and 2 * 4 * 2 = 16 normals, 31 in all. Without this count, files with
        // no such lines would pass.
        EXPECT_EQ(turned, terrain.mesh.pointCount + terrain.mesh.faceCount);
    }
}

TEST_F(WritersTest, FaceWithoutAreaGetsTheUpwardNormal) {
    // Points 0 and 1 coincide, so the first face has an edge of length zero. The second face's
    // corners lie on one line with equal steps of (3, 3, 3). Both cross products are zero and have
    // no direction to scale to length 1.
    TerrainPoint points[] = {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    TerrainFace faces[] = {{{0, 1, 2}}, {{1, 2, 3}}};
    TerrainMesh flat;
    ASSERT_TRUE(flat.points.Assign(points, 4));
    ASSERT_TRUE(flat.faces.Assign(faces, 2));
    // The counts are fields apart from the arrays, so a mesh made by hand must set them to the
    // lengths assigned above.
    flat.pointCount = 4;
    flat.faceCount = 2;
    EXPECT_NE(ExportMesh(ExportWavefront, flat, "flat.obj", false)
                  .find("\r\n# No. normals 2:\r\n"
                        "vn 0.000000 1.000000 0.000000\r\n"
                        "vn 0.000000 1.000000 0.000000\r\n"),
              std::string::npos);
}

}  // namespace
