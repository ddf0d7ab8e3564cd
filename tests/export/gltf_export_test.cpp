// The .glb writer, read back through tinygltf.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/gltf_export.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"
#include "terrain/terrain_simplify.h"
#include "tests/export/export_test_support.h"
#include "tests/support/linear_colour.h"
#include "tests/terrain/pixel_tables.h"

namespace {

// Holds values read as floats. Widening a float to double keeps its value, so positions can be
// compared exactly.
struct Vec3 {
    double x, y, z;
};

Vec3 Minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Right-handed: the Z axis crossed with the X axis gives {0, 1, 0}. A triangle that runs
// counter-clockwise seen from above therefore gets a normal with a positive y.
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// Stands in for tinygltf's decoder: the tests look at the image's bytes.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                        const unsigned char*, int, void*) {
    // tinygltf takes false as a failed load, and the picture used here is no real image, so the
    // answer has to be true.
    return true;
}

tinygltf::Model Load(const std::string& path) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepImageUndecoded, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After a
    // failed load the caller still gets a model, and its own size checks or the throwing at()
    // lookups then end the test.
    EXPECT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, path)) << error;
    EXPECT_EQ(warning, "");
    return model;
}

// The bytes an accessor spans, checked to lie in its view and buffer.
const std::uint8_t* AccessorBytes(const tinygltf::Model& model, int index, std::size_t itemSize) {
    // The lookups use at(), so a wrong index throws and fails the test instead of reading stray
    // memory. The returned pointer goes into the model's own buffer and is good only while the
    // model lives.
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const std::vector<unsigned char>& data = model.buffers.at(view.buffer).data;
    // Callers step through the bytes by itemSize, which is right only without a stride. The
    // colours have a stride of 8 and are therefore read without this function.
    EXPECT_EQ(view.byteStride, 0u) << "tightly packed";
    EXPECT_LE(accessor.byteOffset + accessor.count * itemSize, view.byteLength);
    EXPECT_LE(view.byteOffset + view.byteLength, data.size());
    return data.data() + view.byteOffset + accessor.byteOffset;
}

std::vector<Vec3> Vectors(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    EXPECT_EQ(accessor.type, TINYGLTF_TYPE_VEC3);
    // Twelve bytes are three 4-byte floats. They are copied out with memcpy because the byte
    // buffer promises no alignment for float.
    const std::uint8_t* bytes = AccessorBytes(model, index, 12);
    std::vector<Vec3> vectors(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        float v[3];
        std::memcpy(v, bytes + 12 * i, 12);
        vectors[i] = {v[0], v[1], v[2]};
    }
    return vectors;
}

std::vector<std::uint32_t> IndicesOf(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    EXPECT_EQ(accessor.type, TINYGLTF_TYPE_SCALAR);
    // Whatever is not a 32-bit index is read as 16-bit; that the type is the right one for the
    // number of points is for the caller to check.
    const bool wide = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    const std::uint8_t* bytes = AccessorBytes(model, index, wide ? 4 : 2);
    std::vector<std::uint32_t> indices(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        if (wide) {
            std::memcpy(&indices[i], bytes + 4 * i, 4);
        } else {
            std::uint16_t narrow;
            std::memcpy(&narrow, bytes + 2 * i, 2);
            indices[i] = narrow;
        }
    }
    return indices;
}

// The triangles of every cell from the grid alone, counter-clockwise seen
// from above: in quad mode split along the diagonal the view draws.
std::vector<std::uint32_t> GridTriangles(int divisionsX, int divisionsZ, bool quads) {
    std::vector<std::uint32_t> indices;
    // Points are numbered column by column, with iz running fastest, so a column holds w points
    // and the neighbour in X is w further on. With divisionsZ 3, w is 4 and the cell at ix 1, iz 2
    // has the corners 6, 7, 10 and 11. In quad mode it gives 6 11 10 and 6 7 11, otherwise 6 7 10
    // and 7 11 10. The order matters as well, since the indices are compared as one list.
    const std::uint32_t w = divisionsZ + 1;
    for (int ix = 0; ix < divisionsX; ++ix) {
        for (int iz = 0; iz < divisionsZ; ++iz) {
            const std::uint32_t s = ix * w + iz;
            const std::vector<std::uint32_t> cell =
                quads ? std::vector<std::uint32_t>{s, s + w + 1, s + w, s, s + 1, s + w + 1}
                      : std::vector<std::uint32_t>{s, s + 1, s + w, s + 1, s + w + 1, s + w};
            indices.insert(indices.end(), cell.begin(), cell.end());
        }
    }
    return indices;
}

