#include "export/threemf_export.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/parallel_sort.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/text_writer.h"
#include "export/zip_package.h"
#include "terrain/height_bands.h"
#include "terrain/parallel_ranges.h"
#include "terrain/terrain_solid.h"

namespace {

// The format's limit on a coordinate, which lib3mf enforces on reading.
constexpr float kMaxCoordinate = 1.0e9f;

constexpr char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "\t<Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\" />\n"
    "\t<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\" />\n"
    "</Types>\n";

constexpr char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "\t<Relationship Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\" "
    "Target=\"/3D/3dmodel.model\" Id=\"rel0\" />\n"
    "</Relationships>\n";

constexpr char kModelHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<model xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
    "unit=\"millimeter\" xml:lang=\"en-US\">\n"
    "\t<resources>\n";

// The same with the namespace of the Materials extension, for a model in colour.
constexpr char kColouredModelHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<model xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\" "
    "xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/2015/02\" "
    "unit=\"millimeter\" xml:lang=\"en-US\">\n"
    "\t<resources>\n";

// The bottom of a coloured solid, under every colour of its top: a mid grey.
constexpr std::uint32_t kBottomColour = 0x808080;

bool WithinFormatLimit(const TerrainSolid& solid) {
    const auto within = [](float y) { return std::fabs(y) <= kMaxCoordinate; };
    if (!within(solid.bottom)) return false;
    for (std::int32_t i = 0; i < solid.pointCount; ++i)
        if (!within(solid.points[i].y)) return false;
    return true;
}

// An object's name as an attribute's text.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// A coordinate as the 3MF files have always held it: the float times a
// million, in float, cut towards zero to an integer of millionths; "0" when
// that is nothing. Beyond what those millionths hold, %f.
char* Coordinate(char* out, float value) {
    using namespace number_format_detail;
    const float millionths = value * 1.0e6f;
    if (!(std::fabs(millionths) < 9.0e18f)) return FormatFixed(out, value);
    std::int64_t whole = static_cast<std::int64_t>(millionths);
    if (whole == 0) {
        *out = '0';
        return out + 1;
    }
    if (whole < 0) {
        *out++ = '-';
        whole = -whole;
    }
    const auto units = static_cast<std::uint64_t>(whole) / 1000000;
    const auto decimals = static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) % 1000000);
    if (units <= 0xffffffffu) {
        out = FormatUnsigned32(out, static_cast<std::uint32_t>(units));
    } else {
        out += std::snprintf(out, 24, "%llu", static_cast<unsigned long long>(units));
    }
    *out = '.';
    const std::uint64_t digits = EightDigitBytes(decimals) >> 16;
    std::memcpy(out + 1, &digits, 8);
    return out + 7;
}

// A number of a transform, as short as it reads back.
std::string TransformNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A solid's colours as numbers in the package's colour group: each mesh
// point's, and the bottom's.
struct SolidColours {
    std::vector<std::int32_t> ofPoint;
    std::int32_t bottom = 0;
};

// A mesh of its own vertices, a part of a banded object: its vertices are
// numbered from firstVertex in the object's, its triangles all of colour.
struct PartMesh {
    std::vector<TerrainPoint> vertices;
    std::vector<std::array<std::int32_t, 3>> triangles;
    std::int32_t firstVertex = 0;
    std::int32_t colour = 0;
};

// What a piece of the model's text runs over.
enum class Run { None, SolidVertices, SolidTriangles, PartVertices, PartTriangles, Palette };

// A piece of the model's text: fixed text before, then items [begin, end)
// of a run, then fixed text after.
struct Job {
    std::string head;
    Run run = Run::None;
    const TerrainSolid* solid = nullptr;
    const SolidColours* colours = nullptr;  // a coloured solid's triangles
    const PartMesh* part = nullptr;
    const std::vector<std::uint32_t>* palette = nullptr;
    ShortText group{};  // the colour group's id, for coloured triangles
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string tail;
};

