// A terrain cut into tiles: the pieces hold exactly the whole top's points,
// touch with the same points, stand closed over one common bottom, and are
// written one file per piece or as one 3MF package of objects.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Model/COM/NMR_DLLInterfaces.h"
#include "conversion/tile_export.h"
#include "export/export_formats.h"
#include "export/stl_export.h"
#include "terrain/terrain_build.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "terrain/terrain_solid.h"
#include "terrain/terrain_tiles.h"
#include "tests/export/export_test_support.h"
#include "tests/export/solid_check.h"
#include "tests/support/language.h"

namespace {

using Point = std::tuple<float, float, float>;

// A rough picture, so that a simplified mesh keeps few points but the
// diagonals of its triangles run every way.
std::vector<std::uint32_t> Rough(int width, int height) {
    // The x * y term makes the step from one sample to the next differ from row to row, so
    // neighbouring cells don't slope alike. x = 2, y = 3 gives (74 + 273 + 42) % 256 = 133, or
    // 0x858585.
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.push_back(0x010101u *
                              static_cast<std::uint32_t>((x * 37 + y * 91 + x * y * 7) % 256));
    return colours;
}

// The mesh's positions as a set, compared exactly. Points at one position count once, so the set
// is as large as pointCount only when no two points coincide.
std::set<Point> PointsOf(const TerrainMesh& mesh) {
    std::set<Point> points;
    for (std::int32_t i = 0; i < mesh.pointCount; ++i)
        points.insert({mesh.points[i].x, mesh.points[i].y, mesh.points[i].z});
    return points;
}

// The points of mesh on the line x = at (or z = at when alongZ is false).
std::set<Point> PointsOnLine(const TerrainMesh& mesh, bool alongX, float at) {
    // alongX true compares each point's x with at, false its z. The comparison is exact, so at
    // must be a coordinate taken from a mesh, as FootprintOf gives it.
    std::set<Point> points;
    for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
        const TerrainPoint p = mesh.points[i];
        if ((alongX ? p.x : p.z) == at) points.insert({p.x, p.y, p.z});
    }
    return points;
}

// The extent of a mesh in its own x and z, its height left out.
struct Footprint {
    float x0, x1, z0, z1;
};

Footprint FootprintOf(const TerrainMesh& mesh) {
    // Starts from the first point, so the mesh must have at least one.
    Footprint f{mesh.points[0].x, mesh.points[0].x, mesh.points[0].z, mesh.points[0].z};
    for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
        f.x0 = std::min(f.x0, mesh.points[i].x);
        f.x1 = std::max(f.x1, mesh.points[i].x);
        f.z0 = std::min(f.z0, mesh.points[i].z);
        f.z1 = std::max(f.z1, mesh.points[i].z);
    }
    return f;
}

// What a piece's solid, written Z up as (x, -z, y), is expected to be.
ExpectedSolid ExpectedPiece(const TerrainMesh& piece, std::int32_t boundary) {
    const Footprint f = FootprintOf(piece);
    ExpectedSolid expected;
    expected.halfX = (double{f.x1} - f.x0) / 2.0;
    expected.halfZ = (double{f.z1} - f.z0) / 2.0;
    // The file's y is -z, so the range changes ends as well as sign: z from 1 to 3 becomes y from
    // -3 to -1.
    expected.sides = {f.x0, f.x1, -f.z1, -f.z0};
    // The bottom repeats each boundary point and adds one in its middle. Each boundary edge then
    // takes two wall triangles and one bottom triangle. A piece of a single cell has 4 points, 2
    // faces and a boundary of 4, so 4 + 4 + 1 = 9 vertices and 2 + 12 = 14 triangles.
    expected.vertices = std::int64_t{piece.pointCount} + boundary + 1;
    expected.triangles = std::int64_t{piece.faceCount} + 3 * boundary;
    return expected;
}

// A terrain by its cells and the tiles to cut it into; quads is handed on to the solid's
// description.
struct TileCase {
    const char* name;
    int divisionsX, divisionsZ;
    int tilesX, tilesZ;
    double maxError;  // 0: the dense grid
    bool quads;
};

// Tiles that divide the cells (8 in 2), that don't (7 in 3, 17 in 4), and that are down to one
// cell each (3 x 2 in 3 x 2).
const TileCase kTileCases[] = {
    {"dense_equal", 8, 6, 2, 3, 0.0, false},
    {"dense_unequal_quads", 7, 5, 3, 2, 0.0, true},
    {"dense_one_cell_each", 3, 2, 3, 2, 0.0, false},
    {"simplified_equal", 32, 24, 2, 2, 0.05, false},
    {"simplified_unequal", 33, 17, 3, 4, 0.1, false},
};

class Tiles : public testing::TestWithParam<TileCase> {};

