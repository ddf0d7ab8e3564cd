#include "conversion/draped_export.h"

#include <cerrno>

#include "conversion/document_export.h"
#include "terrain/picture_colours.h"

namespace {

bool TakesColours(ExportFormat format) { return format == ExportFormat::Ply; }

}  // namespace

bool CarriesDrape(ExportFormat format) {
    return FormatInfo(format).textured || TakesColours(format);
}

WriteResult WriteDrapedTerrain(const TerrainMesh& mesh, const PictureImage& drape,
                               const TerrainSettings& settings, ExportFormat format,
                               std::string& path, WorkProgress* progress,
                               std::vector<std::string>* written) {
    if (!TakesColours(format)) {
        return WriteTerrainOf(mesh, drape, settings, format, path, progress, written);
    }
    HeapArray<std::uint8_t> colours;
    switch (SamplePictureColours(mesh, settings.divisionsX, settings.divisionsZ, drape, colours,
                                 progress)) {
        case WorkResult::Done: break;
        case WorkResult::Stopped: return WriteResult::Stop();
        default: return WriteResult::Failure(ENOMEM);
    }
    return WriteTerrainOf(mesh, drape, settings, format, path, progress, written, colours.data());
}
