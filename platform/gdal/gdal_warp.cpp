// A geographic model's window warped to the UTM zone of its centre by GDAL's
// warper, from and into rasters in memory.
#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdalwarper.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_file.h"
#include "platform/translation.h"

namespace platform {

namespace {

// A hole is NaN throughout: in the samples, as the source band's no-data value, and as both
// no-data values of the warp, so target cells that no source sample reaches hold it too.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Memory from malloc must go back through free, not the delete that unique_ptr would use by
// default.
struct Freed {
    void operator()(void* memory) const { std::free(memory); }
};

// Empty for a null srs or a failed export, which callers test for. CPLFree accepts null, so the
// one call serves every path.
std::string Wkt(OGRSpatialReferenceH srs) {
    char* text = nullptr;
    std::string wkt;
    if (srs != nullptr && OSRExportToWkt(srs, &text) == OGRERR_NONE && text != nullptr) wkt = text;
    CPLFree(text);
    return wkt;
}

std::string UtmWkt(int epsg) {
    OGRSpatialReferenceH utm = OSRNewSpatialReference(nullptr);
    const std::string wkt = OSRImportFromEPSG(utm, epsg) == OGRERR_NONE ? Wkt(utm) : "";
    OSRDestroySpatialReference(utm);
    return wkt;
}

// A raster in memory of width x height doubles, with no band, or with one
// over samples (which must outlive it).
GDALDatasetH MemoryRaster(int width, int height, double* samples) {
    // Created with no band, because the band added below lies over the caller's samples instead of
    // memory GDAL would allocate.
    GDALDatasetH memory =
        GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 0, GDT_Float64, nullptr);
    if (memory == nullptr || samples == nullptr) return memory;
    char option[64];
    // The MEM driver takes the address as text. With no offsets given, it reads the doubles as
    // packed rows.
    std::snprintf(option, sizeof option, "DATAPOINTER=%p", static_cast<void*>(samples));
    const char* options[] = {option, nullptr};
    if (GDALAddBand(memory, GDT_Float64, const_cast<char**>(options)) != CE_None) {
        GDALClose(memory);
        return nullptr;
    }
    GDALSetRasterNoDataValue(GDALGetRasterBand(memory, 1), kNan);
    return memory;
}

// The window's own geotransform and reference system set on memory.
bool Georeference(GDALDatasetH memory, RasterFile& file, const RasterWindow& window) {
    double t[6];
    if (GDALGetGeoTransform(file.dataset, t) != CE_None) return false;
    // Only the origin moves, to the window's top-left corner; pixel sizes and rotation terms stay.
    // With t = {2, 0.001, 0, 49, 0, -0.001} and a window at (100, 200), the origin becomes (2.1,
    // 48.8).
    t[0] = t[0] + window.x * t[1] + window.y * t[2];
    t[3] = t[3] + window.x * t[4] + window.y * t[5];
    OGRSpatialReferenceH srs = ReferenceOf(file);
    const std::string wkt = Wkt(srs);
    if (srs != nullptr) OSRDestroySpatialReference(srs);
    // A raster with no reference system gives an empty text and is refused here.
    return !wkt.empty() && GDALSetGeoTransform(memory, t) == CE_None &&
           GDALSetProjection(memory, wkt.c_str()) == CE_None;
}

std::string Failure(const CollectedRead& read, const char* otherwise) {
    const std::string failures = read.Failures();
    return failures.empty() ? otherwise : failures;
}

}  // namespace

// Chooses the zone, then has GDAL suggest the target's size and geotransform without reading a
// sample. WarpToUtm needs the warp filled here, with the same window. On failure warp may be
// partly filled.
bool PlanUtmWarp(RasterFile& file, const RasterWindow& window, UtmWarp& warp, std::string& error) {
    StartGdal();
    const CollectedRead read;
    double t[6];
    if (GDALGetGeoTransform(file.dataset, t) != CE_None) {
        error = _("il n'a pas de géoréférence");
        return false;
    }
    const double column = window.x + window.width / 2.0;
    const double row = window.y + window.height / 2.0;
    const double longitude = t[0] + column * t[1] + row * t[2];
    const double latitude = t[3] + column * t[4] + row * t[5];
    if (!std::isfinite(longitude) || !std::isfinite(latitude)) {
        error = _("son centre n'a pas de coordonnées");
        return false;
    }
    // A longitude of 358 becomes -2, and floor(178 / 6) + 1 gives zone 30. Exactly 180 would give
    // 61, which the clamp brings back to 60.
    const double east = std::remainder(longitude, 360.0);  // -180 to 180
    const int zone = std::clamp(static_cast<int>(std::floor((east + 180.0) / 6.0)) + 1, 1, 60);
    // EPSG numbers the northern zones from 32601 and the southern from 32701; the equator counts
    // as north. Zone 31 at latitude 48.8 gives 32631.
    warp.epsg = (latitude >= 0.0 ? 32600 : 32700) + zone;
    const std::string utm = UtmWkt(warp.epsg);
    // No band is needed: the transformer and the suggested output use only the size and
    // georeference.
    GDALDatasetH source = MemoryRaster(window.width, window.height, nullptr);
    bool planned = false;
    if (source != nullptr && !utm.empty() && Georeference(source, file, window)) {
        const char* options[] = {nullptr, nullptr};
        const std::string target = "DST_SRS=" + utm;
        // There is no target raster yet, so its reference system is passed as an option. The
        // string must live until the transformer is created.
        options[0] = target.c_str();
        void* transformer =
            GDALCreateGenImgProjTransformer2(source, nullptr, const_cast<char**>(options));
        double extent[4];
        planned =
            transformer != nullptr &&
            GDALSuggestedWarpOutput2(source, GDALGenImgProjTransform, transformer, warp.transform,
                                     &warp.width, &warp.height, extent, 0) == CE_None;
        if (transformer != nullptr) GDALDestroyGenImgProjTransformer(transformer);
    }
    if (source != nullptr) GDALClose(source);
    if (!planned) error = Failure(read, _("la reprojection est impossible"));
    return planned;
}