// The dense grid is cut as it is; with a maxError the mesh is simplified first and then cut. The
// checks go from the pieces together, to the edges between neighbours, to each piece alone as a
// solid written and read back.
TEST_P(Tiles, PiecesHoldTheWholeTopTouchWithTheSamePointsAndStandClosedOnOneBottom) {
    const TileCase& c = GetParam();
    BuiltTerrain terrain;
    terrain.Build(c.divisionsX + 1, c.divisionsZ + 1, Rough(c.divisionsX + 1, c.divisionsZ + 1),
                  c.divisionsX, c.divisionsZ, 10.0);
    TerrainMesh simple;
    const TerrainMesh* whole = &terrain.mesh;
    if (c.maxError > 0.0) {
        // Starts above both error limits of the cases, so the check below fails unless the call
        // sets it.
        double reached = 1.0;
        SimplifyLimits limits{c.maxError, 0};
        // The simplifier is told the tiles so that it keeps each grid point on the lines between
        // them; the cut needs triangles that end on those lines.
        limits.tilesX = c.tilesX;
        limits.tilesZ = c.tilesZ;
        ASSERT_EQ(SimplifyTerrainMesh(terrain.map, c.divisionsX, c.divisionsZ, 10.0, {}, limits,
                                      simple, &reached),
                  WorkResult::Done);
        // The error bound holds, and the lines between pieces are whole.
        EXPECT_LE(reached, c.maxError);
        EXPECT_LT(simple.pointCount, terrain.mesh.pointCount);
        // The grid indexes of the points kept. Indexes run along z first: point (x, z) is x *
        // (divisionsZ + 1) + z, so with 24 divisions in z the point (16, 3) is 16 * 25 + 3 = 403.
        std::set<std::int32_t> kept(simple.gridIndex.data(),
                                    simple.gridIndex.data() + simple.pointCount);
        for (int i = 1; i < c.tilesX; ++i)
            for (int z = 0; z <= c.divisionsZ; ++z)
                EXPECT_TRUE(
                    kept.count(TileLine(i, c.divisionsX, c.tilesX) * (c.divisionsZ + 1) + z));
        for (int i = 1; i < c.tilesZ; ++i)
            for (int x = 0; x <= c.divisionsX; ++x)
                EXPECT_TRUE(
                    kept.count(x * (c.divisionsZ + 1) + TileLine(i, c.divisionsZ, c.tilesZ)));
        whole = &simple;
    }
    std::vector<TerrainTile> tiles;
    ASSERT_EQ(CutTerrainTiles(*whole, c.divisionsX, c.divisionsZ, c.tilesX, c.tilesZ, tiles),
              WorkResult::Done);
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.tilesX * c.tilesZ));

    // Neighbours both hold the points on their common edge, so points are compared as a set. A
    // face belongs to one piece, so the faces are simply added up, and a face lost or doubled
    // changes the sum.
    std::set<Point> together;
    std::int64_t faces = 0;
    for (const TerrainTile& tile : tiles) {
        const std::set<Point> points = PointsOf(tile.mesh);
        together.insert(points.begin(), points.end());
        faces += tile.mesh.faceCount;
    }
    EXPECT_EQ(together, PointsOf(*whole));
    EXPECT_EQ(faces, whole->faceCount);

    // Neighbours share their edge's points, float for float.
    const auto at = [&](int r, int col) -> const TerrainMesh& {
        // Pieces come row by row: with 2 columns, row 2 and column 1 are at 2 * 2 + 1 = 5.
        return tiles[static_cast<std::size_t>(r * c.tilesX + col)].mesh;
    };
    for (int r = 0; r < c.tilesZ; ++r) {
        for (int col = 0; col < c.tilesX; ++col) {
            EXPECT_EQ(tiles[static_cast<std::size_t>(r * c.tilesX + col)].row, r);
            EXPECT_EQ(tiles[static_cast<std::size_t>(r * c.tilesX + col)].column, col);
            if (col + 1 < c.tilesX) {
                // The right side of one piece must be the left side of the next, with no
                // tolerance: a difference in the last bit would leave a gap between them.
                const float edge = FootprintOf(at(r, col)).x1;
                EXPECT_EQ(FootprintOf(at(r, col + 1)).x0, edge);
                const std::set<Point> left = PointsOnLine(at(r, col), true, edge);
                // An edge has at least its two ends; without this, two empty sets would pass as
                // equal.
                EXPECT_GE(left.size(), 2u);
                EXPECT_EQ(left, PointsOnLine(at(r, col + 1), true, edge));
            }
            if (r + 1 < c.tilesZ) {
                // Rows go towards greater z, so the next row begins where this one ends.
                const float edge = FootprintOf(at(r, col)).z1;
                EXPECT_EQ(FootprintOf(at(r + 1, col)).z0, edge);
                EXPECT_EQ(PointsOnLine(at(r, col), false, edge),
                          PointsOnLine(at(r + 1, col), false, edge));
            }
        }
    }

    // Each piece a closed outward solid over the whole terrain's bottom.
    float bottom = 0.0f;
    // Taken from the whole top and not from each piece, whose lowest points differ; pieces with a
    // bottom of their own would not stand level side by side.
    ASSERT_TRUE(SolidBottom(*whole, 2.0, bottom));
    for (const TerrainTile& tile : tiles) {
        SCOPED_TRACE("piece " + std::to_string(tile.row) + "," + std::to_string(tile.column));
        TerrainSolid solid;
        ASSERT_TRUE(DescribeTerrainSolidOver(tile.mesh, c.quads, bottom, solid));
        ScratchFolder folder;
        std::string path = folder.File("piece.stl");
        ASSERT_TRUE(ExportStlSolid(solid, path));
        const StlFile file = ReadStl(path);
        ASSERT_TRUE(file.read);
        // The boundary's length comes from the solid just described, because a simplified piece
        // has fewer points on its border than the grid has.
        const SolidFacts facts =
            ExpectClosedSolid(file.triangles, ExpectedPiece(tile.mesh, solid.boundaryCount));
        EXPECT_EQ(facts.bottom, bottom);
    }
    FreeTerrainMesh(simple);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tiles, testing::ValuesIn(kTileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TilesRefusal, MorePiecesThanCellsButNotACutTerrain) {
    // As many tiles as cells is the most allowed, and one more in either direction is refused. No
    // cells at all with a single tile passes, since one tile cuts nothing. The last three cut the
    // terrain, by its holes, by level or by both, and must pass as well. NAN for cutBelow means no
    // cut by level.
    const struct {
        int divisionsX, divisionsZ, tilesX, tilesZ;
        int nodataMode;
        double cutBelow;
        bool refused;
    } cases[] = {
        {4, 3, 4, 3, kNodataLowest, NAN, false}, {4, 3, 5, 1, kNodataLowest, NAN, true},
        {4, 3, 1, 4, kNodataLowest, NAN, true},  {0, 3, 1, 1, kNodataLowest, NAN, false},
        {4, 3, 2, 2, kNodataCut, NAN, false},    {4, 3, 2, 1, kNodataLowest, 0.5, false},
        {4, 3, 1, 1, kNodataCut, 0.5, false},
    };
    for (const auto& c : cases) {
        TerrainRecipe recipe;
        recipe.divisionsX = c.divisionsX;
        recipe.divisionsZ = c.divisionsZ;
        recipe.tilesX = c.tilesX;
        recipe.tilesZ = c.tilesZ;
        recipe.nodataMode = c.nodataMode;
        recipe.cutBelow = c.cutBelow;
        const std::string refusal = TilesRefusal(recipe);
        // An empty text means that the recipe is accepted.
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
        // The message must name the option to change.
        if (c.refused) EXPECT_NE(refusal.find("--tiles"), std::string::npos) << refusal;
        // The recipe's general check must give the same words, and for the accepted cases must
        // find nothing else to refuse.
        EXPECT_EQ(RecipeRefusal(recipe), refusal);
    }
}