// Handed to the writer as the picture and expected back byte for byte. The length, 18, is no
// multiple of 4, so padding counted into the image's view would show up in the comparison.
const std::uint8_t kPicture[] = {0xFF, 0xD8, 0xFF, 0xE0, 'n', 'o', 't',  ' ',  'd',
                                 'e',  'c',  'o',  'd',  'e', 'd', 0x00, 0xFF, 0xD9};

// A picture of width x height colours, the grid laid over it and the height it is raised to. The
// grid's divisions need not match the picture's size.
struct GltfCase {
    const char* name;
    int width, height;
    std::vector<std::uint32_t> colours;
    int divisionsX, divisionsZ;
    double maxHeight;
    bool quads;
    double simplifiedTo = 0.0;  // an error bound: the simplified mesh instead of the grid
};

// Uneven greys that are the same on each run. The sums stay within 0 to 765, the range of three
// 8-bit channels, and do not repeat in the first 766 entries: entry 1 is 97, entry 7 is 679 and
// entry 8 wraps from 776 to 10.
std::vector<std::uint32_t> Bumps(int count) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(GreyOfSum((i * 97) % 766));
    return colours;
}

}  // namespace

// Every point's attributes and every triangle, on grids of both index sizes,
// across the writer's blocks of columns, upside down and flat.
TEST(GltfExport, WritesTheTerrainItsNormalsTexcoordsAndPicture) {
    // A grid has (divisionsX + 1) * (divisionsZ + 1) points: 20 in the first case, 426 in the wide
    // ones. The 256 x 256 grid has 66049, too many for 16-bit indices.
    const GltfCase cases[] = {
        {"bumps, triangles", 5, 4, Bumps(20), 4, 3, 10.0, false},
        {"bumps, quads", 5, 4, Bumps(20), 4, 3, 10.0, true},
        {"wide, quads, upside down", 9, 7, Bumps(63), 70, 5, -25.0, true},
        {"wide, triangles, steep", 9, 7, Bumps(63), 70, 5, 400.0, false},
        {"flat", 2, 2, {0, 0, 0, 0}, 3, 2, 0.0, false},
        {"32-bit indices", 7, 7, Bumps(49), 256, 256, 10.0, true},
        // Its points are a few of the grid's, its faces in no grid order.
        {"simplified", 9, 7, Bumps(63), 40, 30, 10.0, false, 0.02},
    };
    ScratchFolder folder;
    for (const GltfCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltTerrain terrain;
        terrain.Build(c.width, c.height, c.colours, c.divisionsX, c.divisionsZ, c.maxHeight);
        TerrainMesh simplified;
        if (c.simplifiedTo > 0.0) {
            ASSERT_EQ(SimplifyTerrainMesh(terrain.map, c.divisionsX, c.divisionsZ, c.maxHeight, {},
                                          {c.simplifiedTo, 0}, simplified),
                      WorkResult::Done);
            // Without fewer faces the case would only repeat the plain grid and show nothing about
            // a simplified mesh.
            ASSERT_LT(simplified.faceCount, terrain.mesh.faceCount);
        }
        const TerrainMesh& mesh = c.simplifiedTo > 0.0 ? simplified : terrain.mesh;
        // The ASSERT lines below return from the middle of the loop body, so the simplified mesh
        // is freed by a destructor. The guard refers to simplified and is declared after it, so it
        // runs while that mesh still exists.
        const struct Freed {
            TerrainMesh& mesh;
            ~Freed() { FreeTerrainMesh(mesh); }
        } freed{simplified};
        const GltfTexture texture{kPicture, sizeof kPicture, "image/jpeg"};
        std::string path = folder.File("terrain");
        ASSERT_TRUE(ExportGltf(mesh, c.divisionsX, c.divisionsZ, c.quads, texture, path));
        EXPECT_EQ(path, folder.File("terrain.glb"));
        const tinygltf::Model model = Load(path);

        // The sizes are asserted before the first elements are taken with [], which does no check
        // of its own.
        ASSERT_EQ(model.meshes.size(), 1u);
        ASSERT_EQ(model.meshes[0].primitives.size(), 1u);
        const tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
        EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
        ASSERT_EQ(model.nodes.size(), 1u);
        EXPECT_EQ(model.nodes[0].mesh, 0);
        // The terrain shows in a viewer only if the default scene lists the node and the node
        // names the mesh. A file without a default scene leaves the index at -1, and at() throws.
        EXPECT_EQ(model.scenes.at(model.defaultScene).nodes, std::vector<int>{0});

        // Positions: the mesh's points, bounded by min and max.
        const std::vector<Vec3> positions = Vectors(model, primitive.attributes.at("POSITION"));
        ASSERT_EQ(positions.size(), static_cast<std::size_t>(mesh.pointCount));
        Vec3 low = positions[0], high = positions[0];
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vec3 p = positions[i];
            ASSERT_EQ(p.x, mesh.points[i].x);
            ASSERT_EQ(p.y, mesh.points[i].y);
            ASSERT_EQ(p.z, mesh.points[i].z);
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const tinygltf::Accessor& bounds = model.accessors.at(primitive.attributes.at("POSITION"));
        // The bounds are stored as decimal text in the JSON part, the positions as binary floats.
        // Exact equality therefore asks for enough digits in the text to give the same values
        // back.
        EXPECT_EQ(bounds.minValues, (std::vector<double>{low.x, low.y, low.z}));
        EXPECT_EQ(bounds.maxValues, (std::vector<double>{high.x, high.y, high.z}));

        // Triangles: every cell's, counter-clockwise seen from above.
        const std::vector<std::uint32_t> indices = IndicesOf(model, primitive.indices);
        // With 65535 points the highest index is 65534. The value 65535 itself is not allowed as a
        // 16-bit index in glTF, where it is kept for primitive restart, so one more point needs
        // the wide type.
        EXPECT_EQ(model.accessors.at(primitive.indices).componentType,
                  mesh.pointCount <= 65535 ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                           : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
        if (c.simplifiedTo > 0.0) {
            std::vector<std::uint32_t> reversed;
            for (int f = 0; f < mesh.faceCount; ++f) {
                // The mesh's faces run the other way round from what glTF takes as the front.
                // Swapping the last two corners turns a b c into a c b, which keeps the first
                // corner and reverses the winding.
                for (const int k : {0, 2, 1})
                    reversed.push_back(static_cast<std::uint32_t>(mesh.faces[f][k]));
            }
            ASSERT_EQ(indices, reversed);
        } else {
            ASSERT_EQ(indices, GridTriangles(c.divisionsX, c.divisionsZ, c.quads));
        }

        // Normals: unit, the mean of the unit normals of the triangles around
        // each point, on the side the triangles face.
        std::vector<Vec3> sums(positions.size(), Vec3{0, 0, 0});
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                       d = positions[indices[t + 2]];
            const Vec3 n = Cross(Minus(b, a), Minus(d, a));
            // The y of this product depends only on X and Z, so it is positive for a negative
            // height too. On the 4 x 3 grid the cells are 25 by 33.33 and it is 833.3. Being above
            // zero, it also makes the division by the length below sound.
            ASSERT_GT(n.y, 0.0) << "triangle " << t / 3 << " faces up";
            const double length = Length(n);
            for (int k = 0; k < 3; ++k) {
                Vec3& sum = sums[indices[t + k]];
                // The product's length is twice the triangle's area. Dividing by it lets a large
                // steep triangle count no more than a small flat one at the points they share.
                sum = {sum.x + n.x / length, sum.y + n.y / length, sum.z + n.z / length};
            }
        }
        const std::vector<Vec3> normals = Vectors(model, primitive.attributes.at("NORMAL"));
        ASSERT_EQ(normals.size(), positions.size());
        for (std::size_t i = 0; i < normals.size(); ++i) {
            const Vec3 n = normals[i];
            ASSERT_NEAR(Length(n), 1.0, 1e-6) << "point " << i;
            // The sum points the same way as the mean, so the number of triangles need not be
            // known. Each part has a positive y and the parts cannot cancel out; a point that no
            // triangle uses would give 0 / 0, and the comparison would fail.
            const double length = Length(sums[i]);
            ASSERT_NEAR(n.x, sums[i].x / length, 1e-5) << "point " << i;
            ASSERT_NEAR(n.y, sums[i].y / length, 1e-5) << "point " << i;
            ASSERT_NEAR(n.z, sums[i].z / length, 1e-5) << "point " << i;
        }

        // Texture coordinates: the picture stretched over the terrain, its
        // top-left corner at X -50, Z -50.
        const int uvIndex = primitive.attributes.at("TEXCOORD_0");
        ASSERT_EQ(model.accessors.at(uvIndex).type, TINYGLTF_TYPE_VEC2);
        const std::uint8_t* uvBytes = AccessorBytes(model, uvIndex, 8);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            float uv[2];
            std::memcpy(uv, uvBytes + 8 * i, 8);
            // The terrain runs from -50 to 50 in X and Z: -50 gives 0, -25 gives 0.25 and 50 gives
            // 1. The second coordinate grows with Z, since glTF counts it downwards from the top
            // of the picture.
            ASSERT_NEAR(uv[0], (positions[i].x + 50.0) / 100.0, 1e-6) << "point " << i;
            ASSERT_NEAR(uv[1], (positions[i].z + 50.0) / 100.0, 1e-6) << "point " << i;
        }
        float corner[2];
        // The last point is the corner at X 50, Z 50, in the simplified mesh as well. It has to be
        // exactly 1, because a value rounded past 1 would reach the opposite edge of a repeating
        // texture.
        std::memcpy(corner, uvBytes + 8 * (positions.size() - 1), 8);
        EXPECT_EQ(corner[0], 1.0f);
        EXPECT_EQ(corner[1], 1.0f);

        // The material's base colour is the picture, its bytes as given.
        ASSERT_EQ(primitive.material, 0);
        const tinygltf::Material& material = model.materials.at(0);
        const int textureIndex = material.pbrMetallicRoughness.baseColorTexture.index;
        ASSERT_EQ(textureIndex, 0);
        // glTF takes a missing metallicFactor as 1, which would render the terrain as bare metal,
        // so the writer has to state the 0.
        EXPECT_EQ(material.pbrMetallicRoughness.metallicFactor, 0.0);
        const tinygltf::Texture& gltfTexture = model.textures.at(textureIndex);
        EXPECT_EQ(gltfTexture.sampler, 0);
        const tinygltf::Image& image = model.images.at(gltfTexture.source);
        EXPECT_EQ(image.mimeType, "image/jpeg");
        const tinygltf::BufferView& view = model.bufferViews.at(image.bufferView);
        const unsigned char* imageBytes = model.buffers[0].data.data() + view.byteOffset;
        // The view's length has to be the picture's own length, so both missing and extra bytes
        // fail here.
        EXPECT_EQ(std::vector<std::uint8_t>(imageBytes, imageBytes + view.byteLength),
                  std::vector<std::uint8_t>(std::begin(kPicture), std::end(kPicture)));
    }
}

