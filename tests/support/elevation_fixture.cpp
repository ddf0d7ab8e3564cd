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

void WriteModel(const std::filesystem::path& path, const ModelSpec& spec) {
    GDALAllRegister();
    const GDALDataType type = GDALGetDataTypeByName(spec.type.c_str());
    // Drivers that only copy (AAIGrid, SRTMHGT, PNG) copy from memory.
    GDALDatasetH memory = GDALCreate(GDALGetDriverByName("MEM"), "", spec.width, spec.height,
                                     spec.bands, type, nullptr);
    if (memory == nullptr) throw GdalFailure("MEM");
    const std::size_t plane = static_cast<std::size_t>(spec.width) * spec.height;
    for (int b = 0; b < spec.bands; ++b) {
        GDALRasterBandH band = GDALGetRasterBand(memory, b + 1);
        auto* samples = const_cast<double*>(spec.samples.data() + plane * b);
        if (GDALRasterIO(band, GF_Write, 0, 0, spec.width, spec.height, samples, spec.width,
                         spec.height, GDT_Float64, 0, 0) != CE_None) {
            GDALClose(memory);
            throw GdalFailure("samples");
        }
        if (spec.nodata) GDALSetRasterNoDataValue(band, *spec.nodata);
    }
    if (spec.transform) GDALSetGeoTransform(memory, const_cast<double*>(spec.transform->data()));
    if (spec.epsg != 0) {
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        OSRImportFromEPSG(srs, spec.epsg);
        OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
        GDALSetSpatialRef(memory, srs);
        OSRDestroySpatialReference(srs);
    }
    GDALDatasetH copy = GDALCreateCopy(GDALGetDriverByName(spec.driver.c_str()), path.c_str(),
                                       memory, FALSE, nullptr, nullptr, nullptr);
    GDALClose(memory);
    if (copy == nullptr) throw GdalFailure(path.string());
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
    GDALClose(dataset);
    if (result != CE_None) throw GdalFailure(path.string());
    return samples;
}

}  // namespace test_support