// Five numbers in their places, in both languages.
TEST(TilesRefusal, InBothLanguages) {
    // 5 tiles over 4 cells is one too many in X, while 2 over 3 in Z would do; the message still
    // gives both ranges.
    TerrainRecipe recipe;
    recipe.divisionsX = 4;
    recipe.divisionsZ = 3;
    recipe.tilesX = 5;
    recipe.tilesZ = 2;
    // Checked before the language is switched, so the test relies on French being the one in force
    // at its start.
    EXPECT_EQ(TilesRefusal(recipe),
              "Morceaux refusés : 5x2 pour un terrain de 4 x 3 cases ; --tiles va de 1 à 4 en X et "
              "de 1 à 3 en Z");
    test_support::ScopedLanguage english("en");
    EXPECT_EQ(TilesRefusal(recipe),
              "Tiles refused: 5x2 for a terrain of 4 x 3 cells; --tiles goes from 1 to 4 in X and "
              "from 1 to 3 in Z");
}

TEST(TileLines, EqualWhenTheTilesDivideTheCells) {
    // Line i is at i * cells / tiles, rounded. The first line is always 0 and the last the number
    // of cells, so the tiles cover the whole grid whatever the rounding between.
    EXPECT_EQ(TileLine(0, 12, 3), 0);
    EXPECT_EQ(TileLine(1, 12, 3), 4);
    EXPECT_EQ(TileLine(3, 12, 3), 12);
    // 7 cells in 3: 2, 3, 2 (2.33 and 4.67 rounded).
    EXPECT_EQ(TileLine(1, 7, 3), 2);
    EXPECT_EQ(TileLine(2, 7, 3), 5);
    // Halves go up: 5 cells in 2 are 3 and 2.
    EXPECT_EQ(TileLine(1, 5, 2), 3);
}

// Lets a unique_ptr give a lib3mf object back, so that ReadPackage can return early without
// leaking. unique_ptr doesn't call it for a null pointer.
struct Release {
    void operator()(NMR::PLib3MFBase* instance) const { NMR::lib3mf_release(instance); }
};
using Handle = std::unique_ptr<NMR::PLib3MFBase, Release>;

