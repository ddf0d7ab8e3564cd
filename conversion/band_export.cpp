/*
 * Cuts a terrain's solid at given levels and writes the pieces, either as one STL file a band or
 * as coloured parts of one 3MF package. Both writers start from the same cutting step, which
 * describes the solid, filters the levels and tells a stop from a failure. The STL way treats its
 * files as one result: either all are kept and their names handed back, or those already written
 * are removed. The 3MF way first gives each band the ramp's colour at its middle height.
 */
#include "conversion/band_export.h"

#include <unistd.h>

#include <algorithm>

#include "export/export_formats.h"
#include "export/export_naming.h"
#include "export/output_file.h"
#include "export/stl_export.h"
#include "export/threemf_bands.h"
#include "terrain/height_bands.h"
#include "terrain/terrain_solid.h"

std::string BandFileName(const std::string& path, int k) {
    const char* extension = FormatInfo(ExportFormat::Stl).extension;
    std::string name = path;
    // The name is completed first so that the extension can then be taken off: "relief.stl" with k
    // 2 becomes "relief", then "relief-band-2.stl".
    ApplyExportName(name, extension);
    if (HasExtension(extension, name.c_str())) {
        name.resize(name.size() - std::char_traits<char>::length(extension));
    }
    return name + "-band-" + std::to_string(k) + extension;
}

namespace {

// The bands of mesh's solid cut at levels, those not above its bottom passed over.
WriteResult CutBands(const TerrainMesh& mesh, bool quads, double base,
                     std::span<const float> levels, std::vector<HeightBand>& bands,
                     WorkProgress* progress) {
    TerrainSolid solid;
    if (!DescribeTerrainSolid(mesh, quads, base, solid)) return WriteResult::Failure(0);
    std::vector<float> cutting;
    // With a bottom at -3, the levels -5, -3 and 2 leave only 2: a cut at the bottom itself would
    // part nothing.
    for (const float level : levels)
        if (level > solid.bottom) cutting.push_back(level);
    if (!CutHeightBands(solid, cutting, bands, progress)) {
        // The cutter returns false both when stopped and when it fails, so progress is asked which
        // it was.
        return StopRequested(progress) ? WriteResult::Stop() : WriteResult::Failure(0);
    }
    return WriteResult();
}

}  // namespace

WriteResult WriteHeightBands(const TerrainMesh& mesh, bool quads, double base,
                             std::span<const float> levels, std::string& path,
                             WorkProgress* progress, std::vector<std::string>* written) {
    // Several files cannot share the one stream.
    if (IsStandardOutput(path)) return WriteResult::Failure(0);
    std::vector<HeightBand> bands;
    if (const WriteResult cut = CutBands(mesh, quads, base, levels, bands, progress); !cut.Ok()) {
        return cut;
    }
    // Names gather here and reach path and written only once all bands are on disk; until then the
    // caller's strings are untouched.
    std::vector<std::string> names;
    WriteResult result;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        std::string name = BandFileName(path, static_cast<int>(k + 1));
        result = ExportStlTriangles(bands[k].triangles, name, progress);
        if (!result.Ok()) break;
        // Taken after the export, which is given the name itself, so the list holds it as the
        // writer left it.
        names.push_back(name);
        // Swapping with an empty vector gives the band's memory back at once, where clear() would
        // keep its capacity; the bands still to come stay in memory.
        std::vector<BandTriangle>().swap(bands[k].triangles);
    }
    // An unfinished set is not left behind. Without any band the loop never runs and result is
    // still Ok, which is why it is turned into a failure below.
    if (!result.Ok() || names.empty()) {
        for (const std::string& name : names)
            unlink(name.c_str());
        return result.Ok() ? WriteResult::Failure(0) : result;
    }
    path = names.front();
    if (written != nullptr) written->insert(written->end(), names.begin(), names.end());
    return result;
}

RampColour BandColour(float low, float high, double maxHeight, const ColourRamp& ramp,
                      const MapHeights& heights) {
    // Both ends are raised to 0 before the mean. From -2 to 6 with a maxHeight of 12, the middle
    // is 3 and the level 0.25; for heights from 100 to 500 the colour is the ramp's at 200.
    const double middle = (std::max(0.0, double{low}) + std::max(0.0, double{high})) / 2.0;
    // A flat terrain, with maxHeight 0, would divide by zero; it takes the colour of the lowest
    // height instead.
    const double level = maxHeight > 0.0 ? std::clamp(middle / maxHeight, 0.0, 1.0) : 0.0;
    const ResolvedRamp resolved = ResolveRamp(ramp, heights.lowest, heights.highest);
    return RampColourAt(resolved, heights.lowest + level * (heights.highest - heights.lowest));
}

WriteResult WriteHeightBands3mf(const TerrainMesh& mesh, bool quads, double base,
                                std::span<const float> levels, double maxHeight,
                                const ColourRamp& ramp, const MapHeights& heights,
                                std::string& path, WorkProgress* progress,
                                std::vector<std::string>* written) {
    std::vector<HeightBand> bands;
    if (const WriteResult cut = CutBands(mesh, quads, base, levels, bands, progress); !cut.Ok()) {
        return cut;
    }
    std::vector<ThreeMfBand> parts(bands.size());
    for (std::size_t k = 0; k < bands.size(); ++k) {
        parts[k].triangles = bands[k].triangles;
        const RampColour colour = BandColour(bands[k].low, bands[k].high, maxHeight, ramp, heights);
        parts[k].colour[0] = colour.red;
        parts[k].colour[1] = colour.green;
        parts[k].colour[2] = colour.blue;
    }
    const WriteResult result = Export3mfBands(parts, path, progress);
    if (result.Ok() && written != nullptr) written->push_back(path);
    return result;
}