// The mesh point over vertex i of solid, whose colour it takes; -1 for the
// bottom's centre.
std::int32_t PointAbove(const TerrainSolid& solid, std::int32_t i) {
    if (i < solid.pointCount) return i;
    if (solid.cut) return i - solid.pointCount;
    if (i == solid.vertexCount - 1) return -1;
    return SolidBoundaryPoint(solid, i - solid.pointCount);
}

char* VertexText(char* out, const TerrainPoint& p) {
    std::memcpy(out, "\t\t\t\t\t<vertex x=\"", 16);
    out = Coordinate(out + 16, p.x);
    std::memcpy(out, "\" y=\"", 5);
    out = Coordinate(out + 5, -p.z);
    std::memcpy(out, "\" z=\"", 5);
    out = Coordinate(out + 5, p.y);
    std::memcpy(out, "\" />\n", 5);
    return out + 5;
}

// A triangle's line up to its colours' attributes, which end it.
char* TriangleText(char* out, std::int32_t a, std::int32_t b, std::int32_t c) {
    std::memcpy(out, "\t\t\t\t\t<triangle v1=\"", 19);
    out = FormatInteger(out + 19, a);
    std::memcpy(out, "\" v2=\"", 6);
    out = FormatInteger(out + 6, b);
    std::memcpy(out, "\" v3=\"", 6);
    out = FormatInteger(out + 6, c);
    *out = '"';
    return out + 1;
}

char* ColourAttributes(char* out, const ShortText& group, std::int32_t p1) {
    std::memcpy(out, " pid=\"", 6);
    std::memcpy(out + 6, group.text, sizeof group.text);
    out += 6 + group.length;
    std::memcpy(out, "\" p1=\"", 6);
    out = FormatInteger(out + 6, p1);
    *out = '"';
    return out + 1;
}

constexpr std::size_t kColouredTriangleRoom = 6 * kMaxIntegerLength + sizeof(ShortText::text) + 80;

void FormatSolidTriangles(const Job& job, TextChunk& chunk) {
    const TerrainSolid& solid = *job.solid;
    if (job.colours == nullptr) {
        WalkSolidTriangles(solid, job.begin, job.end, [&chunk](const SolidTriangle& t) {
            chunk.Bytes<3 * kMaxIntegerLength + 40>([&t](char* out) {
                out = TriangleText(out, t.index[0], t.index[1], t.index[2]);
                std::memcpy(out, " />\n", 4);
                return out + 4;
            });
        });
        return;
    }
    const SolidColours& colours = *job.colours;
    WalkSolidTriangles(solid, job.begin, job.end, [&](const SolidTriangle& t) {
        chunk.Bytes<kColouredTriangleRoom>([&](char* out) {
            out = TriangleText(out, t.index[0], t.index[1], t.index[2]);
            std::int32_t above[3];
            for (int k = 0; k < 3; ++k)
                above[k] =
                    t.index[k] < solid.pointCount ? t.index[k] : PointAbove(solid, t.index[k]);
            // The bottom's triangles lie under no point of the top.
            const bool bottom = t.index[0] >= solid.pointCount && t.index[1] >= solid.pointCount &&
                                t.index[2] >= solid.pointCount;
            if (bottom) {
                out = ColourAttributes(out, job.group, colours.bottom);
            } else {
                out = ColourAttributes(out, job.group, colours.ofPoint[above[0]]);
                std::memcpy(out, " p2=\"", 5);
                out = FormatInteger(out + 5, colours.ofPoint[above[1]]);
                std::memcpy(out, "\" p3=\"", 6);
                out = FormatInteger(out + 6, colours.ofPoint[above[2]]);
                *out++ = '"';
            }
            std::memcpy(out, " />\n", 4);
            return out + 4;
        });
    });
}

