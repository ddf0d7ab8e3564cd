/*
 * Writes a terrain with another picture laid over it, choosing by format how that picture travels.
 * PLY and 3MF get one colour per mesh point, sampled from the drape beforehand, while glTF and
 * Wavefront take the drape as their picture. Both roads end in WriteTerrainOf, which receives the
 * drape and the colouring together.
 */
#include "conversion/draped_export.h"

#include <cerrno>

#include "conversion/document_export.h"
#include "terrain/picture_colours.h"

namespace {

bool TakesColours(ExportFormat format) {
    return format == ExportFormat::Ply || format == ExportFormat::ThreeMf;
}

}  // namespace

bool CarriesDrape(ExportFormat format) {
    return FormatInfo(format).textured || TakesColours(format) || format == ExportFormat::Wavefront;
}

WriteResult WriteDrapedTerrain(const TerrainMesh& mesh, const PictureImage& model,
                               const PictureImage& drape, const TerrainSettings& settings,
                               ExportFormat format, std::string& path, WorkProgress* progress,
                               std::vector<std::string>* written) {
    HeapArray<std::uint8_t> colours;
    // For the other formats colours stays empty, and a null pointer is then handed on in place of
    // point colours.
    if (TakesColours(format)) {
        switch (SamplePictureColours(mesh, settings.divisionsX, settings.divisionsZ, drape, colours,
                                     progress)) {
            case WorkResult::Done: break;
            case WorkResult::Stopped: return WriteResult::Stop();
            default: return WriteResult::Failure(ENOMEM);
        }
    }
    // Wavefront places its texture by the model's samples, not the drape's.
    const TerrainColouring colouring{nullptr, colours.empty() ? nullptr : colours.data(),
                                     model.brightness.width, model.brightness.height};
    return WriteTerrainOf(mesh, drape, settings, format, path, progress, written, &colouring);
}
