// A raster's first band read by windows: chunks of whole blocks for a pass
// over all of it, and windows from any thread through a pool of datasets (a
// GDAL dataset is for one thread at a time).
#include <gdal.h>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/gdal/gdal_raster_file.h"
#include "platform/raster_windows.h"
#include "terrain/heap_array.h"

namespace platform {

namespace {

// Samples a chunk holds, about: 8 MiB of doubles a thread.
constexpr std::int64_t kChunkSamples = std::int64_t{1} << 20;
// No driver looks for a file beside the raster.
const char* const kNoSiblings[] = {nullptr};

// The narrowest chunk of a tiled raster, in samples.
constexpr int kChunkWidth = 1024;

GDALDatasetH OpenAgain(const RasterFile& file) {
    return GDALOpenEx(file.name.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                      file.drivers, nullptr, kNoSiblings);
}

bool ReadInto(GDALDatasetH dataset, const RasterWindow& window, double* samples) {
    return dataset != nullptr &&
           GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, window.x, window.y, window.width,
                        window.height, samples, window.width, window.height, GDT_Float64, 0,
                        0) == CE_None;
}

// A buffer smaller than the window lets GDAL take an overview.
bool ReadReducedInto(GDALDatasetH dataset, const RasterWindow& window, int width, int height,
                     double* samples) {
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_NearestNeighbour;
    return dataset != nullptr &&
           GDALRasterIOEx(GDALGetRasterBand(dataset, 1), GF_Read, window.x, window.y, window.width,
                          window.height, samples, width, height, GDT_Float64, 0, 0,
                          &extra) == CE_None;
}

// The chunks' size: whole blocks across and down, as many as make about
// kChunkSamples, so that no block is decoded twice.
RasterWindow ChunkSize(RasterFile& file, const RasterWindow& window) {
    int blockWidth = 0;
    int blockHeight = 0;
    GDALGetBlockSize(GDALGetRasterBand(file.dataset, 1), &blockWidth, &blockHeight);
    blockWidth = std::max(1, blockWidth);
    blockHeight = std::max(1, blockHeight);
    const int across = std::max(1, kChunkWidth / blockWidth) * blockWidth;
    const int width = std::clamp(across, 1, std::max(1, window.width));
    const std::int64_t down = std::max<std::int64_t>(1, kChunkSamples / width / blockHeight);
    const auto height = static_cast<int>(
        std::clamp<std::int64_t>(down * blockHeight, 1, std::max(1, window.height)));
    return RasterWindow{0, 0, width, height};
}

}  // namespace

std::int64_t RasterChunkCount(RasterFile& file, const RasterWindow& window) {
    const RasterWindow size = ChunkSize(file, window);
    const std::int64_t across = (window.width + size.width - 1) / size.width;
    const std::int64_t down = (window.height + size.height - 1) / size.height;
    return across * down;
}

