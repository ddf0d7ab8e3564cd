#include "cli/print_scale.h"

#include <cstdio>

#include "platform/translation.h"
#include "terrain/message_pattern.h"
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
                Filled(_("{} n'est pas un modèle géoréférencé : --scale demande la taille de son "
                         "terrain"),
                       {name}),
                true};
        }
        terrain.printSize = PrintSizeAtScale(picture, settings.mapScale);
        if (!PrintSizeAccepted(terrain.printSize)) {
            // TRANSLATORS: a model's name, the scale's N of 1:N, then the length in
            // millimetres of the print's longer side at that scale.
            const char* pattern =
                _("Échelle refusée pour {} : à 1:{} son grand côté mesurerait {} mm ; il faut "
                  "au-dessus de 0, jusqu'à 100000");
            return PrintScaleRefusal{
                Filled(pattern, {name, Readable(settings.mapScale), Readable(terrain.printSize)}),
                true};
        }
    }
    if (!settings.trueScale) return std::nullopt;
    if (!picture.georeferenced) {
        return PrintScaleRefusal{
            Filled(_("{} n'est pas un modèle géoréférencé : --true-scale demande son relief réel"),
                   {name})};
    }
    terrain.maxHeight = TrueScaleHeight(picture.highest - picture.lowest, picture.groundWidth,
                                        picture.groundHeight, terrain.printSize);
    const double height = terrain.maxHeight * terrain.exaggeration;
    if (!HeightAccepted(height)) {
        return PrintScaleRefusal{
            Filled(_("Hauteur hors limites pour --true-scale : {} ; il faut au plus 3.4e38"),
                   {Readable(height)})};
    }
    return std::nullopt;
}
