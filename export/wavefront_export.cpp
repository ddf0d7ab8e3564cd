#include "export/wavefront_export.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/text_writer.h"
#include "export/z_up.h"
#include "terrain/face_normals.h"
#include "terrain/face_walk.h"
#include "terrain/grid_ranges.h"
#include "terrain/terrain_document.h"
#include "terrain/terrain_mesh.h"

namespace {

// The normal as written: the unit vector of (Q - R) x (P - Q), the opposite
// of the face's right-hand normal in its stored order, so that it agrees with
// the corners as the face lines turn them and readers light the side they see.
FaceNormal WrittenNormal(const TerrainPoint& p, const TerrainPoint& q, const TerrainPoint& r) {
    const FaceNormal u{p.x - q.x, p.y - q.y, p.z - q.z};
    const FaceNormal v{q.x - r.x, q.y - r.y, q.z - r.z};
    // A face without area has no direction: write the up vector of level
    // ground rather than nan.
    return UnitCross(u, v, {0.0f, 1.0f, 0.0f});
}

// "p/1/n" for the corners named, one space apart, each with the number of
// the normal of its face; textured, "p/p/n": each point has its own vt.
template <bool Textured, int First, int... Rest, std::size_t Room>
auto Corners(LineText<Room> line, const MeshPolygon& polygon, const ShortText* normals) {
    const auto point = line.Integer(polygon.corner[First] + 1);
    const auto texcoord = [&] {
        if constexpr (Textured) {
            return point.Char('/').Integer(polygon.corner[First] + 1).Char('/');
        } else {
            return point.Text("/1/");
        }
    }();
    auto written = texcoord.Short(normals[polygon.FaceOfCorner(First) - polygon.face]);
    if constexpr (sizeof...(Rest) == 0) {
        return written;
    } else {
        return Corners<Textured, Rest...>(written.Char(' '), polygon, normals);
    }
}

template <bool ZUpAxis>
void PointLines(TextChunk& text, const TerrainPoint* points, std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
        TerrainPoint point = points[i];
        if constexpr (ZUpAxis) point = ZUp(point);
        text.Line(
            [&](auto line) { return line.Text("v ").Triple(point.x, point.y, point.z).End(); });
    }
}

// points[i - first] is point i.
template <bool ZUpAxis>
void NormalLines(TextChunk& text, const TerrainPoint* points, std::int32_t first,
                 const TerrainFace* faces, std::int64_t count) {
    // Worked out a batch at a time, apart from their text: the square root
    // and divisions of one normal then overlap those of the next.
    constexpr std::int64_t kBatch = 512;
    FaceNormal batch[kBatch];
    for (std::int64_t start = 0; start < count; start += kBatch) {
        const std::int64_t n = std::min(kBatch, count - start);
        for (std::int64_t i = 0; i < n; ++i) {
            const TerrainFace face = faces[start + i];
            batch[i] = WrittenNormal(points[face[0] - first], points[face[1] - first],
                                     points[face[2] - first]);
        }
        for (std::int64_t i = 0; i < n; ++i) {
            FaceNormal normal = batch[i];
            if constexpr (ZUpAxis) normal = ZUp(normal);
            text.Line([&](auto line) {
                return line.Text("vn ").Triple(normal.x, normal.y, normal.z).End();
            });
        }
    }
}

// The points that faces name, the first of them numbered first: all of a
// mesh's, only those of the faces' columns of a grid's.
const TerrainPoint* CornerPoints(const MeshRanges& ranges, const TerrainFace*, std::int64_t,
                                 std::int32_t& first) {
    first = 0;
    return ranges.points;
}

const TerrainPoint* CornerPoints(const GridRanges& ranges, const TerrainFace* faces,
                                 std::int64_t count, std::int32_t& first) {
    std::int32_t lowest = INT32_MAX, highest = 0;
    for (std::int64_t f = 0; f < count; ++f) {
        for (const std::int32_t corner : faces[f].index) {
            lowest = std::min(lowest, corner);
            highest = std::max(highest, corner);
        }
    }
    first = count > 0 ? lowest : 0;
    return ranges.Points(first, count > 0 ? std::int64_t{highest} + 1 : first);
}

// Where the grid lines fall on a texture's samples, along both axes.
struct TexturePlaces {
    std::vector<std::int32_t> columns;
    std::vector<std::int32_t> rows;
};

TexturePlaces PlacesOf(const WavefrontTexture& texture) {
    TexturePlaces places;
    places.columns.resize(texture.divisionsX + 1);
    places.rows.resize(texture.divisionsZ + 1);
    std::vector<float> positions(std::max(texture.divisionsX, texture.divisionsZ) + 1);
    WalkGridAxis(texture.divisionsX, texture.samplesX, 1.0, places.columns.data(),
                 positions.data());
    WalkGridAxis(texture.divisionsZ, texture.samplesZ, 1.0, places.rows.data(), positions.data());
    return places;
}