// One object of a package as lib3mf reads it, with its build item's move.
struct PackageObject {
    std::string name;
    std::vector<Triangle> triangles;
    // Kept apart from the triangles, which are as the object stores them, before the move.
    float moveX = 0.0f, moveY = 0.0f;
};

// Goes through the build items and not the objects, so the result is in build order and an object
// that no item places is left out. A package that can't be read gives an empty list, which the
// callers' check of the size catches.
std::vector<PackageObject> ReadPackage(const std::string& path) {
    std::vector<PackageObject> objects;
    NMR::PLib3MFModel* model = nullptr;
    NMR::PLib3MFModelReader* reader = nullptr;
    if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK) return objects;
    // Each pointer goes into its handle right after the call that fills it. The handles are
    // released in reverse order, the model last.
    const Handle modelHandle(model);
    if (NMR::lib3mf_model_queryreader(model, "3mf", &reader) != LIB3MF_OK) return objects;
    const Handle readerHandle(reader);
    if (NMR::lib3mf_reader_readfromfileutf8(reader, path.c_str()) != LIB3MF_OK) return objects;
    NMR::PLib3MFModelBuildItemIterator* items = nullptr;
    NMR::lib3mf_model_getbuilditems(model, &items);
    const Handle itemsHandle(items);
    BOOL more = false;
    // movenext comes before each getcurrent, the first one included; more turns false once the
    // items are used up.
    while (NMR::lib3mf_builditemiterator_movenext(items, &more) == LIB3MF_OK && more) {
        NMR::PLib3MFModelBuildItem* item = nullptr;
        NMR::lib3mf_builditemiterator_getcurrent(items, &item);
        const Handle itemHandle(item);
        NMR::PLib3MFModelObjectResource* resource = nullptr;
        NMR::lib3mf_builditem_getobjectresource(item, &resource);
        const Handle resourceHandle(resource);
        PackageObject object;
        NMR::MODELTRANSFORM move{};
        NMR::lib3mf_builditem_getobjecttransform(item, &move);
        // The move is in the fourth column of the transform: x in row 0, y in row 1.
        object.moveX = move.m_fFields[0][3];
        object.moveY = move.m_fFields[1][3];
        // Zeroed, so the name is an empty text if the call writes nothing. The names expected,
        // such as terrain-1-3, are far shorter than 64 bytes.
        char name[64] = {};
        ULONG needed = 0;
        NMR::lib3mf_object_getnameutf8(resource, name, sizeof name, &needed);
        object.name = name;
        DWORD vertexCount = 0, triangleCount = 0;
        NMR::lib3mf_meshobject_getvertexcount(resource, &vertexCount);
        NMR::lib3mf_meshobject_gettrianglecount(resource, &triangleCount);
        // Sized from the counts just read, because the two calls below write straight into these
        // arrays.
        std::vector<NMR::MODELMESHVERTEX> vertices(vertexCount);
        std::vector<NMR::MODELMESHTRIANGLE> indices(triangleCount);
        NMR::lib3mf_meshobject_getvertices(resource, vertices.data(), vertexCount, nullptr);
        NMR::lib3mf_meshobject_gettriangleindices(resource, indices.data(), triangleCount, nullptr);
        for (const NMR::MODELMESHTRIANGLE& t : indices) {
            Triangle triangle;
            for (int i = 0; i < 3; ++i) {
                // at throws on an index past the vertices, so a bad triangle fails the test and
                // doesn't read outside the array.
                const float* p = vertices.at(t.m_nIndices[i]).m_fPosition;
                triangle[i] = {p[0], p[1], p[2]};
            }
            object.triangles.push_back(triangle);
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// The settings not given here keep their defaults, the base's thickness among them, so tests read
// it back from the settings.
TerrainSettings TiledSettings(int divisionsX, int divisionsZ, int tilesX, int tilesZ) {
    TerrainSettings settings;
    settings.divisionsX = divisionsX;
    settings.divisionsZ = divisionsZ;
    settings.tilesX = tilesX;
    settings.tilesZ = tilesZ;
    return settings;
}

// path goes both ways: it comes in as the name asked for and goes out as the file written, or the
// first of them. The base is the settings' own, so a bottom computed from settings.baseThickness
// is the one in the files.
WriteResult WriteTiles(const TerrainMesh& mesh, const TerrainSettings& settings,
                       ExportFormat format, std::string& path, std::vector<std::string>& written) {
    TerrainExport terrain;
    terrain.mesh = &mesh;
    terrain.base = settings.baseThickness;
    return WriteTerrainTiles(mesh, terrain, settings, format, path, &written);
}

TEST(TileExport, ThreeMfHoldsEveryPieceAsItsOwnObjectLaidOutWithAGap) {
    BuiltTerrain terrain;
    terrain.Build(7, 5, Rough(7, 5), 6, 4, 10.0);
    // 6 x 4 cells in 3 x 2 tiles: each piece is 2 x 2 cells.
    const TerrainSettings settings = TiledSettings(6, 4, 3, 2);
    std::vector<TerrainTile> tiles;
    // Cut a second time here, as the reference for what the writer puts in the package.
    ASSERT_EQ(CutTerrainTiles(terrain.mesh, 6, 4, 3, 2, tiles), WorkResult::Done);
    float bottom = 0.0f;
    ASSERT_TRUE(SolidBottom(terrain.mesh, settings.baseThickness, bottom));
    ScratchFolder folder;
    std::string path = folder.File("hills");
    std::vector<std::string> written;
    ASSERT_TRUE(WriteTiles(terrain.mesh, settings, ExportFormat::ThreeMf, path, written));
    // The name was given without an extension, and the path comes back with it.
    EXPECT_EQ(path, folder.File("hills.3mf"));
    EXPECT_EQ(written, std::vector<std::string>{path});
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"hills.3mf"});
    const std::vector<PackageObject> objects = ReadPackage(path);
    ASSERT_EQ(objects.size(), 6u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const TerrainTile& tile = tiles[i];
        SCOPED_TRACE(objects[i].name);
        // Names count from 1 and tiles from 0: row 0, column 2 is terrain-1-3.
        EXPECT_EQ(objects[i].name, "terrain-" + std::to_string(tile.row + 1) + "-" +
                                       std::to_string(tile.column + 1));
        // The move is the gap alone, not the piece's place, since the points keep their
        // coordinates in the whole terrain. Row 1, column 2 moves by two gaps in x and by one in
        // -y, because rows go towards greater z, which is the file's -y.
        EXPECT_EQ(objects[i].moveX, kTileGap * static_cast<float>(tile.column));
        EXPECT_EQ(objects[i].moveY, -kTileGap * static_cast<float>(tile.row));
        TerrainSolid solid;
        ASSERT_TRUE(DescribeTerrainSolidOver(tile.mesh, false, bottom, solid));
        // The triangles read are those before the move, so the sides expected need no gap added.
        const SolidFacts facts =
            ExpectClosedSolid(objects[i].triangles, ExpectedPiece(tile.mesh, solid.boundaryCount));
        EXPECT_EQ(facts.bottom, bottom);
    }
}

