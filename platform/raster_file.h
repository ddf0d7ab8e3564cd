// Rasters the picture decoder cannot take at full precision: 16-bit pictures
// and elevation models, read by path. Backend: GDAL (platform_gdal).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct RasterFile;  // an open raster; defined by the backend

enum class RasterKind {
    Picture8,   // 8 bits a sample, no georeferencing: the picture decoder's
    Picture16,  // 16 bits a sample, no georeferencing, no nodata
    Elevation,  // anything else: its first band holds heights
};

struct RasterDescription {
    RasterKind kind = RasterKind::Picture8;
    int width = 0;
    int height = 0;
    int colourBands = 0;     // Picture16: 1 (grey) or 3 (red, green, blue)
    int alphaBand = -1;      // Picture16: the 0-based band of opacity, or -1
    bool hasNodata = false;  // Elevation
    double nodata = 0.0;
    // Elevation: the ground the raster covers, in metres, when it is
    // georeferenced; a geographic one is measured at its centre latitude.
    bool georeferenced = false;
    double groundWidth = 0.0;
    double groundHeight = 0.0;
};

// Opens path and reads its header only. Null when it is no raster the
// backend knows; error then holds the backend's reason when it gave one (a
// file it recognised but could not read), else nothing.
RasterFile* OpenRaster(const char* path, RasterDescription& description, std::string& error);

// The first band, width x height samples as doubles, rows from the top,
// into samples. Returns true, or false with the backend's reason in error.
bool ReadElevationSamples(RasterFile& file, double* samples, std::string& error);

// Rows [first, first + count) of every band, pixel by pixel (band values of
// one pixel side by side), into samples. Returns true, or false with the
// reason.
bool ReadPictureRows16(RasterFile& file, int first, int count, std::uint16_t* samples,
                       std::string& error);

void CloseRaster(RasterFile* file);

}  // namespace platform