// One vt a point: the centre of its sample's cell, v up from the bottom.
void TexcoordLines(TextChunk& text, const TerrainMesh& mesh, const WavefrontTexture& texture,
                   const TexturePlaces& places, std::int64_t begin, std::int64_t end) {
    const std::int32_t column = texture.divisionsZ + 1;
    const bool indexed = HasGridIndex(mesh);
    for (std::int64_t p = begin; p < end; ++p) {
        const std::int32_t grid = indexed ? mesh.gridIndex[p] : static_cast<std::int32_t>(p);
        const auto u = static_cast<float>((places.columns[grid / column] + 0.5) / texture.samplesX);
        const auto v =
            static_cast<float>(1.0 - (places.rows[grid % column] + 0.5) / texture.samplesZ);
        text.Line([&](auto line) { return line.Text("vt ").Fixed(u).Char(' ').Fixed(v).End(); });
    }
}

// The walk's corners reversed, as the file turns its faces: a triangle from
// its first corner, a quad from its last. faces holds faces begin to end - 1;
// begin is even: a quad's two faces are in one range.
template <bool Textured>
void FaceLines(TextChunk& text, const TerrainFace* faces, std::int64_t begin, std::int64_t end,
               bool quads) {
    const auto first = static_cast<std::int32_t>(begin);
    // Inlined into each of the walk's loops, where the corner count is known.
    const auto faceLine =
        [&text, first ](const MeshPolygon& polygon) __attribute__((always_inline)) {
        ShortText normals[2];
        normals[0] = IntegerText(first + polygon.face + 1);
        if (polygon.count == 3) {
            text.Line([&](auto line) {
                return Corners<Textured, 0, 2, 1>(line.Text("f "), polygon, normals).End();
            });
        } else {
            normals[1] = IntegerText(first + polygon.face + 2);
            text.Line([&](auto line) {
                return Corners<Textured, 3, 2, 1, 0>(line.Text("f "), polygon, normals).End();
            });
        }
    };
    WalkPolygons(faces, static_cast<std::int32_t>(end - begin), quads, faceLine);
}

// NAME.mtl's and NAME.png's new files, put in place after the .obj.
class Companions {
public:
    Companions() = default;
    Companions(const Companions&) = delete;
    Companions& operator=(const Companions&) = delete;
    ~Companions() { Finish(WriteResult::Failure(0)); }

    WriteResult Write(const std::string& path, std::string_view bytes) {
        OutputFile& output = outputs_[count_];
        if (WriteResult opened = OpenOutput(path, output); !opened.Ok()) return opened;
        ++count_;
        return WriteOutput(output, bytes.data(), bytes.size());
    }

    // Each put in place when written is Ok and those before were; else removed.
    WriteResult Finish(WriteResult written) {
        for (int i = 0; i < count_; ++i)
            written = FinishOutput(outputs_[i], written);
        count_ = 0;
        return written;
    }

private:
    OutputFile outputs_[2];
    int count_ = 0;
};

