// Pictures of 8-bit bands through GDAL: read whole, or warped by GDAL's
// warper onto a model's ground, into a raster in memory.
#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdalwarper.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_drape.h"
#include "platform/translation.h"

namespace platform {

namespace {

// The bands of a picture: how many hold colour, and the 1-based band of
// opacity, or 0.
struct PictureBands {
    int colour = 0;
    int alpha = 0;
};

PictureBands BandsOf(GDALDatasetH dataset) {
    const int bands = GDALGetRasterCount(dataset);
    const bool lastIsAlpha = bands > 0 && GDALGetRasterColorInterpretation(
                                              GDALGetRasterBand(dataset, bands)) == GCI_AlphaBand;
    // Two bands are grey and opacity whatever they say, as four are colour and opacity.
    const bool alpha = lastIsAlpha || bands == 2 || bands == 4;
    return {alpha ? bands - 1 : bands, alpha ? bands : 0};
}

// Lays pixels of 4 bytes over black by their opacity, which becomes full.
void LayOverBlack(std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgba + 4 * i;
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>((p[k] * p[3] + 127) / 255);
        p[3] = 255;
    }
}

// Reads width x height pixels of dataset's bands into rgba, grey spread,
// laid over black: bands 1 to 3 for colour, alpha (0: none) for opacity.
CPLErr ReadRgba(GDALDatasetH dataset, int width, int height, const PictureBands& bands,
                std::uint8_t* rgba) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    // Full opacity where the picture has none of its own.
    if (bands.alpha == 0) std::memset(rgba, 255, 4 * pixels);
    int map[4] = {1, bands.colour == 3 ? 2 : 1, bands.colour == 3 ? 3 : 1, bands.alpha};
    const CPLErr result = GDALDatasetRasterIOEx(dataset, GF_Read, 0, 0, width, height, rgba, width,
                                                height, GDT_Byte, bands.alpha > 0 ? 4 : 3, map, 4,
                                                4 * static_cast<GSpacing>(width), 1, nullptr);
    LayOverBlack(rgba, pixels);
    return result;
}

std::string Wkt(OGRSpatialReferenceH srs) {
    char* text = nullptr;
    std::string wkt;
    if (srs != nullptr && OSRExportToWkt(srs, &text) == OGRERR_NONE && text != nullptr) wkt = text;
    CPLFree(text);
    return wkt;
}

bool IsDefaultGeoTransform(const double* t) {
    return t[0] == 0.0 && t[1] == 1.0 && t[2] == 0.0 && t[3] == 0.0 && t[4] == 0.0 && t[5] == 1.0;
}

// The size of grid's ground at about the resolution file's pixels, in the
// reference system own, have in grid's, within the bounds. False when file
// cannot be taken there.
bool PlanSize(GDALDatasetH file, const std::string& own, const GroundGrid& grid, int maxSide,
              std::int64_t maxPixels, int& width, int& height) {
    const std::string source = "SRC_SRS=" + own;
    const std::string target = "DST_SRS=" + grid.reference;
    const char* options[] = {source.c_str(), target.c_str(), nullptr};
    void* transformer =
        GDALCreateGenImgProjTransformer2(file, nullptr, const_cast<char**>(options));
    double suggested[6];
    double extent[4];
    int across = 0;
    int down = 0;
    const bool planned = transformer != nullptr &&
                         GDALSuggestedWarpOutput2(file, GDALGenImgProjTransform, transformer,
                                                  suggested, &across, &down, extent, 0) == CE_None;
    if (transformer != nullptr) GDALDestroyGenImgProjTransformer(transformer);
    if (!planned || !(suggested[1] != 0.0) || !(suggested[5] != 0.0)) return false;
    const double* t = grid.transform;
    const double wide = grid.width * std::hypot(t[1], t[4]) / std::fabs(suggested[1]);
    const double tall = grid.height * std::hypot(t[2], t[5]) / std::fabs(suggested[5]);
    if (!std::isfinite(wide) || !std::isfinite(tall)) return false;
    double shrink = std::min({1.0, maxSide / wide, maxSide / tall});
    if (wide * tall * shrink * shrink > static_cast<double>(maxPixels)) {
        shrink = std::sqrt(static_cast<double>(maxPixels) / (wide * tall));
    }
    width = std::clamp(static_cast<int>(std::floor(wide * shrink + 0.5)), 1, maxSide);
    height = std::clamp(static_cast<int>(std::floor(tall * shrink + 0.5)), 1, maxSide);
    while (static_cast<std::int64_t>(width) * height > maxPixels)
        (width > height ? width : height) -= 1;
    return true;
}

