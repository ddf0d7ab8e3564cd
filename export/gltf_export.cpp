/*
 * Writes a terrain as one binary glTF file: a header, a JSON chunk that describes the data, and a
 * binary chunk that holds it. The two exporters at the end, for a built mesh and for a dense grid,
 * each fill a GltfSource and meet in WriteGltf. Sizes come first: LayoutOf fixes every offset from
 * the counts alone, so that the JSON and the lengths in the header can be written before any data.
 * The data must then follow in exactly the layout's order: positions, normals, texture
 * coordinates, colours, indices, picture. Points and faces of a dense grid are made piece by piece
 * while they are written, and normals are worked out a block ahead of the write.
 */
#include "export/gltf_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <tbb/task_group.h>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
#include "terrain/face_walk.h"
#include "terrain/heap_array.h"
#include "terrain/parallel_ranges.h"
#include "terrain/vertex_normals.h"

// The binary chunk is the memory of the arrays as they are.
static_assert(std::endian::native == std::endian::little);

namespace {

// Columns of normals made at a time, split over the cores, while the block
// before is written: the cells on a block's edges are worked out twice.
constexpr std::int32_t kBlockColumns = 128;
// Columns one thread takes at the least, so that a thread earns its start.
constexpr std::int32_t kThreadColumns = 16;

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

// Rounds up to a multiple of 4: 0 stays 0, 5 gives 8, 8 stays 8.
std::uint64_t PaddedTo4(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

// Offsets count from the start of the binary chunk's data, not of the file. GltfJson announces
// them and WriteGltf writes to match them without seeking, so a change of order or size here must
// be made in both.
struct Layout {
    std::uint64_t points;                                                  // count
    std::uint64_t positions, normals, texcoords, colours, indices, image;  // offsets
    std::uint64_t indexBytes;
    std::uint64_t bufferLength;  // without the chunk's padding
    int indexSize;               // 2 or 4; 0 without faces
};

// glTF's vertex colours are linear, where ours are sRGB as a picture's:
// each byte's linear value in 16 bits, which gives the byte back exactly.
using LinearChannels = std::array<std::uint16_t, 256>;
// Built once, at the first call, then only read, so the threads that write colours can share it.
const LinearChannels& LinearOfSrgb() {
    static const LinearChannels table = [] {
        LinearChannels linear{};
        for (int c = 0; c < 256; ++c) {
            const double s = c / 255.0;
            // The sRGB curve is a straight line near black and a power above it. Byte 10 is the
            // last on the line: 10 / 255 = 0.0392, over 12.92 gives 0.003035, stored as 199. Byte
            // 255 gives 65535.
            const double l = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            linear[c] = static_cast<std::uint16_t>(std::lround(l * 65535.0));
        }
        return linear;
    }();
    return table;
}

// Places the arrays one after the other. With 4 points and 2 faces, no colours and no picture:
// normals at 48, texture coordinates at 96, indices at 128 taking 3 * 2 * 2 = 12 bytes, and a
// buffer of 140 bytes. Colours would move the indices to 160.
Layout LayoutOf(std::int32_t pointCount, std::int32_t faceCount, const GltfTexture& texture,
                bool coloured) {
    Layout layout{};
    layout.points = static_cast<std::uint64_t>(pointCount);
    // 65535 is the primitive restart value of 16-bit indices.
    layout.indexSize = faceCount == 0 ? 0 : pointCount <= 65535 ? 2 : 4;
    layout.positions = 0;
    layout.normals = 12 * layout.points;
    layout.texcoords = 24 * layout.points;
    // Without colours this equals the indices' offset and goes unused, as GltfJson then writes no
    // view for it.
    layout.colours = 32 * layout.points;
    // A vertex attribute's elements start on 4 bytes: three 16-bit channels
    // and a pad a colour.
    layout.indices = (coloured ? 40 : 32) * layout.points;
    // Widened before the product: three times a large face count does not fit in 32 bits.
    layout.indexBytes = std::uint64_t{3} * static_cast<std::uint64_t>(faceCount) *
                        static_cast<std::uint64_t>(layout.indexSize);
    // An odd number of faces with 16-bit indices ends 2 bytes short of a multiple of 4: 3 faces
    // take 18 bytes, so the picture starts 20 bytes after the indices do.
    layout.image = PaddedTo4(layout.indices + layout.indexBytes);
    // Ends on the picture's last byte, whatever its size; WriteGltf adds the padding that the
    // chunk needs after it.
    layout.bufferLength = texture.size > 0 ? layout.image + texture.size : layout.image;
    return layout;
}

// Numbers in JSON as a double reads them back exactly, whatever the locale.
void AppendNumber(std::string& json, double value) {
    // The shortest text that gives a double back takes at most 24 characters, so to_chars cannot
    // run out of room and its error code is not looked at.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    json.append(text, end);
}

void AppendInteger(std::string& json, std::uint64_t value) {
    // A 64-bit value has at most 20 digits.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    json.append(text, end);
}

// The positions' bounds, as the accessor's min and max carry them.
struct Bounds {
    // The zeros stay only when the mesh has no points, which still leaves valid numbers for the
    // JSON.
    float low[3] = {0.0f, 0.0f, 0.0f};
    float high[3] = {0.0f, 0.0f, 0.0f};
};

// The first point sets both ends. Starting from the zeros instead would stretch the box to the
// origin: heights from 100 to 200 would be given as 0 to 200.
Bounds MeshBounds(const TerrainMesh& mesh) {
    Bounds bounds;
    float(&low)[3] = bounds.low;
    float(&high)[3] = bounds.high;
    for (std::int32_t i = 0; i < mesh.pointCount; ++i) {
        const TerrainPoint p = mesh.points[i];
        const float c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            low[k] = i == 0 ? c[k] : std::min(low[k], c[k]);
            high[k] = i == 0 ? c[k] : std::max(high[k], c[k]);
        }
    }
    return bounds;
}

// Continues an accessor that AppendAccessor has left open, hence the leading comma of each key.
void AppendBounds(std::string& json, const Bounds& bounds) {
    // The test inside compares addresses, not heights or widths, so a box whose two corners are
    // equal still gets its min and then its max.
    for (const float* bound : {bounds.low, bounds.high}) {
        json += bound == bounds.low ? ",\"min\":[" : ",\"max\":[";
        for (int k = 0; k < 3; ++k) {
            if (k > 0) json += ',';
            // A float widens to a double without loss, so the bounds read back as exactly the
            // values stored in the positions.
            AppendNumber(json, bound[k]);
        }
        json += ']';
    }
}

// target tells what the bytes feed: 34962 for vertex attributes, 34963 for indices. With 0 the key
// is left out, as for the picture, which is neither.
void AppendView(std::string& json, std::uint64_t offset, std::uint64_t length, int target) {
    json += "{\"buffer\":0,\"byteOffset\":";
    AppendInteger(json, offset);
    json += ",\"byteLength\":";
    AppendInteger(json, length);
    if (target != 0) {
        json += ",\"target\":";
        AppendInteger(json, static_cast<std::uint64_t>(target));
    }
    json += '}';
}

// Leaves the object open, so that the caller can add min and max or normalized; the caller must
// write the closing brace.
void AppendAccessor(std::string& json, int view, int componentType, std::uint64_t count,
                    const char* type) {
    json += "{\"bufferView\":";
    AppendInteger(json, static_cast<std::uint64_t>(view));
    json += ",\"componentType\":";
    AppendInteger(json, static_cast<std::uint64_t>(componentType));
    json += ",\"count\":";
    AppendInteger(json, count);
    json += ",\"type\":\"";
    json += type;
    json += '"';
}

// Views and accessors are named by their position in their lists, so the numbers written here must
// follow the order in which they are appended. 0, 1 and 2 are positions, normals and texture
// coordinates, and 3 is the indices when there are faces. The next number, 4 or else 3, is the
// view of the picture or that of the colours: a call gives one or the other, since with both the
// colours' accessor would point at the picture.
std::string GltfJson(std::int32_t faceCount, const Bounds& bounds, const Layout& layout,
                     const GltfTexture& texture, bool coloured) {
    const bool faces = layout.indexSize != 0;
    const bool textured = texture.size > 0;
    std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Kelvarion\"},";
    json +=
        "\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"terrain\",\"mesh\":0}],";
    json += "\"meshes\":[{\"name\":\"terrain\",\"primitives\":[{\"attributes\":";
    json += "{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2";
    if (coloured) json += faces ? ",\"COLOR_0\":4" : ",\"COLOR_0\":3";
    json += '}';
    // Mode 4 draws triangles. A mesh without faces has no indices to give and is drawn as points,
    // mode 0.
    json += faces ? ",\"indices\":3,\"mode\":4" : ",\"mode\":0";
    if (textured) json += ",\"material\":0";
    json += "}]}],";
    if (textured) {
        // Not metal, or it renders dark without an environment to reflect.
        json +=
            "\"materials\":[{\"name\":\"picture\",\"pbrMetallicRoughness\":{\"baseColorTexture\":"
            "{\"index\":0},\"metallicFactor\":0,\"roughnessFactor\":1}}],";
        // Linear filtering with mipmaps, and clamping on both axes: with repetition, the filter
        // would blend the terrain's border with the opposite side of the picture.
        json +=
            "\"samplers\":[{\"magFilter\":9729,\"minFilter\":9987,\"wrapS\":33071,"
            "\"wrapT\":33071}],";
        json += "\"textures\":[{\"sampler\":0,\"source\":0}],";
        json += "\"images\":[{\"bufferView\":";
        json += faces ? "4" : "3";
        json += ",\"mimeType\":\"";
        json += texture.mimeType;
        json += "\"}],";
    }
    json += "\"buffers\":[{\"byteLength\":";
    // The length without the last padding; the binary chunk's own length, which counts it, may be
    // up to 3 bytes more.
    AppendInteger(json, layout.bufferLength);
    json += "}],\"bufferViews\":[";
    AppendView(json, layout.positions, 12 * layout.points, 34962);
    json += ',';
    AppendView(json, layout.normals, 12 * layout.points, 34962);
    json += ',';
    AppendView(json, layout.texcoords, 8 * layout.points, 34962);
    if (faces) {
        json += ',';
        AppendView(json, layout.indices, layout.indexBytes, 34963);
    }
    if (textured) {
        json += ',';
        AppendView(json, layout.image, texture.size, 0);
    }
    if (coloured) {
        json += ',';
        AppendView(json, layout.colours, 8 * layout.points, 34962);
        // Slips the stride in before the brace that AppendView has just written, so that the view
        // ends with \"byteStride\":8}. A colour is three 16-bit channels, 6 bytes, but the next
        // starts 8 bytes on; the other attributes are tightly packed and need no stride.
        json.insert(json.size() - 1, ",\"byteStride\":8");
    }
    json += "],\"accessors\":[";
    AppendAccessor(json, 0, 5126, layout.points, "VEC3");
    AppendBounds(json, bounds);
    json += "},";
    AppendAccessor(json, 1, 5126, layout.points, "VEC3");
    json += "},";
    AppendAccessor(json, 2, 5126, layout.points, "VEC2");
    json += '}';
    if (faces) {
        json += ',';
        // 5123 is 16-bit and 5125 is 32-bit, which must agree with the Index type WriteGltf
        // chooses from the same indexSize.
        AppendAccessor(json, 3, layout.indexSize == 2 ? 5123 : 5125,
                       std::uint64_t{3} * static_cast<std::uint64_t>(faceCount), "SCALAR");
        json += '}';
    }
    if (coloured) {
        json += ',';
        AppendAccessor(json, faces ? 4 : 3, 5123, layout.points, "VEC3");
        // Normalized makes 65535 read as 1.0 instead of as a plain integer.
        json += ",\"normalized\":true}";
    }
    json += "]}";
    // A chunk's length must be a multiple of 4, and JSON may end with spaces. WriteGltf takes
    // json.size() as the chunk's length, so the padding has to be in the string already.
    json.append(PaddedTo4(json.size()) - json.size(), ' ');
    return json;
}

void Word(TextWriter& writer, std::uint32_t value) {
    writer.Bytes<4>([value](char* out) {
        std::memcpy(out, &value, 4);
        return out + 4;
    });
}

// count is at most 3, what PaddedTo4 can add. The length is passed explicitly because a view made
// from the literal alone would stop at its first zero and be empty.
void Zeros(TextWriter& writer, std::uint64_t count) {
    writer.Text(std::string_view("\0\0\0", static_cast<std::size_t>(count)));
}

// The grid's points as the normals need them: a built mesh's, or a dense
// grid's made a few columns at a time.
struct GridPoints {
    // Exactly one of the two is set by WriteGltf; BlockNormals takes the mesh when dense is null.
    const TerrainPoint* mesh = nullptr;
    const DenseGrid* dense = nullptr;
};

// The normals of columns [first, first + count) into out, the columns
// shared out over the cores; each column's are its own, so the bytes do not
// depend on how many there are.
void BlockNormals(GridPoints points, std::int32_t divisionsX, std::int32_t divisionsZ, bool quads,
                  std::int32_t first, std::int32_t count, FaceNormal* out) {
    // Points are stored column after column, each with divisionsZ + 1 of them, so point (ix, iz)
    // is at ix * columnLength + iz.
    const std::size_t columnLength = static_cast<std::size_t>(divisionsZ) + 1;
    ForEachRange(count, kThreadColumns, [&](std::int64_t start, std::int64_t end) {
        const auto firstColumn = first + static_cast<std::int32_t>(start);
        const auto columnCount = static_cast<std::int32_t>(end - start);
        // Each range writes only its own slice of out, so the threads need no lock.
        FaceNormal* const normals = out + start * columnLength;
        if (points.dense == nullptr) {
            ColumnVertexNormalsOf(points.mesh, 0, divisionsX, divisionsZ, quads, firstColumn,
                                  columnCount, normals);
            return;
        }
        // The columns beside the range's take part in its normals.
        const std::int32_t from = std::max(firstColumn - 1, 0);
        // One past the last column needed, kept within the grid. For 16 columns from column 16 in
        // a grid of 40 divisions, from is 15 and to is 33: 18 columns, one more on each side.
        const std::int32_t to = std::min(firstColumn + columnCount + 1, divisionsX + 1);
        // Kept by each thread from one range to the next, so that its memory is reused instead of
        // being allocated for every range.
        thread_local std::vector<TerrainPoint> columns;
        columns.resize(static_cast<std::size_t>(to - from) * columnLength);
        FillDenseColumns(*points.dense, from, to, columns.data());
        ColumnVertexNormalsOf(columns.data(), from, divisionsX, divisionsZ, quads, firstColumn,
                              columnCount, normals);
    });
}

// Where the mesh's grid lies in the picture's: its own, or a piece's place.
struct TexturePlace {
    std::int32_t firstX, firstZ, gridX, gridZ;
};

// A texture without a grid size covers this mesh alone. Otherwise the mesh is a piece: if its
// first column is 100 in a grid of 400, its u starts at 100 / 400 = 0.25.
TexturePlace PlaceOf(const GltfTexture& texture, std::int32_t divisionsX, std::int32_t divisionsZ) {
    if (texture.gridX <= 0 || texture.gridZ <= 0) return {0, 0, divisionsX, divisionsZ};
    return {texture.firstColumn, texture.firstRow, texture.gridX, texture.gridZ};
}

// A simplified or cut mesh's normals and texture coordinates, whole: it is small.
// Its points sit on the grid, so their coordinates are those of the grid.
void SimplifiedNormalsAndTexcoords(TextWriter& writer, const TerrainMesh& mesh,
                                   std::int32_t divisionsX, std::int32_t divisionsZ,
                                   const GltfTexture& texture) {
    const TexturePlace place = PlaceOf(texture, divisionsX, divisionsZ);
    std::vector<FaceNormal> normals(static_cast<std::size_t>(mesh.pointCount));
    MeshVertexNormals(mesh, normals.data());
    writer.Text(std::string_view(reinterpret_cast<const char*>(normals.data()),
                                 normals.size() * sizeof(FaceNormal)));
    // gridIndex numbers the points of the full grid column by column. With 4 divisions along Z a
    // column has 5 points, so index 13 is column 2, row 3.
    const std::int32_t columnLength = divisionsZ + 1;
    // One step a point for the normals, and another below for the texture coordinates, as
    // WriteGltf counts them in the total it opens the writer with.
    writer.Advance(mesh.pointCount);
    for (std::int32_t i = 0; i < mesh.pointCount && !writer.Failed(); ++i) {
        const std::int32_t ix = mesh.gridIndex[i] / columnLength;
        const std::int32_t iz = mesh.gridIndex[i] % columnLength;
        const float uv[2] = {
            divisionsX > 0
                ? static_cast<float>(static_cast<double>(place.firstX + ix) / place.gridX)
                : 0.0f,
            divisionsZ > 0
                ? static_cast<float>(static_cast<double>(place.firstZ + iz) / place.gridZ)
                : 0.0f};
        writer.Bytes<8>([&uv](char* out) {
            std::memcpy(out, uv, 8);
            return out + 8;
        });
    }
    writer.Advance(mesh.pointCount);
}

// Normals and texture coordinates, a block of columns at a time, through
// scratch (room for two blocks of normals): the next block is worked out
// while the last one is written.
void NormalsAndTexcoords(TextWriter& writer, GridPoints points, std::int32_t divisionsX,
                         std::int32_t divisionsZ, bool quads, const GltfTexture& texture,
                         FaceNormal* scratch) {
    const TexturePlace place = PlaceOf(texture, divisionsX, divisionsZ);
    const std::int32_t columns = divisionsX + 1;
    const std::size_t columnLength = static_cast<std::size_t>(divisionsZ) + 1;
    // Two halves used in turn: one is being written while the other is being filled.
    FaceNormal* blocks[2] = {scratch, scratch + kBlockColumns * columnLength};
    const auto countAt = [&](std::int32_t first) {
        return std::min(kBlockColumns, columns - first);
    };
    // The loop writes a block that is already made, so the first is worked out before it starts.
    // With 300 columns the blocks hold 128, 128 and 44.
    BlockNormals(points, divisionsX, divisionsZ, quads, 0, countAt(0), blocks[0]);
    for (std::int32_t first = 0, block = 0; first < columns && !writer.Failed();
         first += kBlockColumns, block ^= 1) {
        const std::int32_t next = first + kBlockColumns;
        const auto workAhead = [&, next, block] {
            BlockNormals(points, divisionsX, divisionsZ, quads, next, countAt(next),
                         blocks[block ^ 1]);
        };
        tbb::task_group ahead;
        // After the last block there is nothing to prepare, and countAt would give a negative
        // count.
        if (next < columns) ahead.run(workAhead);
        writer.Text(std::string_view(reinterpret_cast<const char*>(blocks[block]),
                                     countAt(first) * columnLength * sizeof(FaceNormal)));
        // Must come before the halves change roles, or the loop would write normals still being
        // made. It also runs when the write has failed, so no task is left filling scratch once
        // the function returns.
        ahead.wait();
        writer.Advance(countAt(first) * static_cast<std::int64_t>(columnLength));
    }
    // The scratch holds one column of v beside its u, 8 bytes a point.
    auto* uv = reinterpret_cast<float*>(scratch);
    // v depends only on the row, so it is filled once for all the columns; the loop below replaces
    // just the u before each v. The normals are all written by now, which frees the scratch for
    // this.
    for (std::size_t iz = 0; iz < columnLength; ++iz) {
        uv[2 * iz + 1] =
            divisionsZ > 0
                ? static_cast<float>(static_cast<double>(place.firstZ + iz) / place.gridZ)
                : 0.0f;
    }
    for (std::int32_t ix = 0; ix < columns && !writer.Failed(); ++ix) {
        const float u =
            divisionsX > 0
                ? static_cast<float>(static_cast<double>(place.firstX + ix) / place.gridX)
                : 0.0f;
        for (std::size_t iz = 0; iz < columnLength; ++iz) {
            uv[2 * iz] = u;
        }
        writer.Text(std::string_view(reinterpret_cast<const char*>(uv), columnLength * 8));
        writer.Advance(static_cast<std::int64_t>(columnLength));
    }
}

// The corners reversed, as the triangles turn counter-clockwise seen from
// above; a quad as the view's two, (c0, c1, c2) and (c0, c2, c3).
template <typename Index>
void IndexRecords(TextChunk& text, const TerrainFace* faces, std::int64_t begin, std::int64_t end,
                  bool quads) {
    // The walk hands over triangles or quads, with corners that are already point numbers and need
    // only a change of order and width.
    WalkPolygons(
        faces + begin, static_cast<std::int32_t>(end - begin), quads,
        [&text](const MeshPolygon& polygon) {
            const std::int32_t* c = polygon.corner;
            if (polygon.count == 3) {
                text.Bytes<3 * sizeof(Index)>([c](char* out) {
                    const Index triangle[3] = {static_cast<Index>(c[0]), static_cast<Index>(c[2]),
                                               static_cast<Index>(c[1])};
                    std::memcpy(out, triangle, sizeof triangle);
                    return out + sizeof triangle;
                });
            } else {
                // Six indices, as many as the quad's two faces would give as triangles. The bytes
                // written therefore match LayoutOf's indexBytes, which counts 3 indices a face
                // whatever quads says.
                text.Bytes<6 * sizeof(Index)>([c](char* out) {
                    const Index pair[6] = {static_cast<Index>(c[0]), static_cast<Index>(c[2]),
                                           static_cast<Index>(c[1]), static_cast<Index>(c[0]),
                                           static_cast<Index>(c[3]), static_cast<Index>(c[2])};
                    std::memcpy(out, pair, sizeof pair);
                    return out + sizeof pair;
                });
            }
        });
}

// A chunk's first face is even: a quad's two faces are in one chunk. A
// dense grid's faces (faces null) are made a chunk at a time.
template <typename Index>
void Indices(TextWriter& writer, const TerrainFace* faces, std::int32_t faceCount, bool quads,
             const DenseGrid* grid) {
    writer.Run(faceCount, kChunkItems,
               [faces, quads, grid](TextChunk& text, std::int64_t begin, std::int64_t end) {
                   if (faces != nullptr) {
                       IndexRecords<Index>(text, faces, begin, end, quads);
                   } else {
                       // The faces made for the chunk start at its own first face, so they are
                       // walked from 0 and not from begin.
                       IndexRecords<Index>(text, DenseGridFaces(*grid, begin, end), 0, end - begin,
                                           quads);
                   }
               });
}

// What the file is written from: a mesh, or a dense grid (mesh then null).
struct GltfSource {
    const TerrainMesh* mesh = nullptr;
    const DenseGrid* grid = nullptr;
    std::int32_t pointCount = 0;
    std::int32_t faceCount = 0;
    Bounds bounds;
};

// Settles everything that can be refused before the file is opened: the size of the file, then the
// memory for the normals. After that it writes straight through, in the layout's order.
WriteResult WriteGltf(const GltfSource& source, std::int32_t divisionsX, std::int32_t divisionsZ,
                      bool quads, const GltfTexture& texture, std::string& path,
                      WorkProgress* progress, const std::uint8_t* colours) {
    ApplyExportName(path, FormatInfo(ExportFormat::Gltf).extension);
    const std::int32_t pointCount = source.pointCount, faceCount = source.faceCount;
    // A mesh with a grid index no longer has every point of the grid, so its normals cannot be
    // made column by column.
    const bool simplified = source.mesh != nullptr && HasGridIndex(*source.mesh);
    const Layout layout = LayoutOf(pointCount, faceCount, texture, colours != nullptr);
    const std::string json =
        GltfJson(faceCount, source.bounds, layout, texture, colours != nullptr);
    const std::uint64_t binLength = PaddedTo4(layout.bufferLength);
    // 12 bytes of file header, then 8 bytes of length and type before each of the two chunks.
    const std::uint64_t total = 12 + 8 + json.size() + 8 + binLength;
    if (total > 0xFFFFFFFFu) {
        return WriteResult::Failure(0);  // beyond what a .glb's 32-bit length can say
    }
    // The simplified path works in its own vector, so the scratch is then a token size.
    const std::size_t blockPoints = simplified ? 1
                                               : static_cast<std::size_t>(kBlockColumns) *
                                                     (static_cast<std::size_t>(divisionsZ) + 1);
    HeapArray<FaceNormal> scratch;
    TextWriter writer;
    if (!scratch.Allocate(2 * blockPoints)) return WriteResult::Failure(0);
    // The steps counted for progress: each point once as a position, a normal and a texture
    // coordinate, once more as a colour if there is one, and each face once.
    if (WriteResult opened = writer.Open(
            path, progress, (colours != nullptr ? 4 : 3) * std::int64_t{pointCount} + faceCount);
        !opened.Ok()) {
        return opened;
    }
    // The header is the magic, the version and the length of the whole file; each chunk then
    // starts with its length followed by its type.
    Word(writer, kGlbMagic);
    Word(writer, 2);
    Word(writer, static_cast<std::uint32_t>(total));
    Word(writer, static_cast<std::uint32_t>(json.size()));
    Word(writer, kJsonChunk);
    writer.Text(json);
    Word(writer, static_cast<std::uint32_t>(binLength));
    Word(writer, kBinChunk);
    GridPoints points;
    if (source.mesh != nullptr) {
        // The points are laid out as glTF's positions already: three floats each.
        writer.Items(source.mesh->points.data(), pointCount, sizeof(TerrainPoint));
        points.mesh = source.mesh->points.data();
    } else {
        const DenseGrid& grid = *source.grid;
        // Each chunk makes just the points it writes, so the whole grid of points is never held in
        // memory here.
        writer.Run(pointCount, kChunkItems,
                   [&grid](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       text.Text(std::string_view(
                           reinterpret_cast<const char*>(DenseGridPoints(grid, begin, end)),
                           static_cast<std::size_t>(end - begin) * sizeof(TerrainPoint)));
                   });
        points.dense = &grid;
    }
    if (simplified) {
        SimplifiedNormalsAndTexcoords(writer, *source.mesh, divisionsX, divisionsZ, texture);
    } else {
        NormalsAndTexcoords(writer, points, divisionsX, divisionsZ, quads, texture, scratch.data());
    }
    // The normals' memory is given back before the colours, indices and picture are written, which
    // do not use it.
    scratch.Reset();
    if (colours != nullptr) {
        const LinearChannels& linear = LinearOfSrgb();
        writer.Run(pointCount, kChunkItems,
                   [colours, &linear](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       for (std::int64_t i = begin; i < end; ++i) {
                           text.Bytes<8>([colours, &linear, i](char* out) {
                               // The fourth value is the pad that brings a colour to the 8 bytes
                               // the view's stride announces.
                               const std::uint16_t rgb[4] = {linear[colours[3 * i]],
                                                             linear[colours[3 * i + 1]],
                                                             linear[colours[3 * i + 2]], 0};
                               std::memcpy(out, rgb, 8);
                               return out + 8;
                           });
                       }
                   });
    }
    // Null tells Indices to make the faces from the grid. A mesh without faces does not reach that
    // choice, as indexSize is then 0 and no indices are written.
    const TerrainFace* const faces = source.mesh != nullptr ? source.mesh->faces.data() : nullptr;
    if (layout.indexSize == 2) {
        Indices<std::uint16_t>(writer, faces, faceCount, quads, source.grid);
    } else if (layout.indexSize == 4) {
        Indices<std::uint32_t>(writer, faces, faceCount, quads, source.grid);
    }
    // Fills the gap LayoutOf left before the picture, 0 or 2 bytes, so that the picture starts at
    // its announced offset.
    Zeros(writer, layout.image - (layout.indices + layout.indexBytes));
    if (texture.size > 0) {
        writer.Text(std::string_view(reinterpret_cast<const char*>(texture.bytes), texture.size));
    }
    // The padding already counted in the chunk's length and in the file's total.
    Zeros(writer, binLength - layout.bufferLength);
    return writer.Finish();
}

}  // namespace

