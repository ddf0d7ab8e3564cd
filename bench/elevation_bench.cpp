// Reading an elevation model into levels beside GDAL's own copy of it to a
// raw file, on an 8193 x 8193 Float32 GeoTIFF made here if missing.
//
//   elevation_bench [MODEL.tif]      times the reading and the copy
//   elevation_bench --make MODEL.tif only makes the model
#include <gdal.h>
#include <ogr_srs_api.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/picture_loading.h"

namespace {

constexpr int kSide = 8193;

// A relief of hills and valleys, in metres.
void MakeModel(const std::string& path) {
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), kSide, kSide, 1, GDT_Float32, nullptr);
    if (dataset == nullptr) {
        std::fprintf(stderr, "cannot make %s\n", path.c_str());
        std::exit(1);
    }
    double transform[6] = {600000.0, 10.0, 0.0, 5200000.0, 0.0, -10.0};
    GDALSetGeoTransform(dataset, transform);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    GDALSetSpatialRef(dataset, srs);
    OSRDestroySpatialReference(srs);
    std::vector<float> row(kSide);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            row[x] = static_cast<float>(800.0 + 300.0 * std::sin(x / 400.0) * std::cos(y / 300.0) +
                                        40.0 * std::sin((x + 2 * y) / 37.0));
        }
        if (GDALRasterIO(band, GF_Write, 0, y, kSide, 1, row.data(), kSide, 1, GDT_Float32, 0, 0) !=
            CE_None) {
            std::exit(1);
        }
    }
    GDALClose(dataset);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--make") {
        MakeModel(argv[2]);
        return 0;
    }
    const std::string model = argc > 1 ? argv[1] : "elevation-bench-8193.tif";
    if (!std::filesystem::exists(model)) MakeModel(model);
    const std::string copy = std::filesystem::temp_directory_path() / "elevation-bench-copy.envi";
    const std::string command = "gdal_translate -q -of ENVI '" + model + "' '" + copy + "'";

    // The copy first, so that both find the file in the page cache.
    auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return 1;
    const double copySeconds = Seconds(start);
    std::filesystem::remove(copy);
    std::filesystem::remove(copy + ".hdr");
    std::filesystem::remove(copy + ".aux.xml");

    PictureImage image;
    start = std::chrono::steady_clock::now();
    std::string refusal;
    if (ReadPictureFile(image, model.c_str(), refusal) != WorkResult::Done) return 1;
    const double readSeconds = Seconds(start);
    ReleasePicture(image);

    std::printf("%d x %d Float32 model\n", kSide, kSide);
    std::printf("  gdal_translate -of ENVI   %7.3f s\n", copySeconds);
    std::printf("  reading and levels        %7.3f s   (%.2f x the copy; at most 2)\n", readSeconds,
                readSeconds / copySeconds);
    return 0;
}
