// The GDAL backend's open raster and what its files share. Inside the GDAL
// backend only.
#pragma once

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <string>

#include "platform/raster_file.h"

#include "platform/gdal/gdal_messages.h"

namespace platform {

struct RasterFile {
    GDALDatasetH dataset;
    int descriptor;              // the file GDAL reads, held while it reads it; -1 in memory
    std::string name;            // what GDAL opened, to open it again
    std::string path;            // what the caller named
    const char* const* drivers;  // and with which drivers
};

// Sets GDAL up once for the process: its drivers, its messages, its cache.
void StartGdal();

// The raster's reference system: its own, or an ESRI grid's from the .prj
// beside it; null when it has none. The caller destroys it with
// OSRDestroySpatialReference.
OGRSpatialReferenceH ReferenceOf(const RasterFile& file);

// GDAL's progress callback over a StopCheck (its argument): FALSE stops.
int CPL_STDCALL StopProgress(double done, const char* message, void* stop);

// A read succeeds when GDAL says so and reported no failure on the way,
// whatever it returned; error holds GDAL's reason otherwise.
bool Succeeded(CPLErr result, const CollectedRead& read, const RasterFile& file,
               std::string& error);

}  // namespace platform