// A row of points without faces is written as points; an empty texture
// leaves the material out.
TEST(GltfExport, WritesARowOfPointsWithoutFacesOrMaterial) {
    BuiltTerrain terrain;
    // Two divisions in X and none in Z make 3 * 1 points and not one cell, hence no triangles.
    terrain.Build(3, 1, {GreyOfSum(0), GreyOfSum(765), GreyOfSum(300)}, 2, 0, 10.0);
    ScratchFolder folder;
    std::string path = folder.File("row.glb");
    ASSERT_TRUE(ExportGltf(terrain.mesh, 2, 0, false, GltfTexture{}, path));
    EXPECT_EQ(path, folder.File("row.glb"));
    const tinygltf::Model model = Load(path);
    const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
    EXPECT_EQ(primitive.mode, TINYGLTF_MODE_POINTS);
    // tinygltf leaves an index at -1 when the file does not give it, so this and the next check
    // mean that the entries are absent.
    EXPECT_EQ(primitive.indices, -1);
    EXPECT_EQ(primitive.material, -1);
    EXPECT_TRUE(model.images.empty());
    const std::vector<Vec3> normals = Vectors(model, primitive.attributes.at("NORMAL"));
    ASSERT_EQ(normals.size(), 3u);
    // There is no triangle to take a direction from, so the normal is straight up, whatever the
    // heights of the points.
    for (const Vec3& n : normals) {
        EXPECT_EQ(n.x, 0.0);
        EXPECT_EQ(n.y, 1.0);
        EXPECT_EQ(n.z, 0.0);
    }
}