TEST(TileExport, EveryOtherFormatWritesOneFilePerPieceNamedByRowAndColumn) {
    BuiltTerrain terrain;
    terrain.Build(5, 4, Rough(5, 4), 4, 3, 10.0);
    // Two columns of 2 cells and three rows of 1 cell.
    const TerrainSettings settings = TiledSettings(4, 3, 2, 3);
    for (const ExportFormatInfo& format : ExportFormats()) {
        // 3MF is the one format that takes all the pieces in a single file; the test above covers
        // it.
        if (format.format == ExportFormat::ThreeMf) continue;
        SCOPED_TRACE(format.name);
        // The extension asked or not, the pieces' names are the same.
        for (const std::string& given :
             {std::string("hills"), std::string("hills") + format.extension}) {
            ScratchFolder folder;
            std::string path = folder.File(given);
            std::vector<std::string> written;
            ASSERT_TRUE(WriteTiles(terrain.mesh, settings, format.format, path, written));
            std::vector<std::string> expected;
            // Row first, then column, both from 1. The extension comes after them even when the
            // name given already had it, and must not appear twice.
            for (const char* piece : {"-1-1", "-1-2", "-2-1", "-2-2", "-3-1", "-3-2"})
                expected.push_back(std::string("hills") + piece + format.extension);
            EXPECT_EQ(folder.Entries(), expected);
            ASSERT_EQ(written.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(written[i], folder.File(expected[i]));
            // With several files written, the path handed back is the first piece's.
            EXPECT_EQ(path, written.front());
        }
    }
}

// Each glTF piece carries its own share of the picture: a point's texture
// coordinate is the one it has in the whole terrain.
TEST(TileExport, AGltfPieceTakesItsShareOfThePicture) {
    BuiltTerrain terrain;
    terrain.Build(8, 6, Rough(8, 6), 7, 5, 10.0);
    ScratchFolder folder;
    std::string path = folder.File("hills");
    std::vector<std::string> written;
    ASSERT_TRUE(
        WriteTiles(terrain.mesh, TiledSettings(7, 5, 3, 2), ExportFormat::Gltf, path, written));
    // One file for each of the 3 x 2 tiles.
    ASSERT_EQ(written.size(), 6u);
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, name)) << error;
        const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
        // Follows an attribute from its accessor to the view and the buffer, adding both offsets,
        // and gives its first byte and its number of elements. The loop below steps by the
        // element's own size, so it takes the data as tightly packed.
        const auto bytes = [&](const char* attribute) {
            const tinygltf::Accessor& accessor =
                model.accessors.at(primitive.attributes.at(attribute));
            const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
            return std::make_pair(
                model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor.byteOffset,
                accessor.count);
        };
        const auto [positions, count] = bytes("POSITION");
        const auto [uvs, uvCount] = bytes("TEXCOORD_0");
        ASSERT_EQ(uvCount, count);
        for (std::size_t i = 0; i < count; ++i) {
            // Copied out because the bytes need not be aligned for a float: 12 bytes for three
            // floats, 8 for two.
            float p[3], uv[2];
            std::memcpy(p, positions + 12 * i, 12);
            std::memcpy(uv, uvs + 8 * i, 8);
            // The whole terrain runs from -50 to 50 in x and in z, so x = -50 is 0, x = 0 is 0.5
            // and x = 50 is 1. A piece that stretched the whole picture over itself would fail
            // here.
            EXPECT_NEAR(uv[0], (p[0] + 50.0) / 100.0, 1e-6);
            EXPECT_NEAR(uv[1], (p[2] + 50.0) / 100.0, 1e-6);
        }
    }
}

