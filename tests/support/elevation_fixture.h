// Elevation models and 16-bit pictures written by the tests through GDAL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct RasterFixture {
    std::string driver = "GTiff";  // GTiff, AAIGrid, SRTMHGT, PNG, PNM...
    std::string type = "Float32";  // a GDAL data type name: Int16, UInt16, Float32...
    int width = 0;
    int height = 0;
    int bands = 1;
    // width x height x bands samples, rows from the top, band by band; none
    // for a GTiff whose blocks are left unwritten (all 0, a file of a few
    // kilobytes whatever its size).
    std::vector<double> samples;
    std::optional<double> nodata;
    // Georeferencing: the geotransform and an EPSG code (0: none).
    std::optional<std::vector<double>> transform;
    int epsg = 0;
    // The driver's creation options, "NAME=VALUE" ("COMPRESS=DEFLATE").
    std::vector<std::string> options;
};

// Writes raster to path; throws std::runtime_error with GDAL's reason when it cannot.
void WriteModel(const std::filesystem::path& path, const RasterFixture& raster);

// Band 1 of the raster at path, rows from the top.
std::vector<double> ReadModelSamples(const std::filesystem::path& path);

}  // namespace test_support