// A file that cannot be made is reported and leaves nothing behind.
TEST(GltfExport, FailsWhereNoFileCanBeMade) {
    BuiltTerrain terrain;
    terrain.Build(2, 2, {0, 0, 0, 0}, 1, 1, 1.0);
    ScratchFolder folder;
    std::string missing = folder.File("no/such/folder/terrain.glb");
    EXPECT_FALSE(ExportGltf(terrain.mesh, 1, 1, false, GltfTexture{}, missing));
    // Entries lists the top of the scratch folder, so this also shows that the writer did not
    // create the missing folders on the way.
    EXPECT_TRUE(folder.Entries().empty());
}

// Colours go out as COLOR_0, linear normalized 16-bit channels on an 8-byte
// stride that give the sRGB bytes back, point by point, with faces or
// without and with the picture's material left out.
TEST(GltfExport, WritesPointColoursAsColor0) {
    const struct {
        const char* name;
        int width, height, divisionsX, divisionsZ;
    } cases[] = {{"grid", 5, 4, 4, 3}, {"row of points", 3, 1, 2, 0}};
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltTerrain terrain;
        terrain.Build(c.width, c.height, Bumps(c.width * c.height), c.divisionsX, c.divisionsZ,
                      10.0);
        // Three bytes a point, red, green and blue in a row. Steps of 7 wrap at 256 without
        // repeating within the 60 bytes of the grid: 1, 8, 15 and so on, with entry 37 going from
        // 260 to 4. Swapped channels or shifted points would therefore be noticed.
        std::vector<std::uint8_t> colours;
        for (int i = 0; i < 3 * terrain.mesh.pointCount; ++i) {
            colours.push_back(static_cast<std::uint8_t>(7 * i + 1));
        }
        std::string path = folder.File("coloured.glb");
        ASSERT_TRUE(ExportGltf(terrain.mesh, c.divisionsX, c.divisionsZ, false, GltfTexture{}, path,
                               nullptr, colours.data()));
        const tinygltf::Model model = Load(path);
        const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
        EXPECT_EQ(primitive.material, -1);
        const tinygltf::Accessor& accessor = model.accessors.at(primitive.attributes.at("COLOR_0"));
        EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        EXPECT_EQ(accessor.type, TINYGLTF_TYPE_VEC3);
        EXPECT_TRUE(accessor.normalized);
        ASSERT_EQ(accessor.count, static_cast<std::size_t>(terrain.mesh.pointCount));
        const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
        // Three 16-bit channels take 6 bytes, but glTF wants each vertex attribute to start on a
        // multiple of 4, so 2 bytes of padding follow each colour.
        EXPECT_EQ(view.byteStride, 8u);
        EXPECT_EQ(view.target, TINYGLTF_TARGET_ARRAY_BUFFER);
        const std::vector<unsigned char>& data = model.buffers.at(view.buffer).data;
        // Counts the last point with its padding, so the buffer has to hold the full 8 bytes for
        // it as well.
        ASSERT_LE(view.byteOffset + 8 * accessor.count, data.size());
        for (std::size_t p = 0; p < accessor.count; ++p) {
            std::uint16_t linear[3];
            std::memcpy(linear, data.data() + view.byteOffset + 8 * p, 6);
            // Here c is the channel and hides the case of the same name. Each 8-bit value has to
            // survive the way to linear and back exactly.
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(test_support::SrgbOfLinear(linear[c]), colours[3 * p + c]) << p;
        }
        // Black, white and a middle grey: the linear values a renderer takes.
        EXPECT_EQ(test_support::SrgbOfLinear(0), 0);
        EXPECT_EQ(test_support::SrgbOfLinear(65535), 255);
        // 14146 / 65535 is 0.2159. Fixed values hold the conversion helper to the sRGB curve, so
        // an error shared by writer and helper cannot pass as a round trip.
        EXPECT_EQ(test_support::SrgbOfLinear(14146), 128) << "linear 0.2159 is sRGB 128";
        // The row of points has no index accessor, and looking up -1 would throw.
        if (c.divisionsZ > 0) {
            EXPECT_EQ(IndicesOf(model, primitive.indices),
                      GridTriangles(c.divisionsX, c.divisionsZ, false));
        }
    }
}
