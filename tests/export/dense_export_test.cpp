// A dense grid written from its map, never stored as a mesh, against the
// same grid built and written from the mesh: the bytes must not differ.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "export/anim8or_export.h"
#include "export/gltf_export.h"
#include "export/ply_export.h"
#include "export/stl_export.h"
#include "export/threemf_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "terrain/dense_grid.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_mesh.h"
#include "tests/export/export_test_support.h"

namespace {

// One grid to write both ways. The map's size and the divisions are independent, so a case may
// sample the map one to one, more coarsely or more finely. zUp matters only for PLY and Wavefront,
// base only for the solids and their measured size.
struct DenseCase {
    const char* name;
    std::int32_t mapWidth, mapHeight;
    std::int32_t divisionsX, divisionsZ;
    bool quads;
    bool zUp;
    double maxHeight;
    double base;
    TerrainExtent extent;
};

// Chunks of the writer span several columns (few rows), part of one (many
// rows), or the whole top; the divisions sample the map unevenly.
const DenseCase kCases[] = {
    {"odd_map", 7, 5, 6, 4, false, false, 10.0, 2.0, {50.0, 35.7}},
    {"odd_map_quads", 7, 5, 6, 4, true, true, 10.0, 2.0, {50.0, 35.7}},
    {"resampled", 31, 23, 11, 17, false, true, 12.5, 0.0, {41.0, 50.0}},
    {"wide_chunks", 2003, 4, 2002, 3, true, false, 3.0, 1.5, {50.0, 0.1}},
    {"tall_chunks", 3, 6007, 2, 6006, false, false, 8.0, 2.0, {0.2, 50.0}},
    {"many_chunks", 129, 97, 128, 96, true, true, -7.5, 2.0, {50.0, 37.5}},
    {"upsampled", 5, 4, 37, 29, false, false, 25.0, 0.5, {50.0, 40.0}},
    {"small_indices", 300, 200, 254, 256, false, false, 4.0, 2.0, {50.0, 33.3}},
    {"large_indices", 300, 261, 299, 260, true, true, 4.0, 2.0, {50.0, 43.5}},
};

// Fills the map with noise that is the same on every run, so that a swapped or shifted point shows
// in the bytes, which a flat or regular map could hide.
void FillMap(BrightnessMap& map, std::int32_t width, std::int32_t height) {
    ASSERT_TRUE(map.values.Allocate(static_cast<std::size_t>(width) * height));
    map.width = width;
    map.height = height;
    // Seeded from the size, so maps of different sizes get different values. The arithmetic is
    // unsigned, where overflow wraps by definition.
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(width * 31 + height);
    for (std::size_t i = 0; i < map.values.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits and divides the remaining 24 by 2 to the 24th, which gives values
        // from 0 up to but not including 1.
        map.values[i] = static_cast<double>(state >> 8) / 16777216.0;
    }
}

class DenseExport : public ::testing::TestWithParam<DenseCase> {};

// Builds the mesh and describes the grid from the same map and measures, then writes each format
// from both and compares whole files. Any difference in rounding, order or chunk borders fails the
// case.
TEST_P(DenseExport, WritesTheBuiltMeshBytes) {
    const DenseCase& c = GetParam();
    BrightnessMap map;
    FillMap(map, c.mapWidth, c.mapHeight);
    TerrainMesh mesh;
    ASSERT_EQ(BuildTerrainMesh(map, c.divisionsX, c.divisionsZ, c.maxHeight, c.extent, mesh),
              WorkResult::Done);
    DenseGrid grid;
    ASSERT_EQ(DescribeDenseGrid(map, c.divisionsX, c.divisionsZ, c.maxHeight, c.extent, grid),
              WorkResult::Done);

    ScratchFolder folder;
    std::string stored = folder.File("stored.stl"), dense = folder.File("dense.stl");
    ASSERT_TRUE(ExportStl(mesh, c.quads, c.base, stored).Ok());
    ASSERT_TRUE(ExportDenseStl(grid, c.quads, c.base, dense).Ok());
    const std::string storedBytes = ReadWholeFile(stored);
    // A binary STL has 84 bytes before its triangles and 50 for each. The top takes two triangles
    // a cell, walls and base together six for each division along x and z: 6 by 4 divisions give
    // 48 + 60 = 108 triangles, 5484 bytes.
    EXPECT_EQ(storedBytes.size(), 84 + 50 * (2 * std::size_t(c.divisionsX) * c.divisionsZ +
                                             6 * std::size_t(c.divisionsX + c.divisionsZ)));
    // Compared inside EXPECT_TRUE, so that a mismatch does not print both files in full.
    EXPECT_TRUE(storedBytes == ReadWholeFile(dense));
    stored = folder.File("stored.3mf"), dense = folder.File("dense.3mf");
    ASSERT_TRUE(Export3mf(mesh, c.quads, c.base, stored).Ok());
    ASSERT_TRUE(ExportDense3mf(grid, c.quads, c.base, dense).Ok());
    EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense));

    stored = folder.File("stored.ply"), dense = folder.File("dense.ply");
    ASSERT_TRUE(
        (c.zUp ? ExportPlyZUp(mesh, c.quads, stored) : ExportPly(mesh, c.quads, stored)).Ok());
    ASSERT_TRUE(ExportDensePly(grid, c.quads, c.zUp, dense).Ok());
    EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense));

    stored = folder.File("stored.an8"), dense = folder.File("dense.an8");
    ASSERT_TRUE(ExportAnim8or(mesh, c.quads, stored).Ok());
    ASSERT_TRUE(ExportDenseAnim8or(grid, c.quads, dense).Ok());
    EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense));
    stored = folder.File("stored.obj"), dense = folder.File("dense.obj");
    ASSERT_TRUE(ExportVideoscape(mesh, c.quads, stored).Ok());
    ASSERT_TRUE(ExportDenseVideoscape(grid, c.quads, dense).Ok());
    EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense));
    stored = folder.File("stored_wavefront.obj"), dense = folder.File("dense_wavefront.obj");
    ASSERT_TRUE(
        (c.zUp ? ExportWavefrontZUp(mesh, c.quads, stored) : ExportWavefront(mesh, c.quads, stored))
            .Ok());
    ASSERT_TRUE(ExportDenseWavefront(grid, c.quads, c.zUp, dense).Ok());
    EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense));

    // A picture's bytes of an odd length, so that the padding after it shows.
    const std::uint8_t picture[] = {1, 2, 3, 4, 5};
    // Size 0 tests the export without a picture; 5 bytes need padding, as GLB chunks are aligned
    // to 4 bytes.
    for (const std::size_t pictureSize : {std::size_t{0}, sizeof picture}) {
        const GltfTexture texture{picture, pictureSize};
        stored = folder.File("stored.glb"), dense = folder.File("dense.glb");
        // The stored export is told the divisions beside the mesh, while the dense one has them
        // from the grid.
        ASSERT_TRUE(ExportGltf(mesh, c.divisionsX, c.divisionsZ, c.quads, texture, stored).Ok());
        ASSERT_TRUE(ExportDenseGltf(grid, c.quads, texture, dense).Ok());
        EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense)) << pictureSize;
    }

    const auto storedSize = MeasureSolid(mesh, c.base);
    const auto denseSize = MeasureDenseSolid(grid, c.base);
    // Both sizes are optional and must be present before they are read below.
    ASSERT_TRUE(storedSize && denseSize);
    // Compared without tolerance: the grid's size must come to the very same numbers as the
    // mesh's.
    EXPECT_EQ(storedSize->width, denseSize->width);
    EXPECT_EQ(storedSize->depth, denseSize->depth);
    EXPECT_EQ(storedSize->height, denseSize->height);
}