bool VisitRasterChunks(RasterFile& file, const RasterWindow& window, const ChunkVisit& visit,
                       std::string& error) {
    CollectedRead read;
    error.clear();
    const RasterWindow size = ChunkSize(file, window);
    const std::int64_t across = (window.width + size.width - 1) / size.width;
    const std::int64_t count = RasterChunkCount(file, window);
    const auto chunkOf = [&](std::int64_t index) {
        RasterWindow chunk;
        chunk.x = window.x + static_cast<int>(index % across) * size.width;
        chunk.y = window.y + static_cast<int>(index / across) * size.height;
        chunk.width = std::min(size.width, window.x + window.width - chunk.x);
        chunk.height = std::min(size.height, window.y + window.height - chunk.y);
        return chunk;
    };
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};
    // Each chunk is told once, even when the work falls back to one thread
    // part of the way through.
    std::vector<std::uint8_t> told(static_cast<std::size_t>(count), 0);
    const auto one = [&](GDALDatasetH dataset, HeapArray<double>& samples, std::int64_t index) {
        if (failed || stopped || told[index] != 0) return;
        const RasterWindow chunk = chunkOf(index);
        if (samples.empty() &&
            !samples.Allocate(static_cast<std::size_t>(size.width) * size.height)) {
            failed = true;
        } else if (!ReadInto(dataset, chunk, samples.data())) {
            failed = true;
        } else {
            told[index] = 1;
            if (!visit(chunk, samples.data())) stopped = true;
        }
    };
    struct Reader {
        GDALDatasetH dataset = nullptr;
        HeapArray<double> samples;
    };
    // A raster in memory has no name to open again.
    const bool own = file.descriptor < 0;
    tbb::enumerable_thread_specific<Reader> readers([&file, own] {
        Reader reader;
        reader.dataset = own ? nullptr : OpenAgain(file);
        return reader;
    });
    try {
        if (own) throw std::exception();
        tbb::parallel_for(std::int64_t{0}, count, [&](std::int64_t index) {
            const CollectedRead::Helper helper(read);
            Reader& reader = readers.local();
            one(reader.dataset, reader.samples, index);
        });
    } catch (const std::exception&) {
        // No thread or memory to share the work: the rest on this one.
        HeapArray<double> samples;
        failed = false;
        for (std::int64_t index = 0; index < count && !failed && !stopped; ++index)
            one(file.dataset, samples, index);
    }
    for (Reader& reader : readers) {
        if (reader.dataset != nullptr) GDALClose(reader.dataset);
    }
    if (stopped && !failed) return false;
    return Succeeded(failed ? CE_Failure : CE_None, read, file, error);
}

struct WindowReaders {
    RasterFile* file = nullptr;
    int most = 1;
    std::mutex lock;
    std::condition_variable freed;
    std::vector<GDALDatasetH> idle;  // under lock
    int open = 0;                    // under lock
};

WindowReaders* OpenWindowReaders(RasterFile& file, int most) {
    auto* readers = new WindowReaders;
    readers->file = &file;
    // A raster in memory has but its own dataset.
    readers->most = file.descriptor < 0 ? 1 : std::max(1, most);
    return readers;
}

namespace {

// Reads with an idle reader of readers, or a new one while fewer than the
// most are open.
template <typename Read>
bool WithReader(WindowReaders& readers, std::string& error, const Read& readInto) {
    CollectedRead read;
    GDALDatasetH dataset = nullptr;
    bool opened = false;
    {
        std::unique_lock<std::mutex> held(readers.lock);
        readers.freed.wait(held,
                           [&] { return !readers.idle.empty() || readers.open < readers.most; });
        if (!readers.idle.empty()) {
            dataset = readers.idle.back();
            readers.idle.pop_back();
        } else {
            ++readers.open;
            opened = true;
        }
    }
    if (opened) {
        dataset = readers.file->descriptor < 0 ? readers.file->dataset : OpenAgain(*readers.file);
    }
    const bool done = readInto(dataset);
    {
        const std::lock_guard<std::mutex> held(readers.lock);
        if (dataset != nullptr) {
            readers.idle.push_back(dataset);
        } else {
            --readers.open;
        }
    }
    readers.freed.notify_one();
    return Succeeded(done ? CE_None : CE_Failure, read, *readers.file, error);
}

}  // namespace

bool ReadWindowSamples(WindowReaders& readers, const RasterWindow& window, double* samples,
                       std::string& error) {
    return WithReader(readers, error,
                      [&](GDALDatasetH dataset) { return ReadInto(dataset, window, samples); });
}

bool ReadReducedSamples(WindowReaders& readers, const RasterWindow& window, int width, int height,
                        double* samples, std::string& error) {
    return WithReader(readers, error, [&](GDALDatasetH dataset) {
        return ReadReducedInto(dataset, window, width, height, samples);
    });
}

void CloseWindowReaders(WindowReaders* readers) {
    if (readers == nullptr) return;
    for (GDALDatasetH dataset : readers->idle) {
        if (dataset != readers->file->dataset) GDALClose(dataset);
    }
    delete readers;
}

}  // namespace platform
