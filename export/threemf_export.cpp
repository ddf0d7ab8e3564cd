#include "export/threemf_export.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/text_writer.h"
#include "export/zip_package.h"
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

// A piece of the model's text: fixed text before, then vertices or triangles
// [begin, end) of a solid, then fixed text after.
struct Job {
    std::string head;
    const TerrainSolid* solid = nullptr;
    bool triangles = false;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string tail;
};

void FormatJob(const Job& job, TextChunk& chunk) {
    chunk.Text(job.head);
    if (job.solid != nullptr && !job.triangles) {
        for (std::int64_t i = job.begin; i < job.end; ++i) {
            const TerrainPoint p = SolidVertex(*job.solid, static_cast<std::int32_t>(i));
            chunk.Bytes<3 * kMaxFixedLength + 40>([&p](char* out) {
                std::memcpy(out, "\t\t\t\t\t<vertex x=\"", 16);
                out = Coordinate(out + 16, p.x);
                std::memcpy(out, "\" y=\"", 5);
                out = Coordinate(out + 5, -p.z);
                std::memcpy(out, "\" z=\"", 5);
                out = Coordinate(out + 5, p.y);
                std::memcpy(out, "\" />\n", 5);
                return out + 5;
            });
        }
    } else if (job.solid != nullptr) {
        WalkSolidTriangles(*job.solid, job.begin, job.end, [&chunk](const SolidTriangle& t) {
            chunk.Bytes<3 * kMaxIntegerLength + 40>([&t](char* out) {
                std::memcpy(out, "\t\t\t\t\t<triangle v1=\"", 19);
                out = FormatInteger(out + 19, t.index[0]);
                std::memcpy(out, "\" v2=\"", 6);
                out = FormatInteger(out + 6, t.index[1]);
                std::memcpy(out, "\" v3=\"", 6);
                out = FormatInteger(out + 6, t.index[2]);
                std::memcpy(out, "\" />\n", 5);
                return out + 5;
            });
        });
    }
    chunk.Text(job.tail);
}

// The model's text cut into jobs of at most kChunkItems items each.
std::vector<Job> ModelJobs(std::span<const ThreeMfPiece> pieces) {
    std::vector<Job> jobs;
    std::string pending = kModelHead;
    const auto runOf = [&](const TerrainSolid& solid, bool triangles, std::int64_t count,
                           const char* open, const char* close) {
        pending += open;
        for (std::int64_t first = 0; first < count; first += kChunkItems) {
            Job job;
            job.head = std::move(pending);
            pending.clear();
            job.solid = &solid;
            job.triangles = triangles;
            job.begin = first;
            job.end = std::min(count, first + kChunkItems);
            jobs.push_back(std::move(job));
        }
        pending += close;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TerrainSolid& solid = pieces[i].solid;
        pending += "\t\t<object id=\"" + std::to_string(i + 1) + "\" name=\"" +
                   Escaped(pieces[i].name) + "\" type=\"model\">\n\t\t\t<mesh>\n";
        runOf(solid, false, solid.vertexCount, "\t\t\t\t<vertices>\n", "\t\t\t\t</vertices>\n");
        runOf(solid, true, solid.triangleCount, "\t\t\t\t<triangles>\n", "\t\t\t\t</triangles>\n");
        pending += "\t\t\t</mesh>\n\t\t</object>\n";
    }
    pending += "\t</resources>\n\t<build>\n";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ThreeMfPiece& piece = pieces[i];
        pending += "\t\t<item objectid=\"" + std::to_string(i + 1) + "\"";
        // An item that stays where it is carries no transform, as before.
        if (piece.moved && (piece.moveX != 0.0f || piece.moveY != 0.0f)) {
            pending += " transform=\"1 0 0 0 1 0 0 0 1 " + TransformNumber(piece.moveX) + " " +
                       TransformNumber(piece.moveY) + " 0\"";
        }
        pending += " />\n";
    }
    pending += "\t</build>\n</model>\n";
    Job last;
    last.head = std::move(pending);
    jobs.push_back(std::move(last));
    return jobs;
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