INSTANTIATE_TEST_SUITE_P(Grids, DenseExport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Any range of faces, even from a cell's second face, is the built mesh's.
TEST(DenseGridFaces, EveryRangeIsTheBuiltMeshs) {
    BrightnessMap map;
    FillMap(map, 6, 5);
    // Besides an ordinary grid, one with a single row and one with a single column, where every
    // cell lies on the border.
    for (const auto [dx, dz] : {std::pair{5, 4}, std::pair{3, 1}, std::pair{1, 3}}) {
        TerrainMesh mesh;
        ASSERT_EQ(BuildTerrainMesh(map, dx, dz, 1.0, mesh), WorkResult::Done);
        // Large enough for the longest range, which is the whole mesh.
        std::vector<TerrainFace> faces(static_cast<std::size_t>(mesh.faceCount));
        for (std::int64_t first = 0; first < mesh.faceCount; ++first) {
            // Starts at first, so empty ranges are tried too. The 5 by 4 grid has 40 faces, which
            // makes 860 ranges.
            for (std::int64_t end = first; end <= mesh.faceCount; ++end) {
                // Only the cells and points along z are passed; the range alone says how far the
                // faces go along x.
                FillGridFaces(dz, dz + 1, first, end, faces.data());
                for (std::int64_t f = first; f < end; ++f) {
                    for (int k = 0; k < 3; ++k) {
                        // The range is written from the start of the buffer, so face f of the mesh
                        // is found at f - first.
                        ASSERT_EQ(faces[f - first][k], mesh.faces[f][k])
                            << dx << "x" << dz << " [" << first << ", " << end << ") face " << f;
                    }
                }
            }
        }
    }
}

// What the stored mesh has no solid for, the grid has none for either, and
// no file is left.
TEST(DenseExportRefusal, NoSolidWhereTheMeshHasNone) {
    BrightnessMap map;
    FillMap(map, 4, 4);
    ScratchFolder folder;
    struct Refused {
        std::int32_t divisionsX, divisionsZ;
        double maxHeight;
    };
    // No cells along x, none along z, and a height that is not a number. Building and describing
    // still succeed for all three; the refusal has to come from the exports and the measuring.
    for (const Refused r : {Refused{0, 3, 10.0}, Refused{3, 0, 10.0}, Refused{3, 3, NAN}}) {
        TerrainMesh mesh;
        ASSERT_EQ(BuildTerrainMesh(map, r.divisionsX, r.divisionsZ, r.maxHeight, mesh),
                  WorkResult::Done);
        DenseGrid grid;
        ASSERT_EQ(DescribeDenseGrid(map, r.divisionsX, r.divisionsZ, r.maxHeight, {}, grid),
                  WorkResult::Done);
        std::string stored = folder.File("stored"), dense = folder.File("dense");
        EXPECT_FALSE(ExportStl(mesh, false, 2.0, stored).Ok());
        EXPECT_FALSE(ExportDenseStl(grid, false, 2.0, dense).Ok());
        EXPECT_FALSE(Export3mf(mesh, false, 2.0, stored).Ok());
        EXPECT_FALSE(ExportDense3mf(grid, false, 2.0, dense).Ok());
        EXPECT_FALSE(MeasureDenseSolid(grid, 2.0).has_value());
    }
    // Checked before the loop below, which does leave files in the same folder.
    EXPECT_TRUE(folder.Entries().empty());
    // Without cells glTF, Anim8or and Wavefront write the points alone, from
    // the grid as well.
    for (const auto [dx, dz] : {std::pair{0, 3}, std::pair{3, 0}}) {
        TerrainMesh mesh;
        ASSERT_EQ(BuildTerrainMesh(map, dx, dz, 10.0, mesh), WorkResult::Done);
        DenseGrid grid;
        // The empty extent must mean the same square that the shorter BuildTerrainMesh call takes,
        // or the files below would differ.
        ASSERT_EQ(DescribeDenseGrid(map, dx, dz, 10.0, {}, grid), WorkResult::Done);
        std::string stored = folder.File("stored.glb"), dense = folder.File("dense.glb");
        // The empty texture stands for no picture, on both sides.
        ASSERT_TRUE(ExportGltf(mesh, dx, dz, false, {}, stored).Ok());
        ASSERT_TRUE(ExportDenseGltf(grid, false, {}, dense).Ok());
        EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense)) << dx << "x" << dz;
        stored = folder.File("stored.an8"), dense = folder.File("dense.an8");
        ASSERT_TRUE(ExportAnim8or(mesh, false, stored).Ok());
        ASSERT_TRUE(ExportDenseAnim8or(grid, false, dense).Ok());
        EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense)) << dx << "x" << dz;
        stored = folder.File("stored.obj"), dense = folder.File("dense.obj");
        ASSERT_TRUE(ExportWavefront(mesh, false, stored).Ok());
        ASSERT_TRUE(ExportDenseWavefront(grid, false, false, dense).Ok());
        EXPECT_TRUE(ReadWholeFile(stored) == ReadWholeFile(dense)) << dx << "x" << dz;
    }
    DenseGrid empty;
    // A map without samples is turned away at the description already, before any export could be
    // tried.
    EXPECT_EQ(DescribeDenseGrid(BrightnessMap{}, 3, 3, 1.0, {}, empty), WorkResult::Refused);
}

}  // namespace
