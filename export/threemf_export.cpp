#include "export/threemf_export.h"

#include <memory>

#include "Model/COM/NMR_DLLInterfaces.h"
#include "export/export_naming.h"
#include "export/text_writer.h"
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

// The package written to file. Returns false on any failure of lib3mf's,
// its exceptions included.
bool WritePackage(const TerrainSolid& solid, const std::string& file) {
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
        return NMR::lib3mf_writer_writetofileutf8(writer, file.c_str()) == LIB3MF_OK;
    } catch (...) {
        return false;
    }
}

}  // namespace

int Export3mf(const TerrainMesh& mesh, bool quads, double base, std::string& path) {
    ApplyExportName(path, ".3mf");
    TerrainSolid solid;
    std::string temporary;
    if (DescribeTerrainSolid(mesh, quads, base, solid) == 0 ||
        CreateFileBeside(path, temporary) == 0) {
        return 0;
    }
    return ReplaceWithFile(temporary, path, WritePackage(solid, temporary) ? 1 : 0);
}