// Formats and deflates jobs [first, first + n) into packed, on every core.
// Returns false when a stop skipped some.
bool PackJobs(const std::vector<Job>& jobs, std::int64_t first, std::int64_t n,
              std::vector<Packed>& packed) {
    return ForEachRange(n, 1, [&](std::int64_t begin, std::int64_t end) {
        TextChunk chunk;
        PieceDeflater deflater;
        for (std::int64_t k = begin; k < end; ++k) {
            const Job& job = jobs[static_cast<std::size_t>(first + k)];
            Packed& out = packed[static_cast<std::size_t>(k)];
            out.bytes.clear();
            out.crc = 0;
            out.size = 0;
            out.units = job.end - job.begin;
            out.ok = true;
            deflater.Reset();
            // The job's text a few items at a time: the head with the first
            // items, the tail with the last.
            for (std::int64_t from = job.begin; out.ok; from += kDeflateItems) {
                const std::int64_t to = std::min(job.end, from + kDeflateItems);
                Job part;
                part.solid = job.solid;
                part.triangles = job.triangles;
                part.begin = from;
                part.end = to;
                out.ok = chunk.Reset();
                if (!out.ok) break;
                if (from == job.begin) chunk.Text(job.head);
                FormatJob(part, chunk);
                const bool last = to >= job.end;
                if (last) chunk.Text(job.tail);
                out.crc = TextCrc(out.crc, chunk.Data(), chunk.Size());
                out.size += chunk.Size();
                out.ok =
                    !chunk.Failed() && deflater.Add(chunk.Data(), chunk.Size(), last, out.bytes);
                if (last) break;
            }
        }
    });
}

// The model entry: a batch of jobs formatted and deflated on every core
// while the batch before it is written, in order, by a thread of its own.
void WriteModel(const std::vector<Job>& jobs, ZipWriter& zip, WorkProgress* progress,
                WriteResult& result) {
    zip.BeginEntry("3D/3dmodel.model", true);
    const auto count = static_cast<std::int64_t>(jobs.size());
    // Two chunks a core, so that a slow one leaves the others work; more
    // would only hold more of the deflated model in memory.
    const std::int64_t batch = std::max(2, 2 * tbb::this_task_arena::max_concurrency());
    const auto room = static_cast<std::size_t>(std::min(count, batch));
    std::vector<Packed> sets[2] = {std::vector<Packed>(room), std::vector<Packed>(room)};
    std::thread writing;
    bool lost = false;  // a piece that could not be made, told by the writing thread
    const auto join = [&writing] {
        if (writing.joinable()) writing.join();
    };
    int turn = 0;
    for (std::int64_t first = 0; first < count; first += batch, turn ^= 1) {
        const std::int64_t n = std::min(batch, count - first);
        const bool whole = PackJobs(jobs, first, n, sets[turn]);
        join();
        if (lost) {
            result = WriteResult::Failure(ENOMEM);
            return;
        }
        if (!whole || StopRequested(progress)) {
            result = WriteResult::Stop();
            return;
        }
        if (zip.Failed()) return;
        const std::vector<Packed>& packed = sets[turn];
        writing = std::thread([&zip, &packed, &lost, progress, n] {
            for (std::int64_t k = 0; k < n && !zip.Failed(); ++k) {
                const Packed& out = packed[static_cast<std::size_t>(k)];
                if (!out.ok) {
                    lost = true;
                    return;
                }
                zip.AddPiece(out.bytes.data(), out.bytes.size(), out.crc, out.size);
                AdvancePhase(progress, out.units);
            }
        });
    }
    join();
    if (lost) {
        result = WriteResult::Failure(ENOMEM);
        return;
    }
    // A stop asked for while the last pieces were written still leaves nothing.
    if (StopRequested(progress)) {
        result = WriteResult::Stop();
        return;
    }
    zip.EndEntry();
}

WriteResult WritePackage(std::span<const ThreeMfPiece> pieces, OutputFile& output,
                         WorkProgress* progress) {
    WriteResult result;
    try {
        const std::vector<Job> jobs = ModelJobs(pieces);
        ZipWriter zip(output);
        zip.Entry("[Content_Types].xml", kContentTypes);
        zip.Entry("_rels/.rels", kRelationships);
        WriteModel(jobs, zip, progress, result);
        if (!result.Ok()) return result;
        return zip.Finish();
    } catch (const std::bad_alloc&) {
        return WriteResult::Failure(ENOMEM);
    } catch (const std::system_error& error) {
        return WriteResult::Failure(error.code().value());
    }
}

}  // namespace

WriteResult Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path,
                      WorkProgress* progress) {
    ApplyExportName(path, FormatInfo(ExportFormat::ThreeMf).extension);
    ThreeMfPiece piece;
    piece.name = "terrain";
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
        units += std::int64_t{piece.solid.vertexCount} + piece.solid.triangleCount;
    }
    if (pieces.empty()) return WriteResult::Failure(0);
    OutputFile output;
    if (StopRequested(progress)) return WriteResult::Stop();
    if (WriteResult opened = OpenOutput(path, output); !opened.Ok()) return opened;
    BeginWritePhase(progress, path, units);
    const WriteResult finished = FinishOutput(output, WritePackage(pieces, output, progress));
    if (finished.Ok()) FinishPhase(progress);
    return finished;
}