void FormatJob(const Job& job, TextChunk& chunk) {
    chunk.Text(job.head);
    switch (job.run) {
        case Run::None: break;
        case Run::SolidVertices:
            for (std::int64_t i = job.begin; i < job.end; ++i) {
                const TerrainPoint p = SolidVertex(*job.solid, static_cast<std::int32_t>(i));
                chunk.Bytes<3 * kMaxFixedLength + 40>(
                    [&p](char* out) { return VertexText(out, p); });
            }
            break;
        case Run::SolidTriangles: FormatSolidTriangles(job, chunk); break;
        case Run::PartVertices:
            for (std::int64_t i = job.begin; i < job.end; ++i) {
                const TerrainPoint& p = job.part->vertices[static_cast<std::size_t>(i)];
                chunk.Bytes<3 * kMaxFixedLength + 40>(
                    [&p](char* out) { return VertexText(out, p); });
            }
            break;
        case Run::PartTriangles:
            for (std::int64_t i = job.begin; i < job.end; ++i) {
                const auto& t = job.part->triangles[static_cast<std::size_t>(i)];
                const std::int32_t first = job.part->firstVertex;
                chunk.Bytes<kColouredTriangleRoom>([&](char* out) {
                    out = TriangleText(out, first + t[0], first + t[1], first + t[2]);
                    out = ColourAttributes(out, job.group, job.part->colour);
                    std::memcpy(out, " />\n", 4);
                    return out + 4;
                });
            }
            break;
        case Run::Palette:
            for (std::int64_t i = job.begin; i < job.end; ++i) {
                const std::uint32_t rgb = (*job.palette)[static_cast<std::size_t>(i)];
                chunk.Bytes<48>([rgb](char* out) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    std::memcpy(out, "\t\t\t<m:color color=\"#", 20);
                    for (int k = 0; k < 6; ++k)
                        out[20 + k] = kHex[(rgb >> (20 - 4 * k)) & 0xf];
                    std::memcpy(out + 26, "\" />\n", 5);
                    return out + 31;
                });
            }
            break;
    }
    chunk.Text(job.tail);
}

// The model's text cut into jobs of at most kChunkItems items each, as it is
// laid out piece by piece.
class JobList {
public:
    explicit JobList(const char* head) : pending_(head) {}

    void Text(const std::string& text) { pending_ += text; }

    // A run of count items between open and close.
    void Items(Job pattern, std::int64_t count, const char* open, const char* close) {
        pending_ += open;
        for (std::int64_t first = 0; first < count; first += kChunkItems) {
            Job job = pattern;
            job.head = std::move(pending_);
            pending_.clear();
            job.begin = first;
            job.end = std::min(count, first + kChunkItems);
            jobs_.push_back(std::move(job));
        }
        pending_ += close;
    }

    std::vector<Job> Finish() {
        Job last;
        last.head = std::move(pending_);
        jobs_.push_back(std::move(last));
        return std::move(jobs_);
    }

private:
    std::string pending_;
    std::vector<Job> jobs_;
};

void PaletteJobs(JobList& list, const std::vector<std::uint32_t>& palette, const ShortText& id) {
    list.Text("\t\t<m:colorgroup id=\"" + std::string(id.text, id.length) + "\">\n");
    Job pattern;
    pattern.run = Run::Palette;
    pattern.palette = &palette;
    list.Items(pattern, static_cast<std::int64_t>(palette.size()), "", "");
    list.Text("\t\t</m:colorgroup>\n");
}

