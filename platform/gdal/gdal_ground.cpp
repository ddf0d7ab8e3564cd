// Where a window of a raster lies on the ground, for what is laid over it.
#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_file.h"

namespace platform {

bool WindowGround(RasterFile& file, const RasterWindow& window, double transform[6],
                  std::string& reference) {
    double t[6];
    if (GDALGetGeoTransform(file.dataset, t) != CE_None) return false;
    OGRSpatialReferenceH srs = ReferenceOf(file);
    char* text = nullptr;
    const bool known =
        srs != nullptr && OSRExportToWkt(srs, &text) == OGRERR_NONE && text != nullptr;
    if (known) reference = text;
    CPLFree(text);
    if (srs != nullptr) OSRDestroySpatialReference(srs);
    if (!known) return false;
    t[0] = t[0] + window.x * t[1] + window.y * t[2];
    t[3] = t[3] + window.x * t[4] + window.y * t[5];
    std::copy(t, t + 6, transform);
    return true;
}

}  // namespace platform
