/*
 * Makes the line that tells a model's size, from a built mesh or from a dense grid. Both ways end
 * in the same helper, so the wording does not depend on which one a conversion took.
 */
#include "cli/model_size_line.h"

#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/shown_numbers.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

namespace {

std::string SizeLine(const TerrainDocument& document, bool solid,
                     const std::optional<SolidSize>& size) {
    // With nothing measured the line stays empty, and the scale is not worked out at all.
    if (!size) return {};
    const std::string dimensions = ShownDimensions(size->width, size->depth, size->height);
    const std::string scale =
        ShownMapScale(MapScale(document.picture, document.settings.printSize));
    const char* pattern = nullptr;
    if (scale.empty()) {
        // TRANSLATORS: the model's width × depth × height in millimetres.
        pattern = solid ? _("Modèle : {}, socle compris") : _("Modèle : {}");
    } else {
        // TRANSLATORS: the model's width × depth × height, then a map scale 1:N.
        pattern =
            solid ? _("Modèle : {}, socle compris ; échelle {}") : _("Modèle : {} ; échelle {}");
    }
    // Both values are handed over even when the pattern has a single place; the scale is then the
    // empty one.
    return Filled(pattern, {dimensions, scale});
}

}  // namespace

std::string ModelSizeLine(const TerrainDocument& document, ExportFormat format) {
    // One flag picks both the measure and the wording, so "socle compris" is told exactly when the
    // base thickness was measured.
    const bool solid = FormatInfo(format).solid;
    return SizeLine(document, solid,
                    solid ? MeasureSolid(document.mesh, document.settings.baseThickness)
                          : MeasureSurface(document.mesh));
}

std::string DenseModelSizeLine(const TerrainDocument& document, const DenseGrid& grid,
                               ExportFormat format) {
    const bool solid = FormatInfo(format).solid;
    return SizeLine(document, solid,
                    solid ? MeasureDenseSolid(grid, document.settings.baseThickness)
                          : MeasureDenseSurface(grid));
}
