/*
 * Works out the colours of an exported terrain in the shape its format can hold: bytes per point,
 * an image of the map, or both. The two outputs are emptied first and filled only for a format
 * that uses them, so a caller can tell from their emptiness what to write.
 */
#include "conversion/export_colours.h"

WorkResult ComputeExportColours(const TerrainMesh& mesh, const BrightnessMap& map,
                                std::int32_t divisionsX, std::int32_t divisionsZ,
                                ExportFormat format, ColourMode mode, const ColourRamp& ramp,
                                const MapHeights& heights, HeapArray<std::uint8_t>& points,
                                ColourImage& image, WorkProgress* progress) {
    points.Reset();
    image = ColourImage{};
    if (mode == ColourMode::Picture) return WorkResult::Done;
    const bool takesPoints = format == ExportFormat::Ply || format == ExportFormat::ThreeMf;
    const bool takesImage = format == ExportFormat::Wavefront;
    WorkResult result = WorkResult::Done;
    if (takesPoints) {
        result = ComputePointColours(mesh, map, divisionsX, divisionsZ, mode, ramp, heights, points,
                                     progress);
    } else if (takesImage || format == ExportFormat::Gltf) {
        result = ComputeColourImage(map, mode, ramp, heights, image, progress);
        // The points are sampled from the finished image, not computed again from the map, so the
        // image must be Done first.
        if (result == WorkResult::Done && format == ExportFormat::Gltf) {
            result = SampleImageColours(mesh, divisionsX, divisionsZ, image, points);
        }
    }
    // For glTF the image may already be complete when sampling the points fails, so both are
    // cleared.
    if (result != WorkResult::Done) {
        points.Reset();
        image = ColourImage{};
    }
    return result;
}