WriteResult ExportGltf(const TerrainMesh& mesh, std::int32_t divisionsX, std::int32_t divisionsZ,
                       bool quads, const GltfTexture& texture, std::string& path,
                       WorkProgress* progress, const std::uint8_t* colours) {
    GltfSource source;
    source.mesh = &mesh;
    source.pointCount = mesh.pointCount;
    source.faceCount = mesh.faceCount;
    // Reads every point before the file is opened, because the bounds go into the JSON, ahead of
    // the positions.
    source.bounds = MeshBounds(mesh);
    return WriteGltf(source, divisionsX, divisionsZ, quads, texture, path, progress, colours);
}

// Writes a full grid without building its mesh. It carries no colours, and its bounds come from
// the axes and the heights.
WriteResult ExportDenseGltf(const DenseGrid& grid, bool quads, const GltfTexture& texture,
                            std::string& path, WorkProgress* progress) {
    const std::int64_t pointCount = DenseGridPointCount(grid);
    // Counted in 64 bits so that the test below sees the true number: 40000 by 40000 divisions
    // make 3.2 billion faces, more than an int32 holds.
    const std::int64_t faceCount = 2 * std::int64_t{grid.divisionsX} * grid.divisionsZ;
    GltfSource source;
    float lowest = 0.0f, highest = 0.0f;
    if (pointCount > INT32_MAX || faceCount > INT32_MAX ||
        !DenseGridHeights(grid, lowest, highest)) {
        // Completes the path on this failure too, as WriteGltf does first thing, so the caller
        // gets the same name back either way.
        ApplyExportName(path, FormatInfo(ExportFormat::Gltf).extension);
        return WriteResult::Failure(0);
    }
    source.grid = &grid;
    source.pointCount = static_cast<std::int32_t>(pointCount);
    source.faceCount = static_cast<std::int32_t>(faceCount);
    const float* xs = grid.xs.data();
    const float* zs = grid.zs.data();
    // Both ends are searched for, so the axis values need not be in rising order. There is one
    // more value than there are divisions, hence the + 1.
    const auto [lowX, highX] = std::minmax_element(xs, xs + grid.divisionsX + 1);
    const auto [lowZ, highZ] = std::minmax_element(zs, zs + grid.divisionsZ + 1);
    source.bounds = {{*lowX, lowest, *lowZ}, {*highX, highest, *highZ}};
    return WriteGltf(source, grid.divisionsX, grid.divisionsZ, quads, texture, path, progress,
                     nullptr);
}
