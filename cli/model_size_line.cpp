#include "cli/model_size_line.h"

#include "terrain/shown_numbers.h"
#include "terrain/solid_size.h"
#include "terrain/terrain_proportions.h"

namespace {

std::string SizeLine(const TerrainDocument& document, bool solid,
                     const std::optional<SolidSize>& size) {
    if (!size) return {};
    std::string line = "Modèle : " + ShownDimensions(size->width, size->depth, size->height);
    if (solid) line += ", socle compris";
    const std::string scale =
        ShownMapScale(MapScale(document.picture, document.settings.printSize));
    if (!scale.empty()) line += " ; échelle " + scale;
    return line;
}

}  // namespace

std::string ModelSizeLine(const TerrainDocument& document, ExportFormat format) {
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
