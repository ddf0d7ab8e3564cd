// Holes filled by GDAL's interpolation from their edges, over the caller's
// samples in place.
#include <gdal.h>
#include <gdal_alg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_file.h"
#include "platform/translation.h"

namespace platform {

namespace {

struct Freed {
    void operator()(void* memory) const { std::free(memory); }
};

// The farthest a hole lies from a valid sample, in whole pixels of the
// chessboard distance: two passes, the second from the far corner.
std::int64_t FarthestFromEdge(const std::uint8_t* holes, int width, int height,
                              std::vector<std::int32_t>& distance) {
    const std::int32_t far = width + height;
    const auto at = [&](int x, int y) -> std::int32_t& {
        return distance[static_cast<std::size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::int32_t d = holes[static_cast<std::size_t>(y) * width + x] != 0 ? far : 0;
            if (d != 0 && x > 0) d = std::min(d, at(x - 1, y) + 1);
            if (d != 0 && y > 0) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx >= 0 && x + dx < width) d = std::min(d, at(x + dx, y - 1) + 1);
                }
            }
            at(x, y) = d;
        }
    }
    std::int32_t farthest = 0;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            std::int32_t d = at(x, y);
            if (d != 0 && x + 1 < width) d = std::min(d, at(x + 1, y) + 1);
            if (d != 0 && y + 1 < height) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx >= 0 && x + dx < width) d = std::min(d, at(x + dx, y + 1) + 1);
                }
            }
            at(x, y) = d;
            farthest = std::max(farthest, d);
        }
    }
    return farthest;
}

std::string PointerOption(const void* memory) {
    char text[64];
    std::snprintf(text, sizeof text, "DATAPOINTER=%p", memory);
    return text;
}

}  // namespace

bool FillHoles(double* samples, const std::uint8_t* holes, int width, int height,
               std::string& error, const StopCheck& stop) {
    StartGdal();
    error.clear();
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (std::none_of(holes, holes + count, [](std::uint8_t hole) { return hole == 0; })) {
        return true;
    }
    std::vector<std::int32_t> distance;
    // GDAL writes back whole rows in single precision: the valid samples are
    // given back as they were.
    std::vector<double> kept;
    std::unique_ptr<std::uint8_t, Freed> valid(static_cast<std::uint8_t*>(std::malloc(count)));
    try {
        distance.resize(count);
        kept.assign(samples, samples + count);
    } catch (const std::bad_alloc&) {
        valid.reset();
    }
    if (!valid) {
        error = _("mémoire insuffisante");
        return false;
    }
    // A bound on the straight distance GDAL searches for an edge, every hole's
    // edge within it.
    const double reach = std::ceil(FarthestFromEdge(holes, width, height, distance) * M_SQRT2) + 2;
    distance = {};
    for (std::size_t i = 0; i < count; ++i)
        valid.get()[i] = holes[i] != 0 ? 0 : 1;

    const CollectedRead read;
    GDALDatasetH memory =
        GDALCreate(GDALGetDriverByName("MEM"), "", width, height, 0, GDT_Float64, nullptr);
    bool filled = false;
    if (memory != nullptr) {
        const std::string values = PointerOption(samples);
        const std::string mask = PointerOption(valid.get());
        const char* valuesOptions[] = {values.c_str(), nullptr};
        const char* maskOptions[] = {mask.c_str(), nullptr};
        const char* fillOptions[] = {"TEMP_FILE_DRIVER=MEM", nullptr};
        filled = GDALAddBand(memory, GDT_Float64, const_cast<char**>(valuesOptions)) == CE_None &&
                 GDALAddBand(memory, GDT_Byte, const_cast<char**>(maskOptions)) == CE_None &&
                 GDALFillNodata(GDALGetRasterBand(memory, 1), GDALGetRasterBand(memory, 2), reach,
                                0, 0, const_cast<char**>(fillOptions), StopProgress,
                                const_cast<StopCheck*>(&stop)) == CE_None;
        // The samples are the caller's: written back before they are let go.
        if (filled) GDALFlushCache(memory);
        GDALClose(memory);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (holes[i] == 0) samples[i] = kept[i];
    }
    error = read.Failures();
    if (!filled && error.empty()) error = _("le remplissage des trous a échoué");
    return filled && error.empty();
}

}  // namespace platform