TEST(TileExport, APieceThatCannotBeWrittenLeavesNoPieceBehind) {
    BuiltTerrain terrain;
    terrain.Build(5, 4, Rough(5, 4), 4, 3, 10.0);
    const TerrainSettings settings = TiledSettings(4, 3, 2, 2);
    ScratchFolder folder;
    // A folder where the last piece would go.
    std::filesystem::create_directory(folder.File("hills-2-2.stl"));
    // No file can take a folder's name, so the last of the four pieces fails once the others have
    // had their turn.
    std::string path = folder.File("hills.stl");
    std::vector<std::string> written;
    EXPECT_FALSE(WriteTiles(terrain.mesh, settings, ExportFormat::Stl, path, written));
    // A failed write reports no files, and the one entry left is the folder made above.
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"hills-2-2.stl"});
}

// Tiles of a cut terrain: the pieces hold the cut top's points and faces
// alone, each piece a closed outward solid of the kept cells inside it over
// the whole terrain's bottom, a piece with no kept cell left out.
constexpr double H = 0.8, L = 0.1;

// One cut terrain and the pieces it should give. levels and holes go row by row, width samples a
// row; a grid of width x height samples has one cell fewer each way.
struct CutTileCase {
    const char* name;
    int width, height;  // samples, one a grid point
    std::vector<double> levels;
    std::string holes;  // 'h' a hole, cut
    // Between L and H, so that it parts the two; NAN cuts nothing by level and leaves the cutting
    // to the holes.
    double cutBelow;
    int tilesX, tilesZ;
    bool quads;
    std::vector<int> bodies;  // each piece's, rows of pieces first; 0: no piece
};

// A cell is kept when all four of its corners are. In the first case the 3 x 3 high samples leave
// the 2 x 2 cells in the middle of 4 x 4, and the tiles' lines cross between them, so each piece
// gets one cell and one body.
const CutTileCase kCutTileCases[] = {
    {"island_across_four_pieces",
     5,
     5,
     {L, L, L, L, L,  //
      L, H, H, H, L,  //
      L, H, H, H, L,  //
      L, H, H, H, L,  //
      L, L, L, L, L},
     "",
     0.5,
     2,
     2,
     false,
     {1, 1, 1, 1}},
    // Kept cells "#....#" over ".....#": the middle piece has none.
    {"two_islands_a_piece_empty",
     7,
     3,
     {H, H, L, L, L, H, H,  //
      H, H, L, L, L, H, H,  //
      L, L, L, L, L, H, H},
     "",
     0.5,
     3,
     1,
     false,
     {1, 0, 1}},
    {"two_islands_in_one_piece",
     7,
     3,
     {H, H, L, L, L, H, H,  //
      H, H, L, L, L, H, H,  //
      L, L, L, L, L, H, H},
     "",
     0.5,
     1,
     2,
     true,
     {2, 1}},
    // A ring round a hole cut, in 3 x 3 pieces of 1, 2 and 1 cells: the
    // middle piece is all hole.
    {"ring_round_a_hole",
     5,
     5,
     {H, H, H, H, H,  //
      H, H, H, H, H,  //
      H, H, 0, H, H,  //
      H, H, H, H, H,  //
      H, H, H, H, H},
     "............h............",
     NAN,
     3,
     3,
     true,
     {1, 1, 1, 1, 0, 1, 1, 1, 1}},
};

BrightnessMap CutMapOf(const CutTileCase& c) {
    BrightnessMap map;
    EXPECT_TRUE(map.values.Assign(c.levels.data(), c.levels.size()));
    // Without holes the map's hole array stays unallocated. Otherwise the text must have one
    // character a sample, in the order of levels: 25 for 5 x 5.
    if (!c.holes.empty()) {
        EXPECT_TRUE(map.holes.Allocate(c.holes.size()));
        for (std::size_t i = 0; i < c.holes.size(); ++i)
            map.holes[i] = c.holes[i] == 'h' ? 1 : 0;
    }
    map.width = c.width;
    map.height = c.height;
    return map;
}

using Corners = std::array<Point, 3>;

// Corners stay in the face's own order, so two sets are equal only when the faces also start at
// the same corner and turn the same way.
std::set<Corners> FacesOf(const TerrainMesh& mesh) {
    std::set<Corners> faces;
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        Corners corners;
        for (int k = 0; k < 3; ++k) {
            const TerrainPoint p = mesh.points[mesh.faces[f][k]];
            corners[static_cast<std::size_t>(k)] = {p.x, p.y, p.z};
        }
        faces.insert(corners);
    }
    return faces;
}

