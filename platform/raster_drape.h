// Pictures of 8-bit bands read through the raster backend, whole or warped
// onto the ground a model covers. Backend: GDAL (platform_gdal).
#pragma once

#include <cstdint>
#include <string>

#include "platform/raster_file.h"

namespace platform {

// True when file has 1 to 4 bands, all of bytes: grey, grey and opacity,
// red green blue, or those and opacity (the last band, by its colour
// interpretation).
bool HasPictureBands(RasterFile& file);

// The whole of file, which HasPictureBands takes, as width x height pixels
// of 4 bytes (red, green, blue, 255), rows from the top, grey spread over
// the three colours, each pixel laid over black by its opacity; malloc'd,
// the caller frees it. Null with the backend's reason in error (empty when
// memory ran out).
std::uint8_t* ReadPictureBands(RasterFile& file, std::string& error);

// A grid of pixels on the ground: GDAL's geotransform, its reference
// system as WKT, its size.
struct GroundGrid {
    double transform[6] = {0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    std::string reference;
    int width = 0;
    int height = 0;
};

// What a warp onto a ground grid made, over the grid's whole ground:
// pixels as ReadPictureBands gives them, and one byte a pixel, 0 where the
// picture did not reach (its pixel then black); both malloc'd, the caller
// frees them.
struct DrapedPixels {
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr;
    std::uint8_t* coverage = nullptr;
};

enum class DrapeFit {
    Placed,        // draped holds the warped pixels
    Unreferenced,  // file has no geotransform or no reference system
    Failed,        // it could not be taken to the grid's; error says why
};

// Warps file, which HasPictureBands takes, bilinear onto the whole ground
// of grid, in grid's reference system, with about file's own resolution
// there (at most maxSide pixels a side and maxPixels in all, at least one),
// stopping when stop asks (Failed, error empty). error holds the backend's
// reason for a failure (empty when memory ran out or stop asked it).
DrapeFit WarpPictureOnto(RasterFile& file, const GroundGrid& grid, int maxSide,
                         std::int64_t maxPixels, DrapedPixels& draped, std::string& error,
                         const StopCheck& stop = {});

}  // namespace platform
