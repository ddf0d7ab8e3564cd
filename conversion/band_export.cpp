#include "conversion/band_export.h"

#include <unistd.h>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/stl_export.h"
#include "terrain/height_bands.h"
#include "terrain/terrain_solid.h"

std::string BandFileName(const std::string& path, int k) {
    const char* extension = FormatInfo(ExportFormat::Stl).extension;
    std::string name = path;
    ApplyExportName(name, extension);
    if (HasExtension(extension, name.c_str())) {
        name.resize(name.size() - std::char_traits<char>::length(extension));
    }
    return name + "-band-" + std::to_string(k) + extension;
}

WriteResult WriteHeightBands(const TerrainMesh& mesh, bool quads, double base,
                             std::span<const float> levels, std::string& path,
                             WorkProgress* progress, std::vector<std::string>* written) {
    // Several files cannot share the one stream.
    if (IsStandardOutput(path)) return WriteResult::Failure(0);
    TerrainSolid solid;
    if (!DescribeTerrainSolid(mesh, quads, base, solid)) return WriteResult::Failure(0);
    std::vector<float> cutting;
    for (const float level : levels)
        if (level > solid.bottom) cutting.push_back(level);
    std::vector<HeightBand> bands;
    if (!CutHeightBands(solid, cutting, bands, progress)) {
        return StopRequested(progress) ? WriteResult::Stop() : WriteResult::Failure(0);
    }
    std::vector<std::string> names;
    WriteResult result;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        std::string name = BandFileName(path, static_cast<int>(k + 1));
        result = ExportStlTriangles(bands[k].triangles, name, progress);
        if (!result.Ok()) break;
        names.push_back(name);
        std::vector<BandTriangle>().swap(bands[k].triangles);
    }
    if (!result.Ok() || names.empty()) {
        for (const std::string& name : names)
            unlink(name.c_str());
        return result.Ok() ? WriteResult::Failure(0) : result;
    }
    path = names.front();
    if (written != nullptr) written->insert(written->end(), names.begin(), names.end());
    return result;
}