// The model of pieces; with colours (one for each piece, or none), a colour
// group of palette first.
std::vector<Job> ModelJobs(std::span<const ThreeMfPiece> pieces,
                           const std::vector<SolidColours>& colours,
                           const std::vector<std::uint32_t>& palette) {
    const bool coloured = !colours.empty();
    JobList list(coloured ? kColouredModelHead : kModelHead);
    // The colour group's id follows the objects', which stay what they were.
    const ShortText group = IntegerText(static_cast<std::int32_t>(pieces.size() + 1));
    if (coloured) PaletteJobs(list, palette, group);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TerrainSolid& solid = pieces[i].solid;
        std::string object = "\t\t<object id=\"" + std::to_string(i + 1) + "\" name=\"" +
                             Escaped(pieces[i].name) + "\" type=\"model\"";
        if (coloured) {
            object += " pid=\"" + std::string(group.text, group.length) + "\" pindex=\"" +
                      std::to_string(colours[i].bottom) + "\"";
        }
        list.Text(object + ">\n\t\t\t<mesh>\n");
        Job vertices;
        vertices.run = Run::SolidVertices;
        vertices.solid = &solid;
        list.Items(vertices, solid.vertexCount, "\t\t\t\t<vertices>\n", "\t\t\t\t</vertices>\n");
        Job triangles;
        triangles.run = Run::SolidTriangles;
        triangles.solid = &solid;
        triangles.colours = coloured ? &colours[i] : nullptr;
        triangles.group = group;
        list.Items(triangles, solid.triangleCount, "\t\t\t\t<triangles>\n",
                   "\t\t\t\t</triangles>\n");
        list.Text("\t\t\t</mesh>\n\t\t</object>\n");
    }
    std::string build = "\t</resources>\n\t<build>\n";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ThreeMfPiece& piece = pieces[i];
        build += "\t\t<item objectid=\"" + std::to_string(i + 1) + "\"";
        // An item that stays where it is carries no transform, as before.
        if (piece.moved && (piece.moveX != 0.0f || piece.moveY != 0.0f)) {
            build += " transform=\"1 0 0 0 1 0 0 0 1 " + TransformNumber(piece.moveX) + " " +
                     TransformNumber(piece.moveY) + " 0\"";
        }
        build += " />\n";
    }
    list.Text(build + "\t</build>\n</model>\n");
    return list.Finish();
}

// The name of a banded object's part k, from 1, as the STL bands' files run.
std::string PartName(std::size_t k) { return "terrain-band-" + std::to_string(k); }

// The banded object: one mesh of parts, each of its own colour of palette.
std::vector<Job> PartJobs(const std::vector<PartMesh>& parts,
                          const std::vector<std::uint32_t>& palette) {
    JobList list(kColouredModelHead);
    const ShortText group = IntegerText(2);
    PaletteJobs(list, palette, group);
    list.Text("\t\t<object id=\"1\" name=\"terrain\" type=\"model\" pid=\"2\" pindex=\"" +
              std::to_string(parts.front().colour) + "\">\n\t\t\t<mesh>\n");
    list.Text("\t\t\t\t<vertices>\n");
    for (const PartMesh& part : parts) {
        Job vertices;
        vertices.run = Run::PartVertices;
        vertices.part = &part;
        list.Items(vertices, static_cast<std::int64_t>(part.vertices.size()), "", "");
    }
    list.Text("\t\t\t\t</vertices>\n\t\t\t\t<triangles>\n");
    for (const PartMesh& part : parts) {
        Job triangles;
        triangles.run = Run::PartTriangles;
        triangles.part = &part;
        triangles.group = group;
        list.Items(triangles, static_cast<std::int64_t>(part.triangles.size()), "", "");
    }
    list.Text(
        "\t\t\t\t</triangles>\n\t\t\t</mesh>\n\t\t</object>\n\t</resources>\n\t<build>\n"
        "\t\t<item objectid=\"1\" />\n\t</build>\n</model>\n");
    return list.Finish();
}

// PrusaSlicer's model configuration: the parts as ranges of the object's
// triangles, which it loads as one object of several parts.
std::string PartConfig(const std::vector<PartMesh>& parts) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
        " <object id=\"1\" instances_count=\"1\">\n"
        "  <metadata type=\"object\" key=\"name\" value=\"terrain\"/>\n";
    std::int64_t first = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto count = static_cast<std::int64_t>(parts[k].triangles.size());
        text += "  <volume firstid=\"" + std::to_string(first) + "\" lastid=\"" +
                std::to_string(first + count - 1) + "\">\n";
        text += "   <metadata type=\"volume\" key=\"name\" value=\"" + PartName(k + 1) + "\"/>\n";
        text += "  </volume>\n";
        first += count;
    }
    return text + " </object>\n</config>\n";
}

