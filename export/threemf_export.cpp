#include "export/threemf_export.h"

#include <memory>

#include "Model/COM/NMR_DLLInterfaces.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "terrain/terrain_solid.h"

namespace {

struct Release {
    void operator()(NMR::PLib3MFBase* instance) const { NMR::lib3mf_release(instance); }
};
using Handle = std::unique_ptr<NMR::PLib3MFBase, Release>;

// The vertices and triangles handed over one at a time: lib3mf keeps its own
// copy of the mesh, so whole arrays here would only add to it.
bool FillMesh(NMR::PLib3MFModelMeshObject* object, const TerrainSolid& solid) {
    for (std::int32_t i = 0; i < solid.vertexCount; ++i) {
        const TerrainPoint p = SolidVertex(solid, i);
        NMR::MODELMESHVERTEX vertex{{p.x, -p.z, p.y}};
        if (NMR::lib3mf_meshobject_addvertex(object, &vertex, nullptr) != LIB3MF_OK) {
            return false;
        }
    }
    bool ok = true;
    WalkSolidTriangles(solid, [&](const SolidTriangle& t) {
        NMR::MODELMESHTRIANGLE triangle{{static_cast<DWORD>(t.index[0]),
                                         static_cast<DWORD>(t.index[1]),
                                         static_cast<DWORD>(t.index[2])}};
        ok = ok && NMR::lib3mf_meshobject_addtriangle(object, &triangle, nullptr) == LIB3MF_OK;
    });
    return ok;
}

// lib3mf's stream callbacks over an output. A failure is kept and reported
// as success: lib3mf throws on a failed write from a destructor, which ends
// the program, so it must never see one.
struct Sink {
    OutputFile* output;
    bool failed;
};

std::uint32_t WriteToSink(std::uint8_t* data, std::uint32_t size, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    if (!sink.failed && WriteOutput(*sink.output, reinterpret_cast<const char*>(data), size) == 0)
        sink.failed = true;
    return 0;
}

std::uint32_t SeekInSink(std::uint64_t position, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    if (!sink.failed && SeekOutput(*sink.output, position) == 0) sink.failed = true;
    return 0;
}

// The package written to output. Returns false on any failure of lib3mf's,
// its exceptions included.
bool WritePackage(const TerrainSolid& solid, OutputFile& output) {
    try {
        NMR::PLib3MFModel* model = nullptr;
        if (NMR::lib3mf_createmodel(&model) != LIB3MF_OK) {
            return false;
        }
        const Handle modelHandle(model);
        NMR::PLib3MFModelMeshObject* object = nullptr;
        if (NMR::lib3mf_model_setunit(model, NMR::MODELUNIT_MILLIMETER) != LIB3MF_OK ||
            NMR::lib3mf_model_addmeshobject(model, &object) != LIB3MF_OK) {
            return false;
        }
        const Handle objectHandle(object);
        NMR::PLib3MFModelBuildItem* item = nullptr;
        if (NMR::lib3mf_object_setnameutf8(object, "terrain") != LIB3MF_OK ||
            !FillMesh(object, solid) ||
            NMR::lib3mf_model_addbuilditem(model, object, nullptr, &item) != LIB3MF_OK) {
            return false;
        }
        const Handle itemHandle(item);
        NMR::PLib3MFModelWriter* writer = nullptr;
        if (NMR::lib3mf_model_querywriter(model, "3mf", &writer) != LIB3MF_OK) {
            return false;
        }
        const Handle writerHandle(writer);
        Sink sink{&output, false};
        return NMR::lib3mf_writer_writetocallback(writer, reinterpret_cast<void*>(WriteToSink),
                                                  reinterpret_cast<void*>(SeekInSink),
                                                  &sink) == LIB3MF_OK &&
               !sink.failed;
    } catch (...) {
        return false;
    }
}

}  // namespace

int Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path) {
    ApplyExportName(path, ".3mf");
    TerrainSolid solid;
    OutputFile output;
    if (DescribeTerrainSolid(mesh, quads, base, solid) == 0 || OpenOutput(path, output) == 0) {
        return 0;
    }
    return FinishOutput(output, WritePackage(solid, output) ? 1 : 0);
}