std::string Stem(const std::string& path) {
    return HasExtension(".obj", path.c_str()) ? path.substr(0, path.size() - 4) : path;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The material file, which lays the picture over the faces and lights them
// plainly: no ambient or specular colour of its own to wash the picture out.
std::string MaterialText(std::string_view picture) {
    std::string text =
        "# Kelvarion\r\nnewmtl terrain\r\nKa 0.000000 0.000000 0.000000\r\n"
        "Kd 1.000000 1.000000 1.000000\r\nKs 0.000000 0.000000 0.000000\r\nd 1.000000\r\n"
        "illum 1\r\nmap_Kd ";
    text += picture;
    text += "\r\n";
    return text;
}

// mesh (when texture is given): the mesh ranges walk, whose grid places its vt.
template <bool ZUpAxis, typename Ranges>
WriteResult WriteWavefront(const Ranges ranges, bool quads, std::string& path,
                           WorkProgress* progress, const WavefrontTexture* texture,
                           const TerrainMesh* mesh) {
    // Copied out: the text is written through char pointers, which may alias
    // anything the compiler cannot see is a local.
    const std::int32_t pointCount = ranges.pointCount;
    const std::int32_t faceCount = ranges.faceCount;
    ApplyExportName(path, FormatInfo(ExportFormat::Wavefront).extension);
    Companions companions;
    std::string material;
    if (texture != nullptr) {
        if (IsStandardOutput(path) || WrittenInPlace(path)) {
            return WriteResult::Failure(WriteResult::kNoFolderBeside);
        }
        const std::string picture = WavefrontPicturePath(path);
        material = WavefrontMaterialPath(path);
        if (HasControlCharacter(BaseName(material))) {
            return WriteResult::Failure(WriteResult::kNameNotInLine);
        }
        if (WriteResult written = companions.Write(material, MaterialText(BaseName(picture)));
            !written.Ok()) {
            return companions.Finish(written);
        }
        if (WriteResult written = companions.Write(
                picture,
                std::string_view(reinterpret_cast<const char*>(texture->png), texture->size));
            !written.Ok()) {
            return companions.Finish(written);
        }
    }
    const std::int64_t texcoordUnits = texture != nullptr ? pointCount : 0;
    TextWriter writer;
    if (WriteResult opened = writer.Open(
            path, progress, std::int64_t{pointCount} + 2 * std::int64_t{faceCount} + texcoordUnits);
        !opened.Ok()) {
        return companions.Finish(opened);
    }
    writer.Text("# Object \"object01\":\r\n# ComRec:\r\n");
    if (texture != nullptr) {
        writer.Text("mtllib ");
        writer.Text(BaseName(material));
        writer.Text("\r\n");
    }
    writer.Text("g mesh01\r\n");
    writer.Line(
        [&](auto line) { return line.Text("# No. points ").Integer(pointCount).Text(":\r\n"); });
    writer.Run(pointCount, kChunkItems, [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
        PointLines<ZUpAxis>(text, ranges.Points(begin, end), 0, end - begin);
    });
    writer.Line([&](auto line) {
        return line.Text("\r\n# No. normals ").Integer(faceCount).Text(":\r\n");
    });
    writer.Run(faceCount, kChunkItems, [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
        const TerrainFace* const faces = ranges.Faces(begin, end);
        std::int32_t first = 0;
        const TerrainPoint* const points = CornerPoints(ranges, faces, end - begin, first);
        NormalLines<ZUpAxis>(text, points, first, faces, end - begin);
    });
    if (texture != nullptr) {
        const TexturePlaces places = PlacesOf(*texture);
        writer.Line([&](auto line) {
            return line.Text("\r\n# No. texture coordinates ").Integer(pointCount).Text(":\r\n");
        });
        writer.Run(pointCount, kChunkItems,
                   [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       TexcoordLines(text, *mesh, *texture, places, begin, end);
                   });
    } else {
        writer.Text("\r\n# No. texture coordinates 4:\r\nvt 0 0\r\nvt 0 1\r\nvt 1 0\r\nvt 1 1\r\n");
    }
    writer.Line(
        [&](auto line) { return line.Text("\r\n# No. faces ").Integer(faceCount).Text(":\r\n"); });
    if (texture != nullptr) {
        writer.Text("usemtl terrain\r\n");
        writer.Run(faceCount, kChunkItems,
                   [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       FaceLines<true>(text, ranges.Faces(begin, end), begin, end, quads);
                   });
    } else {
        writer.Run(faceCount, kChunkItems,
                   [&](TextChunk& text, std::int64_t begin, std::int64_t end) {
                       FaceLines<false>(text, ranges.Faces(begin, end), begin, end, quads);
                   });
    }
    writer.Text("\r\n\r\n");
    return companions.Finish(writer.Finish());
}

}  // namespace

WriteResult ExportWavefront(const TerrainMesh& mesh, bool quads, std::string& path,
                            WorkProgress* progress) {
    return WriteWavefront<false>(RangesOf(mesh), quads, path, progress, nullptr, nullptr);
}

WriteResult ExportWavefrontZUp(const TerrainMesh& mesh, bool quads, std::string& path,
                               WorkProgress* progress) {
    return WriteWavefront<true>(RangesOf(mesh), quads, path, progress, nullptr, nullptr);
}

WriteResult ExportDenseWavefront(const DenseGrid& grid, bool quads, bool upZ, std::string& path,
                                 WorkProgress* progress) {
    GridRanges ranges;
    if (!RangesOf(grid, ranges)) {
        ApplyExportName(path, FormatInfo(ExportFormat::Wavefront).extension);
        return WriteResult::Failure(0);
    }
    return upZ ? WriteWavefront<true>(ranges, quads, path, progress, nullptr, nullptr)
               : WriteWavefront<false>(ranges, quads, path, progress, nullptr, nullptr);
}

WriteResult ExportTexturedWavefront(const TerrainMesh& mesh, bool quads, bool upZ,
                                    const WavefrontTexture& texture, std::string& path,
                                    WorkProgress* progress) {
    return upZ ? WriteWavefront<true>(RangesOf(mesh), quads, path, progress, &texture, &mesh)
               : WriteWavefront<false>(RangesOf(mesh), quads, path, progress, &texture, &mesh);
}

std::string WavefrontMaterialPath(const std::string& path) { return Stem(path) + ".mtl"; }

std::string WavefrontPicturePath(const std::string& path) { return Stem(path) + ".png"; }