struct Packed {
    std::vector<unsigned char> bytes;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::int64_t units = 0;
    bool ok = false;
};

// The items formatted before their text goes to the deflater: a few dozen
// kilobytes, so that a core's text stays in its cache.
constexpr std::int64_t kDeflateItems = 512;

// What a thread formats and deflates a job with, kept from job to job.
struct Workspace {
    TextChunk chunk;
    PieceDeflater deflater;
};

// Formats job and deflates its text into out.
void PackJob(const Job& job, Workspace& space, Packed& out) {
    // The colours are not counted among the units of work.
    out.units = job.run == Run::Palette ? 0 : job.end - job.begin;
    out.ok = true;
    space.deflater.Reset();
    // The job's text a few items at a time: the head with the first items,
    // the tail with the last.
    for (std::int64_t from = job.begin; out.ok; from += kDeflateItems) {
        const std::int64_t to = std::min(job.end, from + kDeflateItems);
        Job part;
        part.run = job.run;
        part.solid = job.solid;
        part.colours = job.colours;
        part.part = job.part;
        part.palette = job.palette;
        part.group = job.group;
        part.begin = from;
        part.end = to;
        TextChunk& chunk = space.chunk;
        out.ok = chunk.Reset();
        if (!out.ok) break;
        if (from == job.begin) chunk.Text(job.head);
        FormatJob(part, chunk);
        const bool last = to >= job.end;
        if (last) chunk.Text(job.tail);
        out.crc = TextCrc(out.crc, chunk.Data(), chunk.Size());
        out.size += chunk.Size();
        out.ok = !chunk.Failed() && space.deflater.Add(chunk.Data(), chunk.Size(), last, out.bytes);
        if (last) break;
    }
}

// The model entry: its jobs formatted and deflated on every core and written
// in order as they come, a few per core in flight at most, so that a core
// held up by another process holds up none of the others.
void WriteModel(const std::vector<Job>& jobs, ZipWriter& zip, WorkProgress* progress,
                WriteResult& result) {
    zip.BeginEntry("3D/3dmodel.model", true);
    const std::size_t count = jobs.size();
    // Two jobs a core: more would only hold more of the deflated model in
    // memory.
    const auto tokens =
        static_cast<std::size_t>(std::max(2, 2 * tbb::this_task_arena::max_concurrency()));
    tbb::enumerable_thread_specific<Workspace> spaces;
    std::size_t next = 0;
    std::atomic<bool> lost{false};    // a piece that could not be made
    std::atomic<bool> halted{false};  // nothing more to write: lost, or a write failed
    bool stopped = false;
    tbb::parallel_pipeline(
        tokens, tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                                    [&](tbb::flow_control& control) -> std::size_t {
                                                        if (next == count || halted.load()) {
                                                            control.stop();
                                                            return 0;
                                                        }
                                                        if (StopRequested(progress)) {
                                                            stopped = true;
                                                            control.stop();
                                                            return 0;
                                                        }
                                                        return next++;
                                                    }) &
                    tbb::make_filter<std::size_t, std::shared_ptr<Packed>>(
                        tbb::filter_mode::parallel,
                        [&](std::size_t k) {
                            auto out = std::make_shared<Packed>();
                            PackJob(jobs[k], spaces.local(), *out);
                            return out;
                        }) &
                    tbb::make_filter<std::shared_ptr<Packed>, void>(
                        tbb::filter_mode::serial_in_order, [&](const std::shared_ptr<Packed>& out) {
                            if (halted.load()) return;
                            if (!out->ok) {
                                lost = true;
                                halted = true;
                                return;
                            }
                            zip.AddPiece(out->bytes.data(), out->bytes.size(), out->crc, out->size);
                            if (zip.Failed()) halted = true;
                            AdvancePhase(progress, out->units);
                        }));
    if (lost.load()) {
        result = WriteResult::Failure(ENOMEM);
        return;
    }
    if (zip.Failed()) return;
    // A stop asked for while the last pieces were written still leaves nothing.
    if (stopped || StopRequested(progress)) {
        result = WriteResult::Stop();
        return;
    }
    zip.EndEntry();
}