// The checks of a piece read back from a file, on positions as a slicer
// sees them: every edge once each way, outward, its bodies, its bottom.
void ExpectClosedBodies(const std::vector<Triangle>& triangles, int bodies, float bottom) {
    // With no triangles the edge checks below would have nothing to fail on. The assertion leaves
    // this function alone; the test that called it goes on.
    ASSERT_FALSE(triangles.empty());
    std::map<std::pair<Vertex, Vertex>, int> directed;
    double volume = 0.0;
    // Each corner is an edge's start once, so looking at a alone covers all three corners.
    float lowest = INFINITY;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const Triangle& tri = triangles[t];
        for (int k = 0; k < 3; ++k) {
            const Vertex a = tri[k], b = tri[(k + 1) % 3];
            ++directed[{a, b}];
            lowest = std::min(lowest, a[2]);
        }
        // The tetrahedra from the origin, added up with their signs: positive in the end only if
        // the surface as a whole faces outward.
        const auto& [a, b, d] = tri;
        volume += (double{a[0]} * (double{b[1]} * d[2] - double{b[2]} * d[1]) -
                   double{a[1]} * (double{b[0]} * d[2] - double{b[2]} * d[0]) +
                   double{a[2]} * (double{b[0]} * d[1] - double{b[1]} * d[0])) /
                  6.0;
    }
    for (const auto& [edge, uses] : directed) {
        // A second use in the same direction means a doubled triangle or one turned the wrong way;
        // a missing reverse means an open side.
        EXPECT_EQ(uses, 1);
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
    }
    EXPECT_EQ(CountBodies(triangles), bodies);
    EXPECT_GT(volume, 0.0);
    // Exact, as the bottom is one float handed to each piece and not computed again.
    EXPECT_EQ(lowest, bottom);
}

// Builds the cut terrain that both tests start from. A fatal failure in SetUp skips the test's
// body, and TearDown still runs.
class CutTiles : public testing::TestWithParam<CutTileCase> {
protected:
    void SetUp() override {
        const CutTileCase& c = GetParam();
        map = CutMapOf(c);
        recipe.divisionsX = c.width - 1;
        recipe.divisionsZ = c.height - 1;
        recipe.cutBelow = c.cutBelow;
        // Set for all cases; where the map has no holes, cutBelow does the cutting.
        recipe.nodataMode = kNodataCut;
        recipe.tilesX = c.tilesX;
        recipe.tilesZ = c.tilesZ;
        ASSERT_EQ(BuildRecipeMeshInRoom(map, recipe, UINT64_MAX, cut), WorkResult::Done);
        // Without this a recipe that cut nothing would still go through the tests, but as a plain
        // terrain.
        ASSERT_TRUE(cut.cut);
        // Over the whole cut top with a base of 2, the thickness that the file test must also set.
        ASSERT_TRUE(SolidBottom(cut, 2.0, bottom));
    }
    void TearDown() override { FreeTerrainMesh(cut); }

    // The pieces expected, as (row, column).
    std::vector<std::pair<int, int>> Present() const {
        // Turns an index into a row and a column: with 3 columns index 5 is (1, 2). The ring's
        // index 4, the middle, is left out, so positions in this list don't follow row * tilesX +
        // column.
        const CutTileCase& c = GetParam();
        std::vector<std::pair<int, int>> present;
        for (std::size_t i = 0; i < c.bodies.size(); ++i)
            if (c.bodies[i] != 0)
                present.emplace_back(static_cast<int>(i) / c.tilesX,
                                     static_cast<int>(i) % c.tilesX);
        return present;
    }
    int BodiesOf(int row, int column) const {
        // Indexes all the pieces, the empty ones included, unlike a position in Present().
        const CutTileCase& c = GetParam();
        return c.bodies[static_cast<std::size_t>(row * c.tilesX + column)];
    }

    BrightnessMap map;
    TerrainRecipe recipe;
    // Filled in SetUp and freed in TearDown, so the tests only read it.
    TerrainMesh cut;
    float bottom = 0.0f;
};

