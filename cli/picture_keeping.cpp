#include "cli/picture_keeping.h"

bool KeepsPicture(const ConvertSettings& settings) {
    if (!settings.drape.empty()) return false;
    // Another colouring paints its own image or points instead.
    if (settings.colour != ColourMode::Picture) return false;
    return FormatInfo(settings.format).textured ||
           (settings.format == ExportFormat::Wavefront && settings.colourGiven);
}
