/*
 * Turns a list of jobs into the text of a 3MF model and writes it, with its companion entries, as
 * a zip file. WritePackageFile opens the output, runs WritePackage and settles the file through
 * FinishOutput. WritePackage writes the fixed entries and calls WriteModel, where a pipeline hands
 * out job numbers in order, lets PackJob format and deflate the jobs in parallel, and adds the
 * results to the zip in order again. Failures and stops come back as a WriteResult, which
 * FinishOutput is given.
 */
#include "export/threemf_model.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "export/output_file.h"
#include "export/zip_package.h"

namespace threemf_detail {

namespace {

constexpr char kContentTypes[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "\t<Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\" />\n"
    "\t<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\" />\n"
    "</Types>\n";

// The target must stay the name that WriteModel gives its entry, or a reader would not find the
// model.
constexpr char kRelationships[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "\t<Relationship Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\" "
    "Target=\"/3D/3dmodel.model\" Id=\"rel0\" />\n"
    "</Relationships>\n";

// A coordinate as the 3MF files have always held it: the float times a
// million, in float, cut towards zero to an integer of millionths; "0" when
// that is nothing. Beyond what those millionths hold, %f.
char* Coordinate(char* out, float value) {
    using namespace number_format_detail;
    const float millionths = value * 1.0e6f;
    // Below 9.0e18 the product fits a signed 64-bit integer, so the cast is defined. The negated
    // test also sends infinities and values that are not numbers to FormatFixed.
    if (!(std::fabs(millionths) < 9.0e18f)) return FormatFixed(out, value);
    std::int64_t whole = static_cast<std::int64_t>(millionths);
    // Tested before the sign, so that -0.0000004 gives 0 and not a signed zero.
    if (whole == 0) {
        *out = '0';
        return out + 1;
    }
    if (whole < 0) {
        *out++ = '-';
        whole = -whole;
    }
    // From here -1.25 runs as 1250000 with its sign already written: units 1, decimals 250000,
    // text -1.250000.
    const auto units = static_cast<std::uint64_t>(whole) / 1000000;
    const auto decimals = static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) % 1000000);
    if (units <= 0xffffffffu) {
        out = FormatUnsigned32(out, static_cast<std::uint32_t>(units));
    } else {
        out += std::snprintf(out, 24, "%llu", static_cast<unsigned long long>(units));
    }
    *out = '.';
    // decimals is below a million, so its eight digits begin with two zeros, which the shift
    // drops: 00250000 becomes 250000. The copy still writes eight bytes, two more than the digits,
    // so the buffer needs that room past the returned end.
    const std::uint64_t digits = EightDigitBytes(decimals) >> 16;
    std::memcpy(out + 1, &digits, 8);
    return out + 7;
}

// The mesh point over vertex i of solid, whose colour it takes; -1 for the
// bottom's centre.
std::int32_t PointAbove(const TerrainSolid& solid, std::int32_t i) {
    // Vertices below pointCount are the top's own points. A cut solid has a second set in the same
    // order, so with 100 points vertex 130 lies under point 30; otherwise the boundary's points
    // follow, and the bottom's centre is last.
    if (i < solid.pointCount) return i;
    if (solid.cut) return i - solid.pointCount;
    if (i == solid.vertexCount - 1) return -1;
    return SolidBoundaryPoint(solid, i - solid.pointCount);
}

// Writes (x, y, z) as (x, -z, y), which turns the y-up terrain to z up: (1, 2, 3) comes out as 1,
// -3, 2. This is a rotation and no mirroring, so triangles keep their winding.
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

// Copies the whole fixed-size text of group but moves on by its length only; the next copy writes
// over the surplus, so the buffer needs room for the full array. With p1 alone a triangle is of
// one colour throughout.
char* ColourAttributes(char* out, const ShortText& group, std::int32_t p1) {
    std::memcpy(out, " pid=\"", 6);
    std::memcpy(out + 6, group.text, sizeof group.text);
    out += 6 + group.length;
    std::memcpy(out, "\" p1=\"", 6);
    out = FormatInteger(out + 6, p1);
    *out = '"';
    return out + 1;
}

// Six integers are the worst case, three corners and three colours; the fixed text around them
// comes to 61 characters, within the 80.
constexpr std::size_t kColouredTriangleRoom = 6 * kMaxIntegerLength + sizeof(ShortText::text) + 80;

// Gives each corner of a top or wall triangle the colour of the point above it, while a triangle
// of the bottom takes one colour; without colours in the job the lines end after the indices.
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
            // With 4 points, corners 0, 1, 5 make a wall triangle and 4, 5, 8 a bottom one.
            // PointAbove's -1 must not reach ofPoint, so the centre may occur only in triangles
            // that take this branch.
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
                // A part's indices start at zero, while the file numbers the vertices of all parts
                // in one row: index 3 of a part whose firstVertex is 8 is written as 11.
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
                    // The highest four bits come first: 0x1A2B3C is shifted by 20 for the 1 and by
                    // 0 for the C.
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

}  // namespace

// A colour's number is its place in the group, so palette must already be in the order the numbers
// were taken from. The jobs keep its address, so it must outlive them.
void PaletteJobs(JobList& list, const std::vector<std::uint32_t>& palette, const ShortText& id) {
    list.Text("\t\t<m:colorgroup id=\"" + std::string(id.text, id.length) + "\">\n");
    Job pattern;
    pattern.run = Run::Palette;
    pattern.palette = &palette;
    list.Items(pattern, static_cast<std::int64_t>(palette.size()), "", "");
    list.Text("\t\t</m:colorgroup>\n");
}

namespace {

// One job's result on its way to the zip: the deflated bytes, and the checksum and length of the
// text before deflating. ok stays false until PackJob has begun, and is cleared again when a step
// fails.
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
    // The workspace may come from an earlier job of the same thread, whose deflater state must not
    // run on into this one.
    space.deflater.Reset();
    // The job's text a few items at a time: the head with the first items,
    // the tail with the last.
    for (std::int64_t from = job.begin; out.ok; from += kDeflateItems) {
        // A job of 1300 items goes in slices of 512, 512 and 276. A job without items passes once,
        // which is what gets its head and tail written.
        const std::int64_t to = std::min(job.end, from + kDeflateItems);
        // Head and tail are not copied, or FormatJob would write them in each slice; any other
        // field that FormatJob reads has to be copied here.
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
    // next and stopped are plain because only the serial first stage changes them and the code
    // below reads stopped after the pipeline has ended; halted is read in that stage and set in
    // the last one, so it is atomic.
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
                            // After a lost piece the later ones are dropped, as writing them would
                            // leave a gap in the model.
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
    // result is left as Ok here; WritePackage goes on to zip.Finish and returns what that gives.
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
    // An exception thrown inside a pipeline stage is rethrown by TBB in this thread, so the
    // handlers below cover the stages too.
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

}  // namespace

WriteResult WritePackageFile(std::string& path, std::int64_t units, const std::vector<Job>& jobs,
                             const std::string& config, WorkProgress* progress) {
    OutputFile output;
    // Asked before the file is opened, so a stop at this point leaves the disk untouched.
    if (StopRequested(progress)) return WriteResult::Stop();
    if (WriteResult opened = OpenOutput(path, output); !opened.Ok()) return opened;
    BeginWritePhase(progress, path, units);
    WriteResult written;
    // Running out of memory is caught here so that FinishOutput still gets to deal with the opened
    // file.
    try {
        written = WritePackage(jobs, config, output, progress);
    } catch (const std::bad_alloc&) {
        written = WriteResult::Failure(ENOMEM);
    }
    const WriteResult finished = FinishOutput(output, written);
    if (finished.Ok()) FinishPhase(progress);
    return finished;
}

}  // namespace threemf_detail
