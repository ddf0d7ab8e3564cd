#include "export/threemf_export.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

#include "Common/Mesh/NMR_MeshTypes.h"
#include "Model/COM/NMR_DLLInterfaces.h"
#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/text_writer.h"
#include "terrain/terrain_solid.h"

namespace {

// The vertices or triangles handed over between two looks at the progress.
constexpr std::int32_t kFillChunk = 8192;

struct Release {
    void operator()(NMR::PLib3MFBase* instance) const { NMR::lib3mf_release(instance); }
};
using Handle = std::unique_ptr<NMR::PLib3MFBase, Release>;

// The vertices and triangles handed over one at a time: lib3mf keeps its own
// copy of the mesh, so whole arrays here would only add to it. Ends early,
// stopped set, when progress asks for a stop.
bool FillMesh(NMR::PLib3MFModelMeshObject* object, const TerrainSolid& solid,
              WorkProgress* progress, bool& stopped) {
    for (std::int32_t first = 0; first < solid.vertexCount; first += kFillChunk) {
        if ((stopped = StopRequested(progress))) return false;
        const std::int32_t end = std::min(solid.vertexCount, first + kFillChunk);
        for (std::int32_t i = first; i < end; ++i) {
            const TerrainPoint p = SolidVertex(solid, i);
            NMR::MODELMESHVERTEX vertex{{p.x, -p.z, p.y}};
            if (NMR::lib3mf_meshobject_addvertex(object, &vertex, nullptr) != LIB3MF_OK) {
                return false;
            }
        }
        AdvancePhase(progress, end - first);
    }
    for (std::int64_t first = 0; first < solid.triangleCount; first += kFillChunk) {
        if ((stopped = StopRequested(progress))) return false;
        const std::int64_t end = std::min<std::int64_t>(solid.triangleCount, first + kFillChunk);
        bool ok = true;
        WalkSolidTriangles(solid, first, end, [&](const SolidTriangle& t) {
            NMR::MODELMESHTRIANGLE triangle{{static_cast<DWORD>(t.index[0]),
                                             static_cast<DWORD>(t.index[1]),
                                             static_cast<DWORD>(t.index[2])}};
            ok = ok && NMR::lib3mf_meshobject_addtriangle(object, &triangle, nullptr) == LIB3MF_OK;
        });
        if (!ok) return false;
        AdvancePhase(progress, end - first);
    }
    return true;
}

// lib3mf refuses a vertex beyond a billion millimetres from the origin
// without saying why; the solid's points and its bottom are its only heights.
bool WithinFormatLimit(const TerrainSolid& solid) {
    const auto within = [](float y) { return std::fabs(y) <= NMR_MESH_MAXCOORDINATE; };
    if (!within(solid.bottom)) return false;
    for (std::int32_t i = 0; i < solid.pointCount; ++i)
        if (!within(solid.points[i].y)) return false;
    return true;
}

// lib3mf's stream callbacks over an output. A failure, or a stop, is kept
// and reported as success: lib3mf throws on a failed write from a
// destructor, which ends the program, so it must never see one.
struct Sink {
    OutputFile* output;
    WorkProgress* progress;
    WriteResult result;
};

std::uint32_t WriteToSink(std::uint8_t* data, std::uint32_t size, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    if (sink.result.Ok() && StopRequested(sink.progress)) sink.result = WriteResult::Stop();
    if (sink.result.Ok()) {
        sink.result = WriteOutput(*sink.output, reinterpret_cast<const char*>(data), size);
    }
    return 0;
}

std::uint32_t SeekInSink(std::uint64_t position, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    if (sink.result.Ok()) sink.result = SeekOutput(*sink.output, position);
    return 0;
}

// The package written to output. Returns the failure of the output or the
// stop, or a failure without a reason on any failure of lib3mf's, its
// exceptions included.
WriteResult WritePackage(std::span<const ThreeMfPiece> pieces, OutputFile& output,
                         WorkProgress* progress) {
    const WriteResult failed = WriteResult::Failure(0);
    try {
        NMR::PLib3MFModel* model = nullptr;
        if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK) {
            return failed;
        }
        const Handle modelHandle(model);
        if (NMR::lib3mf_model_setunit(model, NMR::MODELUNIT_MILLIMETER) != LIB3MF_OK) {
            return failed;
        }
        std::vector<Handle> handles;
        for (const ThreeMfPiece& piece : pieces) {
            NMR::PLib3MFModelMeshObject* object = nullptr;
            if (NMR::lib3mf_model_addmeshobject(model, &object) != LIB3MF_OK) return failed;
            handles.emplace_back(object);
            // A lone solid stands where it is, as it always has.
            NMR::MODELTRANSFORM move{{{1.0f, 0.0f, 0.0f, piece.moveX},
                                      {0.0f, 1.0f, 0.0f, piece.moveY},
                                      {0.0f, 0.0f, 1.0f, 0.0f}}};
            NMR::PLib3MFModelBuildItem* item = nullptr;
            bool stopped = false;
            if (NMR::lib3mf_object_setnameutf8(object, piece.name.c_str()) != LIB3MF_OK ||
                !FillMesh(object, piece.solid, progress, stopped) ||
                NMR::lib3mf_model_addbuilditem(model, object, piece.moved ? &move : nullptr,
                                               &item) != LIB3MF_OK) {
                return stopped ? WriteResult::Stop() : failed;
            }
            handles.emplace_back(item);
        }
        NMR::PLib3MFModelWriter* writer = nullptr;
        if (NMR::lib3mf_model_querywriter(model, "3mf", &writer) != LIB3MF_OK) {
            return failed;
        }
        const Handle writerHandle(writer);
        Sink sink{&output, progress, {}};
        const bool written = NMR::lib3mf_writer_writetocallback(
                                 writer, reinterpret_cast<void*>(WriteToSink),
                                 reinterpret_cast<void*>(SeekInSink), &sink) == LIB3MF_OK;
        if (!sink.result.Ok()) return sink.result;
        return written ? WriteResult{} : failed;
    } catch (...) {
        return failed;
    }
}

// The package written to a stream that cannot seek as lib3mf's zip does:
// made in a file in memory first, then copied.
WriteResult WriteStagedPackage(std::span<const ThreeMfPiece> pieces, OutputFile& output,
                               WorkProgress* progress) {
    OutputFile staging;
    staging.inPlace = true;
    staging.fd = memfd_create("kelvarion-3mf", MFD_CLOEXEC);
    if (staging.fd < 0) return WriteResult::Failure(errno);
    WriteResult result = WritePackage(pieces, staging, progress);
    if (result.Ok() && lseek(staging.fd, 0, SEEK_SET) != 0) result = WriteResult::Failure(errno);
    char buffer[1 << 16];
    while (result.Ok()) {
        const ssize_t n = read(staging.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = WriteResult::Failure(errno);
        if (n <= 0) break;
        result = WriteOutput(output, buffer, static_cast<std::size_t>(n));
    }
    close(staging.fd);
    return result;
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
    // A stream opened to append writes at its end wherever it is told to seek.
    const bool stream = output.inPlace && ((lseek(output.fd, 0, SEEK_CUR) < 0 && errno == ESPIPE) ||
                                           (fcntl(output.fd, F_GETFL) & O_APPEND) != 0);
    const WriteResult finished =
        FinishOutput(output, stream ? WriteStagedPackage(pieces, output, progress)
                                    : WritePackage(pieces, output, progress));
    if (finished.Ok()) FinishPhase(progress);
    return finished;
}