TEST_P(CutTiles, PiecesHoldTheCutTopAloneEachClosedOutwardOverOneBottom) {
    const CutTileCase& c = GetParam();
    std::vector<TerrainTile> tiles;
    ASSERT_EQ(CutTerrainTiles(cut, recipe.divisionsX, recipe.divisionsZ, c.tilesX, c.tilesZ, tiles),
              WorkResult::Done);
    std::vector<std::pair<int, int>> present;
    for (const TerrainTile& tile : tiles)
        present.emplace_back(tile.row, tile.column);
    // Checks the pieces, their order and that the empty ones are missing, before anything relies
    // on them.
    ASSERT_EQ(present, Present());

    // Copies of the cut top's own points, so that touching pieces share
    // theirs float for float.
    std::set<Point> points;
    std::set<Corners> faces;
    std::int64_t faceCount = 0;
    for (const TerrainTile& tile : tiles) {
        const std::set<Point> own = PointsOf(tile.mesh);
        // No position occurs twice within a piece, so faces that meet there share one point.
        EXPECT_EQ(own.size(), static_cast<std::size_t>(tile.mesh.pointCount));
        points.insert(own.begin(), own.end());
        const std::set<Corners> ownFaces = FacesOf(tile.mesh);
        faces.insert(ownFaces.begin(), ownFaces.end());
        faceCount += tile.mesh.faceCount;
    }
    EXPECT_EQ(points, PointsOf(cut));
    EXPECT_EQ(faces, FacesOf(cut));
    // The sets would hide a face that went into two pieces; the count shows it.
    EXPECT_EQ(faceCount, cut.faceCount);

    for (const TerrainTile& tile : tiles) {
        SCOPED_TRACE("piece " + std::to_string(tile.row) + "," + std::to_string(tile.column));
        // Holds for a piece whose cells are all kept too, such as a corner of the ring.
        ASSERT_TRUE(tile.mesh.cut);
        TerrainSolid solid;
        ASSERT_TRUE(DescribeTerrainSolidOver(tile.mesh, c.quads, bottom, solid));
        EXPECT_EQ(solid.bottom, bottom);
        // Edges by point index, where ExpectClosedBodies goes by position. Two points at the same
        // place would look closed there and leave an open edge here.
        std::map<std::pair<int, int>, int> directed;
        std::vector<Triangle> triangles;
        WalkSolidTriangles(solid, [&](const SolidTriangle& t) {
            Triangle triangle;
            for (int k = 0; k < 3; ++k) {
                // The three edges 0-1, 1-2 and 2-0, in the direction in which the triangle turns.
                ++directed[{t.index[k], t.index[(k + 1) % 3]}];
                // Z up, as the files have it.
                triangle[k] = {t.corner[k].x, -t.corner[k].z, t.corner[k].y};
            }
            triangles.push_back(triangle);
        });
        for (const auto& [edge, uses] : directed) {
            EXPECT_EQ(uses, 1) << edge.first << "-" << edge.second;
            EXPECT_EQ(directed.count({edge.second, edge.first}), 1u)
                << edge.first << "-" << edge.second << " has no twin";
        }
        ExpectClosedBodies(triangles, BodiesOf(tile.row, tile.column), bottom);
    }
}

TEST_P(CutTiles, StlAndThreeMfWriteThePiecesThatExistReadBackClosed) {
    const CutTileCase& c = GetParam();
    // The settings carry the cells and the tiles but not the cut: the mesh passed is already cut.
    TerrainSettings settings =
        TiledSettings(recipe.divisionsX, recipe.divisionsZ, c.tilesX, c.tilesZ);
    // The same 2.0 as in SetUp; another value would move the bottom that the pieces are checked
    // against.
    settings.baseThickness = 2.0;
    TerrainExport terrain;
    terrain.mesh = &cut;
    terrain.base = settings.baseThickness;
    terrain.quads = c.quads;
    ScratchFolder folder;
    std::string path = folder.File("isle.stl");
    std::vector<std::string> written;
    ASSERT_TRUE(WriteTerrainTiles(cut, terrain, settings, ExportFormat::Stl, path, &written));
    std::vector<std::string> expected;
    for (const auto& [row, column] : Present())
        expected.push_back(TileFileName("isle.stl", ".stl", row, column));
    // An empty piece leaves no file, not even an empty one.
    EXPECT_EQ(folder.Entries(), expected);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        // Files are written in the order of Present(), so one index serves both.
        const StlFile file = ReadStl(written[i]);
        ASSERT_TRUE(file.read);
        ExpectClosedBodies(file.triangles, BodiesOf(Present()[i].first, Present()[i].second),
                           bottom);
    }

    std::string package = folder.File("isle.3mf");
    written.clear();
    ASSERT_TRUE(
        WriteTerrainTiles(cut, terrain, settings, ExportFormat::ThreeMf, package, &written));
    const std::vector<PackageObject> objects = ReadPackage(package);
    // Has to hold before the loop, which uses the objects' indexes on Present().
    ASSERT_EQ(objects.size(), Present().size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto [row, column] = Present()[i];
        SCOPED_TRACE(objects[i].name);
        // A missing piece doesn't shift the others' names or places: with the middle of three
        // empty, the second object is still terrain-1-3 and moves by two gaps.
        EXPECT_EQ(objects[i].name,
                  "terrain-" + std::to_string(row + 1) + "-" + std::to_string(column + 1));
        EXPECT_EQ(objects[i].moveX, kTileGap * static_cast<float>(column));
        EXPECT_EQ(objects[i].moveY, -kTileGap * static_cast<float>(row));
        ExpectClosedBodies(objects[i].triangles, BodiesOf(row, column), bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, CutTiles, testing::ValuesIn(kCutTileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