// Warps every band of source into the first ones of target, bilinear, and
// the share of each pixel it reached into target's last band. The
// picture's own opacity is warped as a band like the others, so that its
// transparent pixels still count as covered. own is source's reference
// system, which an ESRI grid's dataset does not know.
bool Warp(GDALDatasetH source, const std::string& own, GDALDatasetH target, const StopCheck& stop,
          int width, int height) {
    const int bands = GDALGetRasterCount(source);
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = source;
    options->hDstDS = target;
    options->nBandCount = bands;
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * bands));
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * bands));
    for (int b = 0; b < bands; ++b) {
        options->panSrcBands[b] = b + 1;
        options->panDstBands[b] = b + 1;
    }
    options->nDstAlphaBand = bands + 1;
    options->eResampleAlg = GRA_Bilinear;
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "0");
    const std::string known = "SRC_SRS=" + own;
    const char* transform[] = {known.c_str(), nullptr};
    options->pTransformerArg =
        GDALCreateGenImgProjTransformer2(source, target, const_cast<char**>(transform));
    options->pfnTransformer = GDALGenImgProjTransform;
    options->pfnProgress = StopProgress;
    options->pProgressArg = const_cast<StopCheck*>(&stop);
    GDALWarpOperationH operation =
        options->pTransformerArg != nullptr ? GDALCreateWarpOperation(options) : nullptr;
    const bool warped =
        operation != nullptr && GDALChunkAndWarpImage(operation, 0, 0, width, height) == CE_None;
    if (operation != nullptr) GDALDestroyWarpOperation(operation);
    if (options->pTransformerArg != nullptr) {
        GDALDestroyGenImgProjTransformer(options->pTransformerArg);
    }
    GDALDestroyWarpOptions(options);
    return warped;
}

}  // namespace

bool HasPictureBands(RasterFile& file) {
    const int bands = GDALGetRasterCount(file.dataset);
    if (bands < 1 || bands > 4) return false;
    for (int b = 1; b <= bands; ++b) {
        if (GDALGetRasterDataType(GDALGetRasterBand(file.dataset, b)) != GDT_Byte) return false;
    }
    return true;
}

std::uint8_t* ReadPictureBands(RasterFile& file, std::string& error) {
    const CollectedRead read;
    const int width = GDALGetRasterXSize(file.dataset);
    const int height = GDALGetRasterYSize(file.dataset);
    auto* rgba =
        static_cast<std::uint8_t*>(std::malloc(4 * static_cast<std::size_t>(width) * height));
    if (rgba == nullptr) {
        error.clear();
        return nullptr;
    }
    if (!Succeeded(ReadRgba(file.dataset, width, height, BandsOf(file.dataset), rgba), read, file,
                   error)) {
        std::free(rgba);
        return nullptr;
    }
    return rgba;
}

DrapeFit WarpPictureOnto(RasterFile& file, const GroundGrid& grid, int maxSide,
                         std::int64_t maxPixels, DrapedPixels& draped, std::string& error,
                         const StopCheck& stop) {
    StartGdal();
    draped = DrapedPixels{};
    error.clear();
    double own[6];
    OGRSpatialReferenceH srs = ReferenceOf(file);
    const std::string reference = Wkt(srs);
    if (srs != nullptr) OSRDestroySpatialReference(srs);
    if (reference.empty() || GDALGetGeoTransform(file.dataset, own) != CE_None ||
        IsDefaultGeoTransform(own) || grid.reference.empty()) {
        return DrapeFit::Unreferenced;
    }
    const CollectedRead read;
    const auto failed = [&](const char* otherwise) {
        error = read.Failures();
        if (error.empty() && !(stop && stop())) error = otherwise;
        return DrapeFit::Failed;
    };
    int width = 0;
    int height = 0;
    if (!PlanSize(file.dataset, reference, grid, maxSide, maxPixels, width, height)) {
        return failed(_("ses coordonnées ne se prennent pas dans celles du modèle"));
    }
    const PictureBands bands = BandsOf(file.dataset);
    const int count = GDALGetRasterCount(file.dataset);
    GDALDatasetH target =
        GDALCreate(GDALGetDriverByName("MEM"), "", width, height, count + 1, GDT_Byte, nullptr);
    if (target == nullptr) return failed("");
    const double* t = grid.transform;
    const double across = static_cast<double>(grid.width) / width;
    const double down = static_cast<double>(grid.height) / height;
    double placed[6] = {t[0], t[1] * across, t[2] * down, t[3], t[4] * across, t[5] * down};
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    auto* rgba = static_cast<std::uint8_t*>(std::malloc(4 * pixels));
    auto* coverage = static_cast<std::uint8_t*>(std::malloc(pixels));
    bool made =
        rgba != nullptr && coverage != nullptr && GDALSetGeoTransform(target, placed) == CE_None &&
        GDALSetProjection(target, grid.reference.c_str()) == CE_None &&
        Warp(file.dataset, reference, target, stop, width, height) && read.Failures().empty();
    made = made && ReadRgba(target, width, height, bands, rgba) == CE_None &&
           GDALRasterIO(GDALGetRasterBand(target, count + 1), GF_Read, 0, 0, width, height,
                        coverage, width, height, GDT_Byte, 0, 0) == CE_None;
    GDALClose(target);
    if (!made) {
        const bool memory = rgba == nullptr || coverage == nullptr;
        std::free(rgba);
        std::free(coverage);
        return failed(memory ? "" : _("la reprojection a échoué"));
    }
    draped.width = width;
    draped.height = height;
    draped.pixels = rgba;
    draped.coverage = coverage;
    return DrapeFit::Placed;
}

}  // namespace platform