// Writes the package of the model jobs make, with PrusaSlicer's model
// configuration when config is not empty.
WriteResult WritePackage(const std::vector<Job>& jobs, const std::string& config,
                         OutputFile& output, WorkProgress* progress) {
    WriteResult result;
    try {
        ZipWriter zip(output);
        zip.Entry("[Content_Types].xml", kContentTypes);
        zip.Entry("_rels/.rels", kRelationships);
        WriteModel(jobs, zip, progress, result);
        if (!result.Ok()) return result;
        if (!config.empty()) zip.Entry("Metadata/Slic3r_PE_model.config", config);
        return zip.Finish();
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    } catch (const std::system_error& error) {
        return WriteResult::Failure(error.code().value());
    }
}

// Opens path, writes the package of units units of work and replaces the
// target by it.
template <typename MakeJobs>
WriteResult WritePackageFile(std::string& path, std::int64_t units, WorkProgress* progress,
                             const MakeJobs& makeJobs, const std::string& config = {}) {
    OutputFile output;
    if (StopRequested(progress)) return WriteResult::Stop();
    if (WriteResult opened = OpenOutput(path, output); !opened.Ok()) return opened;
    BeginWritePhase(progress, path, units);
    WriteResult written;
    try {
        written = WritePackage(makeJobs(), config, output, progress);
    } catch (const std::bad_alloc&) {
        written = WriteResult::Failure(ENOMEM);
    }
    const WriteResult finished = FinishOutput(output, written);
    if (finished.Ok()) FinishPhase(progress);
    return finished;
}

std::uint32_t PackedColour(const std::uint8_t* rgb) {
    return std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

// The distinct colours of the pieces' points and the bottom's, in order of
// value, and each piece's colours as numbers among them; nothing for pieces
// without colours.
void NumberColours(std::span<const ThreeMfPiece> pieces, std::vector<SolidColours>& colours,
                   std::vector<std::uint32_t>& palette) {
    if (pieces.empty() || pieces.front().colours == nullptr) return;
    std::vector<std::uint32_t> all{kBottomColour};
    for (const ThreeMfPiece& piece : pieces)
        for (std::int32_t i = 0; i < piece.solid.pointCount; ++i)
            all.push_back(PackedColour(piece.colours + 3 * std::size_t(i)));
    tbb::parallel_sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    palette = std::move(all);
    const auto number = [&palette](std::uint32_t rgb) {
        return static_cast<std::int32_t>(std::lower_bound(palette.begin(), palette.end(), rgb) -
                                         palette.begin());
    };
    colours.resize(pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const ThreeMfPiece& piece = pieces[k];
        SolidColours& out = colours[k];
        out.ofPoint.resize(static_cast<std::size_t>(piece.solid.pointCount));
        ForEachRange(piece.solid.pointCount, 1 << 14, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t i = begin; i < end; ++i)
                out.ofPoint[static_cast<std::size_t>(i)] =
                    number(PackedColour(piece.colours + 3 * i));
        });
        out.bottom = number(kBottomColour);
    }
}

