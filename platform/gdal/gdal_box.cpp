// A box in degrees of WGS 84 taken to a raster's pixels, as gdal_translate
// takes -projwin with -projwin_srs EPSG:4326.
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_file.h"
#include "platform/translation.h"

namespace platform {

namespace {

// gdal_translate's edges are densified with 21 points each.
constexpr int kDensifiedPoints = 21;

// A pixel bound clamped to [0, limit] before it is made an integer.
int Clamped(double bound, int limit) {
    // Converting a double outside the range of int is undefined, so a far-off bound such as 1e12
    // has to be cut to the raster's size first.
    return static_cast<int>(std::clamp(bound, 0.0, static_cast<double>(limit)));
}

}  // namespace

// The window is written only for Inside, and error gets a text only for Failed. Unreferenced and
// Missed leave error empty.
BoxFit BoxWindow(RasterFile& file, double west, double south, double east, double north,
                 RasterWindow& window, std::string& error) {
    StartGdal();
    error.clear();
    const CollectedRead read;
    double t[6];
    // t[0] and t[3] are the raster's origin, t[1] and t[5] the pixel steps. The steps are divisors
    // below, so zero is ruled out here.
    if (GDALGetGeoTransform(file.dataset, t) != CE_None || t[1] == 0.0 || t[5] == 0.0) {
        return BoxFit::Unreferenced;
    }
    if (t[2] != 0.0 || t[4] != 0.0) {
        error = _("sa géoréférence est tournée");
        return BoxFit::Failed;
    }
    OGRSpatialReferenceH own = ReferenceOf(file);
    if (own == nullptr) return BoxFit::Unreferenced;
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    // Puts longitude before latitude on both sides; EPSG:4326 by itself takes latitude first,
    // which would swap the box's axes.
    OSRSetAxisMappingStrategy(own, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    double left = west;
    double bottom = south;
    double right = east;
    double top = north;
    bool taken = OSRImportFromEPSG(wgs84, 4326) == OGRERR_NONE;
    // When the raster is already in WGS 84, the box's edges are used unchanged.
    if (taken && !OSRIsSame(wgs84, own)) {
        OGRCoordinateTransformationH towards = OCTNewCoordinateTransformation(wgs84, own);
        taken = towards != nullptr &&
                OCTTransformBounds(towards, west, south, east, north, &left, &bottom, &right, &top,
                                   kDensifiedPoints) != 0 &&
                std::isfinite(left) && std::isfinite(bottom) && std::isfinite(right) &&
                std::isfinite(top);
        if (towards != nullptr) OCTDestroyCoordinateTransformation(towards);
    }
    OSRDestroySpatialReference(wgs84);
    OSRDestroySpatialReference(own);
    if (!taken) {
        // GDAL's own message is preferred; the general sentence serves only when there is none.
        error = read.Failures();
        if (error.empty())
            error = _("la boîte ne se transforme pas dans son système de coordonnées");
        return BoxFit::Failed;
    }
    // Rounded to whole pixels as gdal_translate rounds it for its nearest
    // resampling.
    const double x = std::floor((left - t[0]) / t[1] + 0.001);
    const double y = std::floor((top - t[3]) / t[5] + 0.001);
    // The size is rounded on its own, not from the right edge: 3.6 pixels become 4. For a north-up
    // raster, bottom - top and t[5] are both negative, so the height is positive.
    const double width = std::floor((right - left) / t[1] + 0.5);
    const double height = std::floor((bottom - top) / t[5] + 0.5);
    const int rasterWidth = GDALGetRasterXSize(file.dataset);
    const int rasterHeight = GDALGetRasterYSize(file.dataset);
    const int x0 = Clamped(x, rasterWidth);
    const int y0 = Clamped(y, rasterHeight);
    // A box over the edge is cut: x = -3 with a width of 10 gives x0 = 0 and x1 = 7.
    const int x1 = Clamped(x + width, rasterWidth);
    const int y1 = Clamped(y + height, rasterHeight);
    // The negated tests also turn away NaN. A box under half a pixel wide rounds to 0 and is
    // Missed.
    if (!(width >= 1.0) || !(height >= 1.0) || x1 <= x0 || y1 <= y0) return BoxFit::Missed;
    window = RasterWindow{x0, y0, x1 - x0, y1 - y0};
    return BoxFit::Inside;
}

}  // namespace platform