// Reads the window, turns its holes into NaN, and warps it between two rasters in memory. The
// caller owns the result; null means failure, with error set.
RasterFile* WarpToUtm(RasterFile& file, const RasterWindow& window, const UtmWarp& warp,
                      RasterDescription& d, std::string& error, const StopCheck& stop) {
    StartGdal();
    // The cast comes before the product, which would overflow an int for a window of 50000 x
    // 50000.
    const std::size_t count = static_cast<std::size_t>(window.width) * window.height;
    std::unique_ptr<double, Freed> samples(
        static_cast<double*>(std::malloc(count * sizeof(double))));
    if (!samples) {
        error = _("mémoire insuffisante");
        return nullptr;
    }
    if (!ReadElevationSamples(file, window, samples.get(), error)) return nullptr;
    // Holes as one value the warper leaves out.
    int hasNodata = 0;
    GDALRasterBandH band = GDALGetRasterBand(file.dataset, 1);
    // The declared value is rounded to the band's type as the samples were. A no-data value of 0.1
    // in a Float32 band reads back as about 0.100000001, which would not equal the double 0.1.
    const double nodata = GDALAdjustValueToDataType(
        GDALGetRasterDataType(band), GDALGetRasterNoDataValue(band, &hasNodata), nullptr, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        double& v = samples.get()[i];
        // Without hasNodata, the default GDAL returns when no value is declared could erase real
        // elevations.
        if (!std::isfinite(v) || (hasNodata && v == nodata)) v = kNan;
    }

    const CollectedRead read;
    GDALDatasetH source = MemoryRaster(window.width, window.height, samples.get());
    // This raster allocates its own band, so it can outlive samples, which are freed on return.
    GDALDatasetH target = GDALCreate(GDALGetDriverByName("MEM"), "", warp.width, warp.height, 1,
                                     GDT_Float64, nullptr);
    const std::string utm = UtmWkt(warp.epsg);
    bool warped = source != nullptr && target != nullptr && !utm.empty() &&
                  Georeference(source, file, window) &&
                  GDALSetGeoTransform(target, const_cast<double*>(warp.transform)) == CE_None &&
                  GDALSetProjection(target, utm.c_str()) == CE_None;
    if (warped) {
        GDALWarpOptions* options = GDALCreateWarpOptions();
        options->hSrcDS = source;
        options->hDstDS = target;
        options->nBandCount = 1;
        // GDALDestroyWarpOptions frees these arrays with CPLFree, so they must come from
        // CPLMalloc.
        options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
        options->panSrcBands[0] = 1;
        options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
        options->panDstBands[0] = 1;
        options->eResampleAlg = GRA_Bilinear;
        options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
        options->padfSrcNoDataReal[0] = kNan;
        options->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
        options->padfDstNoDataReal[0] = kNan;
        // Fills the target with NaN first; otherwise cells outside the source would keep the new
        // band's zeros and pass for sea-level ground.
        options->papszWarpOptions =
            CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
        options->pTransformerArg = GDALCreateGenImgProjTransformer2(source, target, nullptr);
        options->pfnTransformer = GDALGenImgProjTransform;
        // A stop makes the warp return an error, so it ends in the failure path below.
        options->pfnProgress = StopProgress;
        options->pProgressArg = const_cast<StopCheck*>(&stop);
        GDALWarpOperationH operation =
            options->pTransformerArg != nullptr ? GDALCreateWarpOperation(options) : nullptr;
        warped = operation != nullptr &&
                 GDALChunkAndWarpImage(operation, 0, 0, warp.width, warp.height) == CE_None;
        if (operation != nullptr) GDALDestroyWarpOperation(operation);
        // Destroying the options does not release the transformer, and the operation using it must
        // go first.
        if (options->pTransformerArg != nullptr) {
            GDALDestroyGenImgProjTransformer(options->pTransformerArg);
        }
        GDALDestroyWarpOptions(options);
    }
    // Closed while samples, which its band points into, are still allocated.
    if (source != nullptr) GDALClose(source);
    error = read.Failures();
    // A failure GDAL reported counts even when the warp itself returned success.
    if (!warped || !error.empty()) {
        if (target != nullptr) GDALClose(target);
        if (error.empty())
            error = target == nullptr ? _("mémoire insuffisante") : _("la reprojection a échoué");
        return nullptr;
    }
    d = RasterDescription{};
    d.kind = RasterKind::Elevation;
    d.width = warp.width;
    d.height = warp.height;
    d.georeferenced = true;
    OGRSpatialReferenceH srs = OSRNewSpatialReference(utm.c_str());
    const double metres = srs != nullptr ? OSRGetLinearUnits(srs, nullptr) : 1.0;
    if (srs != nullptr) OSRDestroySpatialReference(srs);
    // The row step is negative in a north-up raster, hence fabs: 1200 rows of -30 metres make
    // 36000.
    d.groundWidth = std::fabs(warp.width * warp.transform[1] * metres);
    d.groundHeight = std::fabs(warp.height * warp.transform[5] * metres);
    // The new record takes over target. Descriptor -1 and the empty name mark a raster in memory,
    // which cannot be opened again by name.
    return new RasterFile{target, -1, "", file.path, nullptr};
}

}  // namespace platform
