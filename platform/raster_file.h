// Rasters the picture decoder cannot take at full precision: 16-bit pictures
// and elevation models, read by path. Backend: GDAL (platform_gdal).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct RasterFile;  // an open raster; defined by the backend

// Asked now and then during long work; true stops it.
using StopCheck = std::function<bool()>;

enum class RasterKind {
    Picture8,   // 8 bits a sample, no georeferencing: the picture decoder's
    Picture16,  // 16 bits a sample, no georeferencing, no nodata
    Elevation,  // anything else: its first band holds heights
};

// A window of a raster, in its pixels from the top-left corner.
struct RasterWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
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
    bool geographic = false;  // georeferenced in degrees
    double groundWidth = 0.0;
    double groundHeight = 0.0;
    // Its samples lie uncompressed in a GeoTIFF's blocks: a window of them
    // costs no more than its bytes, read once or twice.
    bool rawBlocks = false;
};

// Opens path and reads its header only, through the readers of GeoTIFF and
// TIFF, PNG, PGM/PPM, SRTM .hgt and ESRI ASCII grids alone, none of which
// reads another file or the network. Null when it is no raster they know;
// error then holds the reason when there is one (a file recognised but that
// could not be read, a failure reported while reading its header, a path of
// the backend's virtual file systems, "/vsi..."), else nothing. The reason
// is the backend's text, as it gave it: hostile, to be made printable.
RasterFile* OpenRaster(const char* path, RasterDescription& description, std::string& error);

// The ground that window of file covers, measured as OpenRaster measures a
// whole raster's, into description's groundWidth and groundHeight; width and
// height become the window's.
void DescribeWindow(RasterFile& file, const RasterWindow& window, RasterDescription& description);

// The geotransform of window of file (GDAL's six numbers, of the window's
// own origin) and its reference system as WKT. Returns false, leaving both
// as they were, when file has no geotransform or no reference system.
bool WindowGround(RasterFile& file, const RasterWindow& window, double transform[6],
                  std::string& reference);

enum class BoxFit {
    Inside,        // window holds the box's pixels, clipped to the raster
    Missed,        // the box covers no whole pixel of the raster
    Unreferenced,  // the raster has no reference system to take the box to
    Failed,        // the backend could not take the box to it; error says why
};

// The window of file that the box west, south, east, north (degrees of WGS
// 84, in that order) covers once taken to the raster's own reference system
// along its densified edges, rounded to whole pixels as GDAL's
// gdal_translate -projwin with -projwin_srs EPSG:4326 rounds it, then clipped
// to the raster.
BoxFit BoxWindow(RasterFile& file, double west, double south, double east, double north,
                 RasterWindow& window, std::string& error);

// The raster a geographic window is warped to: the UTM zone of its centre
// (EPSG 326xx north, 327xx south) at GDAL's suggested size.
struct UtmWarp {
    int epsg = 0;
    int width = 0;
    int height = 0;
    double transform[6] = {};
};

// Plans the warp of window of a geographic file into warp. Returns true, or
// false with the backend's reason in error.
bool PlanUtmWarp(RasterFile& file, const RasterWindow& window, UtmWarp& warp, std::string& error);

// The first band of window of file warped as warp plans it, bilinear, its
// nodata and non-finite samples kept as non-finite ones: an in-memory
// raster, read as any other and closed by CloseRaster; description then
// describes it (an elevation model without a nodata value). Null, with the
// backend's reason in error, when memory runs out, the warp fails or stop
// asked it to end.
RasterFile* WarpToUtm(RasterFile& file, const RasterWindow& window, const UtmWarp& warp,
                      RasterDescription& description, std::string& error,
                      const StopCheck& stop = {});

// The first band's samples of window, width x height doubles, rows from the
// top, into samples. Returns true, or false with the backend's reason in
// error, as when the backend reported a failure on the way but went on. Safe
// beside reads of other files on other threads.
bool ReadElevationSamples(RasterFile& file, const RasterWindow& window, double* samples,
                          std::string& error);

// Rows [first, first + count) of window, of every band, pixel by pixel (band
// values of one pixel side by side), into samples. Returns true, or false
// with the reason, as ReadElevationSamples does.
bool ReadPictureRows16(RasterFile& file, const RasterWindow& window, int first, int count,
                       std::uint16_t* samples, std::string& error);

// Fills the samples where holes is 1, width x height of them, by GDAL's
// interpolation from the edges of each hole, without smoothing, however far
// the edge lies; the others are left as they are. Returns true, or false
// with the backend's reason in error, or when stop asked it to end.
bool FillHoles(double* samples, const std::uint8_t* holes, int width, int height,
               std::string& error, const StopCheck& stop = {});

void CloseRaster(RasterFile* file);

}  // namespace platform
