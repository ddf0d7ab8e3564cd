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

// Opens path and reads its header only, through the readers of GeoTIFF and
// TIFF, PNG, PGM/PPM, SRTM .hgt and ESRI ASCII grids alone, none of which
// reads another file or the network. Null when it is no raster they know;
// error then holds the reason when there is one (a file recognised but that
// could not be read, a failure reported while reading its header, a path of
// the backend's virtual file systems, "/vsi..."), else nothing. The reason
// is the backend's text, as it gave it: hostile, to be made printable.
RasterFile* OpenRaster(const char* path, RasterDescription& description, std::string& error);

// The first band, width x height samples as doubles, rows from the top,
// into samples. Returns true, or false with the backend's reason in error,
// as when the backend reported a failure on the way but went on. Safe
// beside reads of other files on other threads.
bool ReadElevationSamples(RasterFile& file, double* samples, std::string& error);

// Rows [first, first + count) of every band, pixel by pixel (band values of
// one pixel side by side), into samples. Returns true, or false with the
// reason, as ReadElevationSamples does.
bool ReadPictureRows16(RasterFile& file, int first, int count, std::uint16_t* samples,
                       std::string& error);

void CloseRaster(RasterFile* file);

}  // namespace platform
