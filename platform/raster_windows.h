// The first band of a raster read a window at a time, so that a raster
// larger than memory is held only a few windows at once. Backend: GDAL
// (platform_gdal).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/raster_file.h"

namespace platform {

// Told each chunk of samples as it is read: the chunk's window of the raster
// and its width x height samples, rows from the top, valid only during the
// call. Called from several threads at once. Returns false to stop.
using ChunkVisit = std::function<bool(const RasterWindow& chunk, const double* samples)>;

// Reads window of file's first band once, in chunks of whole blocks of a few
// megabytes each, on every core the process may use, and tells each to
// visit in no set order. Holds one chunk and one reader per thread. Returns
// true once every chunk was told; false when visit asked to stop (error
// then empty) or a read failed (error then holds the backend's reason).
bool VisitRasterChunks(RasterFile& file, const RasterWindow& window, const ChunkVisit& visit,
                       std::string& error);

// The number of chunks VisitRasterChunks tells for window of file.
std::int64_t RasterChunkCount(RasterFile& file, const RasterWindow& window);

struct WindowReaders;  // readers of one raster; defined by the backend

// Readers of file for reads from any thread: at most most of them at once
// (at least 1; 1 makes the reads take turns), opened as threads ask for
// them. file must outlive them and may not be read otherwise meanwhile.
WindowReaders* OpenWindowReaders(RasterFile& file, int most);

// The first band's samples of window, width x height doubles, rows from the
// top, into samples, as ReadElevationSamples reads them. From any thread.
// Returns true, or false with the backend's reason in error.
bool ReadWindowSamples(WindowReaders& readers, const RasterWindow& window, double* samples,
                       std::string& error);

// window's first band reduced to width x height doubles (at most the
// window's own size), rows from the top, into samples: each the nearest
// sample, so that a hole is never mixed into a height, taken from the
// file's overviews when it has one fine enough. From any thread. Returns
// true, or false with the backend's reason in error.
bool ReadReducedSamples(WindowReaders& readers, const RasterWindow& window, int width, int height,
                        double* samples, std::string& error);

void CloseWindowReaders(WindowReaders* readers);

}  // namespace platform