struct CornerKey {
    std::uint32_t bits[3];
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    std::size_t operator()(const CornerKey& key) const {
        std::uint64_t h = key.bits[0] * 0x9e3779b97f4a7c15u;
        h = (h ^ key.bits[1]) * 0xff51afd7ed558ccdu;
        h = (h ^ key.bits[2]) * 0xc4ceb9fe1a85ec53u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A band's triangles as a mesh of shared vertices, numbered as they come.
void IndexBand(std::span<const BandTriangle> triangles, PartMesh& part) {
    std::unordered_map<CornerKey, std::int32_t, CornerHash> numbers;
    numbers.reserve(triangles.size());
    part.triangles.reserve(triangles.size());
    for (const BandTriangle& t : triangles) {
        std::array<std::int32_t, 3> index{};
        for (int k = 0; k < 3; ++k) {
            // Plus zero: a negative zero is the same point as zero.
            const TerrainPoint p{t.corner[k].x + 0.0f, t.corner[k].y + 0.0f, t.corner[k].z + 0.0f};
            CornerKey key;
            std::memcpy(key.bits, &p, sizeof key.bits);
            const auto [at, added] =
                numbers.try_emplace(key, static_cast<std::int32_t>(part.vertices.size()));
            if (added) part.vertices.push_back(p);
            index[static_cast<std::size_t>(k)] = at->second;
        }
        part.triangles.push_back(index);
    }
}

}  // namespace

WriteResult Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress) {
    return Export3mfColoured(mesh, quads, base, nullptr, path, progress);
}

WriteResult Export3mfColoured(const TerrainMesh& mesh, bool quads, double base,
                              const std::uint8_t* colours, std::string& path,
                              WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    ThreeMfPiece piece;
    piece.name = "terrain";
    piece.colours = colours;
    if (!DescribeTerrainSolid(mesh, quads, base, piece.solid)) return WriteResult::Failure(0);
    return Export3mfPieces(std::span<const ThreeMfPiece>(&piece, 1), path, progress);
}

WriteResult Export3mfPieces(std::span<const ThreeMfPiece> pieces, std::string& path,
                            WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    std::int64_t units = 0;
    for (const ThreeMfPiece& piece : pieces) {
        if (!WithinFormatLimit(piece.solid)) {
            return WriteResult::Failure(WriteResult::kBeyondFormat3mf);
        }
        if ((piece.colours == nullptr) != (pieces.front().colours == nullptr)) {
            return WriteResult::Failure(0);
        }
        units += std::int64_t{piece.solid.vertexCount} + piece.solid.triangleCount;
    }
    if (pieces.empty()) return WriteResult::Failure(0);
    std::vector<SolidColours> colours;
    std::vector<std::uint32_t> palette;
    return WritePackageFile(path, units, progress, [&] {
        NumberColours(pieces, colours, palette);
        return ModelJobs(pieces, colours, palette);
    });
}

WriteResult Export3mfBands(std::span<const ThreeMfBand> bands, std::string& path,
                           WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    if (bands.empty()) return WriteResult::Failure(0);
    std::int64_t units = 0;
    for (const ThreeMfBand& band : bands) {
        if (band.triangles.empty()) return WriteResult::Failure(0);
        for (const BandTriangle& t : band.triangles)
            for (const TerrainPoint& p : t.corner)
                if (!(std::fabs(p.y) <= kMaxCoordinate)) {
                    return WriteResult::Failure(WriteResult::kBeyondFormat3mf);
                }
        units += static_cast<std::int64_t>(band.triangles.size());
    }
    std::vector<PartMesh> parts(bands.size());
    std::vector<std::uint32_t> palette;
    try {
        std::int64_t first = 0;
        for (std::size_t k = 0; k < bands.size(); ++k) {
            IndexBand(bands[k].triangles, parts[k]);
            parts[k].firstVertex = static_cast<std::int32_t>(first);
            first += static_cast<std::int64_t>(parts[k].vertices.size());
            if (first > std::numeric_limits<std::int32_t>::max()) return WriteResult::Failure(0);
            palette.push_back(PackedColour(bands[k].colour));
        }
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    }
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const std::uint32_t rgb = PackedColour(bands[k].colour);
        parts[k].colour = static_cast<std::int32_t>(
            std::lower_bound(palette.begin(), palette.end(), rgb) - palette.begin());
        units += static_cast<std::int64_t>(parts[k].vertices.size());
    }
    return WritePackageFile(
        path, units, progress, [&] { return PartJobs(parts, palette); }, PartConfig(parts));
}
