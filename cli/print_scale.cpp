#include "cli/print_scale.h"

#include <cstdio>

#include "terrain/printable_text.h"
#include "terrain/terrain_proportions.h"

namespace {

// A number as a reader takes it in at a glance: a few digits, an exponent
// for the very large, never the 310 digits of a double's limit.
std::string Readable(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace

std::optional<PrintScaleRefusal> TakePrintScale(const ConvertSettings& settings,
                                                const PictureImage& picture,
                                                TerrainSettings& terrain) {
    const std::string name = Quoted(settings.picturePath);
    if (settings.mapScale > 0.0) {
        if (!picture.georeferenced) {
            return PrintScaleRefusal{
                name +
                    " n'est pas un modèle géoréférencé : --scale demande la taille de son "
                    "terrain",
                true};
        }
        terrain.printSize = PrintSizeAtScale(picture, settings.mapScale);
        if (!PrintSizeAccepted(terrain.printSize)) {
            return PrintScaleRefusal{
                "Échelle refusée pour " + name + " : à 1:" + Readable(settings.mapScale) +
                    " son grand côté mesurerait " + Readable(terrain.printSize) +
                    " mm ; il faut au-dessus de 0, jusqu'à 100000",
                true};
        }
    }
    if (!settings.trueScale) return std::nullopt;
    if (!picture.georeferenced) {
        return PrintScaleRefusal{
            name + " n'est pas un modèle géoréférencé : --true-scale demande son relief réel"};
    }
    terrain.maxHeight = TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                        picture.groundHeight, terrain.printSize);
    const double height = terrain.maxHeight * terrain.exaggeration;
    if (!HeightAccepted(height)) {
        return PrintScaleRefusal{"Hauteur hors limites pour --true-scale : " + Readable(height) +
                                 " ; il faut au plus 3.4e38"};
    }
    return std::nullopt;
}
