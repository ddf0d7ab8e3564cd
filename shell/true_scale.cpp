#include "shell/true_scale.h"

#include <charconv>
#include <cstring>
#include <system_error>

bool TakeTrueScale(TerrainSettings& settings, double height) {
    // Short enough to be read whole in the field.
    char text[32] = "0";
    for (int digits = 7; digits > 0; --digits) {
        auto [end, error] =
            std::to_chars(text, text + sizeof text - 1, height, std::chars_format::general, digits);
        *(error == std::errc() ? end : text) = '\0';
        if (std::strlen(text) <= 9) break;
    }
    double shown = 0.0;
    std::from_chars(text, text + std::strlen(text), shown);
    // The terrain stands at the height times the exaggeration.
    if (!HeightAccepted(shown) || !HeightAccepted(shown * settings.exaggeration)) return false;
    settings.maxHeight = shown;
    settings.keepAspect = 1;
    return true;
}
