// Rasters through GDAL, read by path. GDAL's own messages are collected per
// call and handed back as the reason, never printed.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <tbb/global_control.h>

#include <cmath>
#include <string>

#include "platform/raster_file.h"

namespace platform {

struct RasterFile {
    GDALDatasetH dataset;
};

namespace {

constexpr double kMetresPerDegree = 111320.0;

void CollectMessage(CPLErr level, CPLErrorNum, const char* text) {
    if (level < CE_Failure || text == nullptr) return;
    auto* collected = static_cast<std::string*>(CPLGetErrorHandlerUserData());
    if (!collected->empty()) *collected += " ; ";
    *collected += text;
}

// Routes GDAL's messages of one call into error for as long as it lives.
class MessageCollector {
public:
    explicit MessageCollector(std::string& error) { CPLPushErrorHandlerEx(CollectMessage, &error); }
    ~MessageCollector() { CPLPopErrorHandler(); }
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;
};

void StartGdal() {
    static const bool started = [] {
        // Nothing written beside the user's files, and a block cache small
        // beside the levels it fills.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
        GDALSetCacheMax64(std::int64_t{64} << 20);
        return true;
    }();
    (void)started;
}

bool IsDefaultGeoTransform(const double* t) {
    return t[0] == 0.0 && t[1] == 1.0 && t[2] == 0.0 && t[3] == 0.0 && t[4] == 0.0 && t[5] == 1.0;
}

// The ground the raster covers in metres, from its geotransform and its
// reference system (none: taken as metres).
void DescribeGround(GDALDatasetH dataset, const double* t, RasterDescription& d) {
    double width = d.width * std::hypot(t[1], t[4]);
    double height = d.height * std::hypot(t[2], t[5]);
    OGRSpatialReferenceH srs = GDALGetSpatialRef(dataset);
    if (srs != nullptr && OSRIsGeographic(srs)) {
        const double centreLatitude = t[3] + t[4] * d.width / 2.0 + t[5] * d.height / 2.0;
        width *= kMetresPerDegree * std::cos(centreLatitude * M_PI / 180.0);
        height *= kMetresPerDegree;
    } else if (srs != nullptr && OSRIsProjected(srs)) {
        const double metres = OSRGetLinearUnits(srs, nullptr);
        width *= metres;
        height *= metres;
    }
    d.groundWidth = std::fabs(width);
    d.groundHeight = std::fabs(height);
}

// A 16-bit picture is grey, grey and alpha, colour, or colour and alpha.
bool DescribeBands16(GDALDatasetH dataset, RasterDescription& d) {
    const int bands = GDALGetRasterCount(dataset);
    for (int b = 1; b <= bands; ++b) {
        if (GDALGetRasterDataType(GDALGetRasterBand(dataset, b)) != GDT_UInt16) return false;
    }
    const bool lastIsAlpha =
        GDALGetRasterColorInterpretation(GDALGetRasterBand(dataset, bands)) == GCI_AlphaBand;
    const int colour = lastIsAlpha ? bands - 1 : bands;
    if (colour != 1 && colour != 3) return false;
    d.colourBands = colour;
    d.alphaBand = lastIsAlpha ? bands - 1 : -1;
    return true;
}

}  // namespace

RasterFile* OpenRaster(const char* path, RasterDescription& d, std::string& error) {
    StartGdal();
    // The drivers that can (GeoTIFF's compressed blocks) decode on as many
    // threads as the program's own work may use, which the converter may limit.
    const std::string threads = std::to_string(
        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
    CPLSetConfigOption("GDAL_NUM_THREADS", threads.c_str());
    error.clear();
    MessageCollector collector(error);
    GDALDatasetH dataset = GDALOpenEx(
        path, GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr);
    if (dataset == nullptr) {
        // A file no driver claims is simply not a raster: no reason to give.
        GDALDriverH driver = GDALIdentifyDriverEx(path, GDAL_OF_RASTER, nullptr, nullptr);
        if (driver == nullptr) {
            error.clear();
        } else if (error.empty()) {
            error = std::string("illisible comme ") + GDALGetDescription(driver);
        }
        return nullptr;
    }
    if (GDALGetRasterCount(dataset) < 1) {
        GDALClose(dataset);
        error = "aucune bande de valeurs";
        return nullptr;
    }
    d = RasterDescription{};
    d.width = GDALGetRasterXSize(dataset);
    d.height = GDALGetRasterYSize(dataset);
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    int hasNodata = 0;
    const double nodata = GDALGetRasterNoDataValue(first, &hasNodata);
    double transform[6];
    d.georeferenced =
        GDALGetGeoTransform(dataset, transform) == CE_None && !IsDefaultGeoTransform(transform);
    if (d.georeferenced) DescribeGround(dataset, transform, d);
    const GDALDataType type = GDALGetRasterDataType(first);
    // A byte raster's nodata is a picture's transparent colour (GIF, PNG).
    if (!d.georeferenced && type == GDT_Byte) {
        d.kind = RasterKind::Picture8;
    } else if (!d.georeferenced && !hasNodata && DescribeBands16(dataset, d)) {
        d.kind = RasterKind::Picture16;
    } else {
        d.kind = RasterKind::Elevation;
        d.hasNodata = hasNodata != 0;
        // As the samples will read: in the band's own type, then as a double.
        if (d.hasNodata) d.nodata = GDALAdjustValueToDataType(type, nodata, nullptr, nullptr);
    }
    // Messages of a successful open are only warnings about side files.
    error.clear();
    return new RasterFile{dataset};
}

bool ReadElevationSamples(RasterFile& file, double* samples, std::string& error) {
    error.clear();
    MessageCollector collector(error);
    GDALRasterBandH band = GDALGetRasterBand(file.dataset, 1);
    const int width = GDALGetRasterXSize(file.dataset);
    const int height = GDALGetRasterYSize(file.dataset);
    const CPLErr result =
        GDALRasterIO(band, GF_Read, 0, 0, width, height, samples, width, height, GDT_Float64, 0, 0);
    if (result != CE_None && error.empty()) error = "lecture interrompue";
    return result == CE_None;
}

bool ReadPictureRows16(RasterFile& file, int first, int count, std::uint16_t* samples,
                       std::string& error) {
    error.clear();
    MessageCollector collector(error);
    const int width = GDALGetRasterXSize(file.dataset);
    const int bands = GDALGetRasterCount(file.dataset);
    const auto pixelSpacing = static_cast<GSpacing>(sizeof(std::uint16_t)) * bands;
    const CPLErr result = GDALDatasetRasterIOEx(
        file.dataset, GF_Read, 0, first, width, count, samples, width, count, GDT_UInt16, bands,
        nullptr, pixelSpacing, pixelSpacing * width, sizeof(std::uint16_t), nullptr);
    if (result != CE_None && error.empty()) error = "lecture interrompue";
    return result == CE_None;
}

void CloseRaster(RasterFile* file) {
    if (file == nullptr) return;
    GDALClose(file->dataset);
    delete file;
}

}  // namespace platform
