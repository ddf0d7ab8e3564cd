// An elevation model read a window at a time, on a Float32 GeoTIFF made here
// if missing (16384 x 16384, 1 GiB, in the temporary folder): the first pass
// that finds its range, and 512 x 512 windows read on every core through a
// dataset per thread and through one taking turns, in bytes of samples a
// second, with the peak resident memory beside what the whole map would
// take. One run: the ratios are within it.
//
//   height_source_bench [MODEL.tif]              times the reads
//   height_source_bench --make MODEL.tif W H [tiled]  only makes a model
//   height_source_bench --pass MODEL.tif         only the first pass, once
//   height_source_bench --pass MODEL.tif         only the first pass, once
#include <gdal.h>
#include <sys/resource.h>

#include <tbb/parallel_for.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "picture/model_heights.h"

namespace {

constexpr int kWindow = 512;

// A relief of hills and valleys, in metres, with a band of nodata.
bool MakeModel(const std::string& path, int width, int height, bool tiled) {
    GDALAllRegister();
    const char* tiles[] = {"TILED=YES", "BIGTIFF=YES", nullptr};
    const char* strips[] = {"BIGTIFF=YES", nullptr};
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1,
                                      GDT_Float32, const_cast<char**>(tiled ? tiles : strips));
    if (dataset == nullptr) return false;
    double transform[6] = {600000.0, 30.0, 0.0, 5200000.0, 0.0, -30.0};
    GDALSetGeoTransform(dataset, transform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALSetRasterNoDataValue(band, -9999.0);
    const int rows = 256;
    std::atomic<bool> failed{false};
    std::vector<float> block(static_cast<std::size_t>(width) * rows);
    for (int first = 0; first < height && !failed; first += rows) {
        const int count = std::min(rows, height - first);
        tbb::parallel_for(0, count, [&](int r) {
            const int y = first + r;
            for (int x = 0; x < width; ++x) {
                block[static_cast<std::size_t>(r) * width + x] =
                    y % 5000 < 3 ? -9999.0f
                                 : static_cast<float>(
                                       800.0 + 300.0 * std::sin(x / 400.0) * std::cos(y / 300.0) +
                                       40.0 * std::sin((x + 2 * y) / 37.0));
            }
        });
        if (GDALRasterIO(band, GF_Write, 0, first, width, count, block.data(), width, count,
                         GDT_Float32, 0, 0) != CE_None)
            failed = true;
    }
    GDALClose(dataset);
    return !failed;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Reads every window of the model once, on every core; seconds.
double ReadAllWindows(const ModelHeights& heights) {
    const std::int64_t across = (heights.Width() + kWindow - 1) / kWindow;
    const std::int64_t down = (heights.Height() + kWindow - 1) / kWindow;
    std::atomic<bool> failed{false};
    const auto start = std::chrono::steady_clock::now();
    tbb::parallel_for(std::int64_t{0}, across * down, [&](std::int64_t index) {
        thread_local std::vector<double> levels(kWindow * kWindow);
        thread_local std::vector<std::uint8_t> holes(kWindow * kWindow);
        HeightWindow window;
        window.x = static_cast<std::int32_t>(index % across * kWindow);
        window.y = static_cast<std::int32_t>(index / across * kWindow);
        window.width =
            static_cast<std::int32_t>(std::min<std::int64_t>(kWindow, heights.Width() - window.x));
        window.height =
            static_cast<std::int32_t>(std::min<std::int64_t>(kWindow, heights.Height() - window.y));
        if (heights.ReadWindow(window, levels.data(), holes.data()) != WorkResult::Done)
            failed = true;
    });
    const double seconds = Seconds(start);
    if (failed) {
        std::fprintf(stderr, "a window could not be read: %s\n", heights.LastFailure().c_str());
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--make") {
        const bool tiled = argc > 5 && std::string(argv[5]) == "tiled";
        return MakeModel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), tiled) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--pass") {
        std::unique_ptr<ModelHeights> heights;
        std::string message;
        const auto start = std::chrono::steady_clock::now();
        if (OpenModelHeights(argv[2], {}, 1, heights, message) != WorkResult::Done) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
        const double seconds = Seconds(start);
        const double bytes = 4.0 * heights->Width() * heights->Height();
        std::printf(
            "%lld x %lld: range pass %.3f s, %.0f MB/s, heights %.2f to %.2f, peak RSS %.1f MiB\n",
            static_cast<long long>(heights->Width()), static_cast<long long>(heights->Height()),
            seconds, bytes / seconds / 1e6, heights->Summary().range.lowest,
            heights->Summary().range.highest, PeakMiB());
        return 0;
    }
    const std::string model =
        argc > 1
            ? argv[1]
            : (std::filesystem::temp_directory_path() / "height-source-bench-16384.tif").string();
    if (!std::filesystem::exists(model) && !MakeModel(model, 16384, 16384, false)) {
        std::fprintf(stderr, "cannot make %s\n", model.c_str());
        return 1;
    }
    const double before = PeakMiB();
    std::unique_ptr<ModelHeights> heights;
    std::string message;
    // Twice: the first brings the file into the page cache, as a reading
    // just after the model was made finds it.
    for (int pass = 0; pass < 2; ++pass) {
        if (OpenModelHeights(model.c_str(), {}, 1, heights, message) != WorkResult::Done) {
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    if (OpenModelHeights(model.c_str(), {}, 1, heights, message) != WorkResult::Done) return 1;
    const double passSeconds = Seconds(start);
    const double passPeak = PeakMiB();
    const double samples = static_cast<double>(heights->Width()) * heights->Height();
    const double bytes = samples * 4;  // Float32
    const double lockSeconds = ReadAllWindows(*heights);
    if (OpenModelHeights(model.c_str(), {}, static_cast<int>(std::thread::hardware_concurrency()),
                         heights, message) != WorkResult::Done)
        return 1;
    const double poolSeconds = ReadAllWindows(*heights);
    const double wholeMiB = samples * 12 / 1048576.0;  // levels and preview

    const ModelSummary& summary = heights->Summary();
    std::printf(
        "%lld x %lld Float32 model, %.0f MiB of samples, heights %.2f to %.2f, %lld holes\n",
        static_cast<long long>(heights->Width()), static_cast<long long>(heights->Height()),
        bytes / 1048576.0, summary.range.lowest, summary.range.highest,
        static_cast<long long>(summary.holes));
    std::printf("  range pass                 %7.3f s  %7.0f MB/s\n", passSeconds,
                bytes / passSeconds / 1e6);
    std::printf("  windows, one dataset       %7.3f s  %7.0f MB/s\n", lockSeconds,
                bytes / lockSeconds / 1e6);
    std::printf("  windows, one per thread    %7.3f s  %7.0f MB/s  (%.2f x one dataset's time)\n",
                poolSeconds, bytes / poolSeconds / 1e6, poolSeconds / lockSeconds);
    std::printf("  peak RSS after the pass    %7.1f MiB (%.1f MiB before; whole map: %.0f MiB)\n",
                passPeak, before, wholeMiB);
    std::printf("  peak RSS after the windows %7.1f MiB\n", PeakMiB());
    return 0;
}
