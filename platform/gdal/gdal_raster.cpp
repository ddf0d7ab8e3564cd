// Rasters through GDAL, read by path. Only the drivers of the formats the
// program documents are registered, none of which reads an XML description,
// another file or the network; no side file is looked for. GDAL's own
// messages, from any thread, are collected for the read at work and handed
// back as the reason, never printed.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <fcntl.h>
#include <gdal.h>
#include <gdal_frmts.h>
#include <ogr_srs_api.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/gdal/gdal_messages.h"
#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_file.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"

namespace platform {

namespace {

constexpr double kMetresPerDegree = 111320.0;

// GeoTIFF and 16-bit TIFF, 16-bit PNG and PGM/PPM, SRTM .hgt, ESRI ASCII
// grids. Given to every open too, as other code of the process (a test's
// fixtures) may register more.
const char* const kAllowedDrivers[] = {"GTiff", "PNG", "PNM", "SRTMHGT", "AAIGrid", nullptr};

// The drivers among them that know a file by its name.
const char* const kNamedDrivers[] = {"SRTMHGT", nullptr};

// An empty list of the files beside the raster: no driver looks for one.
const char* const kNoSiblings[] = {nullptr};

// The names GDAL may be given for the regular file open on descriptor, as
// read from path: its own, "./" in front when relative, so that no driver
// takes it for a connection string ("GTIFF_DIR:1:other.tif"), for the one
// reader that needs it (an SRTM file is known by its name); else the
// descriptor's, beside which no side file can lie (the ESRI grid reader
// looks for one whatever it is told) and which is the very file checked.
std::string OwnName(const char* path) {
    return path[0] == '/' ? std::string(path) : "./" + std::string(path);
}

bool HasSrtmName(const char* path) {
    const std::size_t length = std::strlen(path);
    const auto endsWith = [&](const char* end) {
        const std::size_t n = std::strlen(end);
        return length >= n && strcasecmp(path + length - n, end) == 0;
    };
    return endsWith(".hgt") || endsWith(".hgt.zip");
}

std::string DescriptorName(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// A descriptor open for reading on path when it is a regular file, else -1.
int OpenRegularFile(const char* path) {
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        return descriptor;
    }
    if (descriptor >= 0) close(descriptor);
    return -1;
}

bool IsDefaultGeoTransform(const double* t) {
    return t[0] == 0.0 && t[1] == 1.0 && t[2] == 0.0 && t[3] == 0.0 && t[4] == 0.0 && t[5] == 1.0;
}

// The largest .prj read: a reference system in words takes a few kilobytes.
constexpr std::size_t kMaxPrjBytes = 64 * 1024;

// An ESRI grid's reference system from the .prj beside it, which GDAL is not
// let near (it would wait on a pipe there): read here only when it is a
// small regular file, and taken only as ESRI words or WKT. Null when there is
// none to take; the caller destroys it.
OGRSpatialReferenceH ReadEsriPrj(const std::string& path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return nullptr;
    for (const char* extension : {".prj", ".PRJ"}) {
        const int descriptor = OpenRegularFile((path.substr(0, dot) + extension).c_str());
        if (descriptor < 0) continue;
        std::string text(kMaxPrjBytes + 1, '\0');
        const ssize_t got = read(descriptor, text.data(), text.size());
        close(descriptor);
        if (got <= 0 || static_cast<std::size_t>(got) > kMaxPrjBytes) return nullptr;
        text.resize(static_cast<std::size_t>(got));
        char** lines = CSLTokenizeStringComplex(text.c_str(), "\r\n", FALSE, FALSE);
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        const bool read = lines != nullptr && OSRImportFromESRI(srs, lines) == OGRERR_NONE;
        CSLDestroy(lines);
        if (read) return srs;
        OSRDestroySpatialReference(srs);
        return nullptr;
    }
    return nullptr;
}

// The ground width x height pixels of transform t cover in metres, by the
// reference system srs (none: taken as metres).
void DescribeGround(OGRSpatialReferenceH srs, const double* t, int width, int height,
                    RasterDescription& d) {
    double across = width * std::hypot(t[1], t[4]);
    double down = height * std::hypot(t[2], t[5]);
    if (srs != nullptr && OSRIsGeographic(srs)) {
        const double centreLatitude = t[3] + t[4] * width / 2.0 + t[5] * height / 2.0;
        across *= kMetresPerDegree * std::cos(centreLatitude * M_PI / 180.0);
        down *= kMetresPerDegree;
    } else if (srs != nullptr && OSRIsProjected(srs)) {
        const double metres = OSRGetLinearUnits(srs, nullptr);
        across *= metres;
        down *= metres;
    }
    d.geographic = srs != nullptr && OSRIsGeographic(srs);
    d.groundWidth = std::fabs(across);
    d.groundHeight = std::fabs(down);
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

// Rows of heights read at a time by one thread, about.
constexpr int kReadRows = 256;

// Another dataset over the file, for another thread; null when GDAL says no.
GDALDatasetH OpenAgain(const RasterFile& file) {
    return GDALOpenEx(file.name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                      file.drivers, nullptr, kNoSiblings);
}

// GDAL's reasons, naming the file as the caller did rather than by its
// descriptor.
std::string Reasons(const CollectedRead& read, const std::string& name, const std::string& path) {
    std::string reasons = read.Failures();
    // A raster in memory has no name of its own to replace.
    if (name.empty()) return reasons;
    for (std::size_t at = 0; (at = reasons.find(name, at)) != std::string::npos;
         at += path.size()) {
        reasons.replace(at, name.size(), path);
    }
    return reasons;
}

}  // namespace

void StartGdal() {
    static const bool started = [] {
        // Nothing written beside the user's files and nothing read beside
        // them: the georeferencing is the file's own.
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
        CPLSetConfigOption("GDAL_GEOREF_SOURCES", "INTERNAL");
        // No thread pool of GDAL's own, whatever the environment says: the
        // program shares out its work itself, and a pool that cannot start
        // all its threads (under a memory limit) waits for ever.
        CPLSetConfigOption("GDAL_NUM_THREADS", "1");
        // A block that cannot be decoded fails the read.
        CPLSetConfigOption("GTIFF_IGNORE_READ_ERRORS", "NO");
        CPLSetErrorHandler(CollectGdalMessage);
        // A reference system is only looked up, never fetched.
        OSRSetPROJEnableNetwork(FALSE);
        GDALRegister_GTiff();
        GDALRegister_PNG();
        GDALRegister_PNM();
        GDALRegister_SRTMHGT();
        GDALRegister_AAIGrid();
        // Made only by the program, for the rasters it warps and fills in
        // memory; never given a file to open.
        GDALRegister_MEM();
        // A block cache small beside the levels it fills.
        GDALSetCacheMax64(std::int64_t{64} << 20);
        return true;
    }();
    (void)started;
}

bool Succeeded(CPLErr result, const CollectedRead& read, const RasterFile& file,
               std::string& error) {
    error = Reasons(read, file.name, file.path);
    if (result != CE_None && error.empty()) error = _("lecture interrompue");
    return error.empty();
}

int CPL_STDCALL StopProgress(double, const char*, void* stop) {
    const auto& asked = *static_cast<const StopCheck*>(stop);
    return asked && asked() ? FALSE : TRUE;
}

OGRSpatialReferenceH ReferenceOf(const RasterFile& file) {
    OGRSpatialReferenceH own = GDALGetSpatialRef(file.dataset);
    if (own != nullptr) return OSRClone(own);
    GDALDriverH driver = GDALGetDatasetDriver(file.dataset);
    if (driver != nullptr && std::strcmp(GDALGetDescription(driver), "AAIGrid") == 0) {
        return ReadEsriPrj(file.path);
    }
    return nullptr;
}

RasterFile* OpenRaster(const char* path, RasterDescription& d, std::string& error) {
    StartGdal();
    error.clear();
    if (std::strncmp(path, "/vsi", 4) == 0) {
        error = _("les chemins des systèmes de fichiers virtuels de GDAL ne sont pas lus");
        return nullptr;
    }
    const int descriptor = OpenRegularFile(path);
    if (descriptor < 0) return nullptr;
    const CollectedRead read;
    // Only the SRTM reader, which looks for no side file, is given the
    // file's own name.
    const std::string own = OwnName(path);
    const bool byName =
        HasSrtmName(path) &&
        GDALIdentifyDriverEx(own.c_str(), GDAL_OF_RASTER, kNamedDrivers, kNoSiblings) != nullptr;
    const std::string name = byName ? own : DescriptorName(descriptor);
    const char* const* drivers = byName ? kNamedDrivers : kAllowedDrivers;
    GDALDatasetH dataset =
        GDALOpenEx(name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, drivers,
                   nullptr, kNoSiblings);
    if (dataset == nullptr) {
        // A file no driver claims is simply not a raster: no reason to give.
        GDALDriverH driver =
            GDALIdentifyDriverEx(name.c_str(), GDAL_OF_RASTER, drivers, kNoSiblings);
        if (driver != nullptr) {
            error = Reasons(read, name, path);
            if (error.empty()) {
                // TRANSLATORS: {} is the name of GDAL's reader (GTiff, AAIGrid…).
                error = Filled(_("illisible comme {}"), {GDALGetDescription(driver)});
            }
        }
        close(descriptor);
        return nullptr;
    }
    if (GDALGetRasterCount(dataset) < 1) {
        GDALClose(dataset);
        close(descriptor);
        error = _("aucune bande de valeurs");
        return nullptr;
    }
    d = RasterDescription{};
    d.width = GDALGetRasterXSize(dataset);
    d.height = GDALGetRasterYSize(dataset);
    d.rawBlocks =
        std::strcmp(GDALGetDriverShortName(GDALGetDatasetDriver(dataset)), "GTiff") == 0 &&
        GDALGetMetadataItem(dataset, "COMPRESSION", "IMAGE_STRUCTURE") == nullptr;
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    int hasNodata = 0;
    const double nodata = GDALGetRasterNoDataValue(first, &hasNodata);
    double transform[6];
    d.georeferenced =
        GDALGetGeoTransform(dataset, transform) == CE_None && !IsDefaultGeoTransform(transform);
    auto* file = new RasterFile{dataset, descriptor, name, path, drivers};
    if (d.georeferenced) {
        OGRSpatialReferenceH srs = ReferenceOf(*file);
        DescribeGround(srs, transform, d.width, d.height, d);
        if (srs != nullptr) OSRDestroySpatialReference(srs);
    }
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
    // A driver that opened the file while reporting a failure read it wrong.
    if (error = Reasons(read, name, path); !error.empty()) {
        CloseRaster(file);
        return nullptr;
    }
    return file;
}

void DescribeWindow(RasterFile& file, const RasterWindow& window, RasterDescription& d) {
    d.width = window.width;
    d.height = window.height;
    double t[6];
    if (!d.georeferenced || GDALGetGeoTransform(file.dataset, t) != CE_None) return;
    // The window's own origin, as gdal_translate -srcwin writes it.
    t[0] = t[0] + window.x * t[1] + window.y * t[2];
    t[3] = t[3] + window.x * t[4] + window.y * t[5];
    OGRSpatialReferenceH srs = ReferenceOf(file);
    DescribeGround(srs, t, window.width, window.height, d);
    if (srs != nullptr) OSRDestroySpatialReference(srs);
}

bool ReadElevationSamples(RasterFile& file, const RasterWindow& window, double* samples,
                          std::string& error) {
    CollectedRead read;
    const int width = window.width;
    const int height = window.height;
    GDALRasterBandH band = GDALGetRasterBand(file.dataset, 1);
    int blockWidth = 0;
    int blockHeight = 0;
    GDALGetBlockSize(band, &blockWidth, &blockHeight);
    // Decoded and converted on every core the program may use, by whole
    // rows of blocks, a few hundred rows at least, each thread through a
    // dataset of its own (a dataset is for one thread at a time).
    const int rows = std::max(1, blockHeight) * std::max(1, kReadRows / std::max(1, blockHeight));
    const auto readRows = [&](GDALDatasetH dataset, int first, int count) {
        return dataset != nullptr &&
               GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, window.x, window.y + first,
                            width, count, samples + static_cast<std::size_t>(width) * first, width,
                            count, GDT_Float64, 0, 0) == CE_None;
    };
    // A raster in memory has nothing to decode, and no name to open again.
    if (file.descriptor < 0) {
        return Succeeded(readRows(file.dataset, 0, height) ? CE_None : CE_Failure, read, file,
                         error);
    }
    tbb::enumerable_thread_specific<GDALDatasetH> datasets([&file] { return OpenAgain(file); });
    std::atomic<bool> failed{false};
    try {
        tbb::parallel_for(0, (height + rows - 1) / rows, [&](int strip) {
            const CollectedRead::Helper helper(read);
            const int first = strip * rows;
            if (!readRows(datasets.local(), first, std::min(rows, height - first))) failed = true;
        });
    } catch (const std::exception&) {
        // No thread or memory to share the work: all of it on this one.
        failed = !readRows(file.dataset, 0, height);
    }
    for (GDALDatasetH dataset : datasets) {
        if (dataset != nullptr) GDALClose(dataset);
    }
    return Succeeded(failed ? CE_Failure : CE_None, read, file, error);
}

bool ReadPictureRows16(RasterFile& file, const RasterWindow& window, int first, int count,
                       std::uint16_t* samples, std::string& error) {
    const CollectedRead read;
    const int width = window.width;
    const int bands = GDALGetRasterCount(file.dataset);
    const auto pixelSpacing = static_cast<GSpacing>(sizeof(std::uint16_t)) * bands;
    const CPLErr result =
        GDALDatasetRasterIOEx(file.dataset, GF_Read, window.x, window.y + first, width, count,
                              samples, width, count, GDT_UInt16, bands, nullptr, pixelSpacing,
                              pixelSpacing * width, sizeof(std::uint16_t), nullptr);
    return Succeeded(result, read, file, error);
}

void CloseRaster(RasterFile* file) {
    if (file == nullptr) return;
    GDALClose(file->dataset);
    if (file->descriptor >= 0) close(file->descriptor);
    delete file;
}

}  // namespace platform
