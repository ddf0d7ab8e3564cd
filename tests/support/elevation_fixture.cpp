/*
 * Writes rasters through GDAL's C interface and reads them back as doubles. A raster with samples
 * is first filled in memory, then copied to the wanted driver; one without samples is created
 * directly as a sparse GTiff. Failures of the calls that are checked become exceptions carrying
 * GDAL's last message.
 */
#include "tests/support/elevation_fixture.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <stdexcept>

namespace test_support {

namespace {

std::runtime_error GdalFailure(const std::string& what) {
    return std::runtime_error(what + ": " + CPLGetLastErrorMsg());
}

}  // namespace

void WriteModel(const std::filesystem::path& path, const RasterFixture& raster) {
    GDALAllRegister();
    const GDALDataType type = GDALGetDataTypeByName(raster.type.c_str());
    // This branch makes a GTiff whatever driver is named, and applies only the size, bands, type
    // and transform.
    if (raster.samples.empty()) {
        // Made in place: a copy from memory would hold every sample.
        const char* options[] = {"SPARSE_OK=TRUE", nullptr};
        GDALDatasetH sparse =
            GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), raster.width, raster.height,
                       raster.bands, type, const_cast<char**>(options));
        if (sparse == nullptr) throw GdalFailure(path.string());
        if (raster.transform)
            GDALSetGeoTransform(sparse, const_cast<double*>(raster.transform->data()));
        GDALClose(sparse);
        return;
    }
    // Drivers that only copy (AAIGrid, SRTMHGT, PNG) copy from memory.
    GDALDatasetH memory = GDALCreate(GDALGetDriverByName("MEM"), "", raster.width, raster.height,
                                     raster.bands, type, nullptr);
    if (memory == nullptr) throw GdalFailure("MEM");
    // The number of samples in one band. Band b, from 0, starts at plane * b: at 3 x 2, the second
    // band starts at sample 6. GDAL itself counts bands from 1.
    const std::size_t plane = static_cast<std::size_t>(raster.width) * raster.height;
    for (int b = 0; b < raster.bands; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(memory, b + 1);
        auto* samples = const_cast<double*>(raster.samples.data() + plane * b);
        // GDT_Float64 describes the buffer, not the band: GDAL converts each sample to the
        // raster's type as it writes.
        if (GDALRasterIO(band, GF_Write, 0, 0, raster.width, raster.height, samples, raster.width,
                         raster.height, GDT_Float64, 0, 0) != CE_None) {
            GDALClose(memory);
            throw GdalFailure("samples");
        }
        if (raster.nodata) GDALSetRasterNoDataValue(band, *raster.nodata);
    }
    if (raster.transform)
        GDALSetGeoTransform(memory, const_cast<double*>(raster.transform->data()));
    if (raster.epsg != 0) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, raster.epsg);
        // Keeps x as longitude or easting, the order of the geotransform, even where the EPSG
        // definition puts latitude first.
        OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
        GDALSetSpatialRef(memory, srs);
        OSRDestroySpatialReference(srs);
    }
    std::vector<const char*> options;
    for (const std::string& option : raster.options)
        options.push_back(option.c_str());
    // GDAL finds the end of the list by this null. The other pointers borrow the strings of
    // raster.options.
    options.push_back(nullptr);
    // FALSE makes the copy non-strict, so a driver may adapt what its format cannot hold exactly.
    GDALDatasetH copy =
        GDALCreateCopy(GDALGetDriverByName(raster.driver.c_str()), path.c_str(), memory, FALSE,
                       const_cast<char**>(options.data()), nullptr, nullptr);
    GDALClose(memory);
    if (copy == nullptr) throw GdalFailure(path.string());
    // Closing writes out what GDAL still caches; until then the file may be incomplete.
    GDALClose(copy);
}

std::vector<double> ReadModelSamples(const std::filesystem::path& path) {
    GDALAllRegister();
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (dataset == nullptr) throw GdalFailure(path.string());
    const int width = GDALGetRasterXSize(dataset);
    const int height = GDALGetRasterYSize(dataset);
    std::vector<double> samples(static_cast<std::size_t>(width) * height);
    const CPLErr result = GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, width, height,
                                       samples.data(), width, height, GDT_Float64, 0, 0);
    // The dataset is closed before the result is tested, so a failed read does not leave it open.
    GDALClose(dataset);
    if (result != CE_None) throw GdalFailure(path.string());
    return samples;
}

}  // namespace test_support
