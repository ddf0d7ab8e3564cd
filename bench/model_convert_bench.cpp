// kelvarion-convert on large rough Float32 GeoTIFFs made here with GDAL, to
// a simplified STL at --divisions full, each run a child whose time and peak
// resident memory are measured, in one run:
//
//   model_convert_bench compare [SIDE]   the model read by windows beside
//                                        its whole map (KELVARION_WHOLE_MAP),
//                                        16385 x 16385 at 1 % by default
//   model_convert_bench large [W H]      40000 x 30000 at 1 % and 0.2 %, the
//                                        error checked on a million grid
//                                        points read back from the STL
//
// --converter PATH runs another binary, --finest N smooths the model below N
// samples (2 for compare, 8 for large by default), --dir DIR holds the files (the
// temporary folder by default), --keep keeps the model and the STLs,
// --triangles N makes large run --triangles N instead of the two bounds.
#include <cpl_error.h>
#include <gdal.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fractal_heights.h"

using test_support::Fractal;

namespace fs = std::filesystem;

namespace {

constexpr double kRelief = 3000.0;  // metres from the lowest to the highest sample
// Passed to the converter as --height. WorstError doesn't read it: it recovers the scale of the
// print from the STL itself.
constexpr double kPrintHeight = 20.0;

// The finest detail of the models, in samples (--finest).
std::int64_t finest = 2;

// Both writes the model and later checks the STL against it, so it must depend on nothing but x, y
// and finest, and finest must not change once the model is made. Parallel loops call it from
// several threads.
float Sample(std::int64_t x, std::int64_t y) {
    return static_cast<float>(kRelief * Fractal(x, y, finest));
}

// The rough model at path, its lowest and highest sample in path.range.
bool MakeModel(const fs::path& path, int width, int height) {
    GDALAllRegister();
    // At 40000 x 30000 the samples alone take 4.8 GB, beyond the 4 GiB that a classic TIFF can
    // address, hence BIGTIFF.
    const char* options[] = {"TILED=YES", "BIGTIFF=YES", nullptr};
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GTiff"), path.c_str(), width, height, 1,
                                      GDT_Float32, const_cast<char**>(options));
    if (dataset == nullptr) return false;
    double transform[6] = {600000.0, 30.0, 0.0, 5200000.0, 0.0, -30.0};
    GDALSetGeoTransform(dataset, transform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    // The model is made and written in strips of 256 rows, so memory holds one strip and not the
    // whole map: about 41 MB at a width of 40000. GTiff's default tiles are 256 high too, so each
    // full strip fills whole tiles.
    const int rows = 256;
    std::vector<float> block(static_cast<std::size_t>(width) * rows);
    float lowest = INFINITY, highest = -INFINITY;
    bool failed = false;
    for (int first = 0; first < height && !failed; first += rows) {
        // The last strip may be shorter: 16385 rows make 64 full strips and one of a single row.
        const int count = std::min(rows, height - first);
        // Each task fills its own row of block, so no locking is needed.
        tbb::parallel_for(0, count, [&](int r) {
            for (int x = 0; x < width; ++x)
                block[static_cast<std::size_t>(r) * width + x] = Sample(x, first + r);
        });
        // Scans just the rows of this strip, since after a short last strip block still holds rows
        // of the strip before.
        const auto [low, high] =
            std::minmax_element(block.begin(), block.begin() + std::size_t(width) * count);
        lowest = std::min(lowest, *low);
        highest = std::max(highest, *high);
        failed = GDALRasterIO(band, GF_Write, 0, first, width, count, block.data(), width, count,
                              GDT_Float32, 0, 0) != CE_None;
    }
    // Writes may sit in GDAL's block cache after GDALRasterIO has returned CE_None. Flushing first
    // brings out a late failure, which then shows in the last error type.
    GDALFlushCache(dataset);
    failed = failed || CPLGetLastErrorType() == CE_Failure;
    GDALClose(dataset);
    // Written with the stream's default six significant digits: 2987.654 is stored as 2987.65.
    std::ofstream(path.string() + ".range") << lowest << " " << highest << "\n";
    return !failed;
}

struct Run {
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

Run RunConverter(const std::string& converter, const std::vector<std::string>& arguments,
                 bool whole) {
    // argv points into the strings of all, so all must be complete before the pointers are taken
    // and must outlive the execv call. execv also needs the closing null pointer.
    std::vector<char*> argv;
    std::vector<std::string> all = {converter};
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Text still buffered at the fork would exist in both processes, and the child's freopen would
    // write it out a second time.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        // Changed in the child alone, so the next run starts from the parent's own environment.
        // The unsetenv matters as well: an inherited variable would turn the run by windows into a
        // whole-map one.
        if (whole)
            setenv("KELVARION_WHOLE_MAP", "1", 1);
        else
            unsetenv("KELVARION_WHOLE_MAP");
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        // execv returns only on failure. _exit then ends the child without running the parent's
        // exit handlers, and the status 127 leaves ok false.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of the children so far, so a small run after a big one would show the big one's
    // figure.
    wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux reports ru_maxrss in KiB.
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// std::to_string writes six decimals, so 0.002 is passed as 0.002000. The value must stay right
// after --simplify, because main overwrites the pair in place for --triangles.
std::vector<std::string> Arguments(const fs::path& model, const fs::path& stl, double error) {
    return {model.string(), stl.string(),          "--divisions", "full",
            "--simplify",   std::to_string(error), "--height",    std::to_string(kPrintHeight)};
}

bool SameFiles(const fs::path& a, const fs::path& b) {
    if (fs::file_size(a) != fs::file_size(b)) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> p(1 << 20), q(1 << 20);
    while (x && y) {
        // The last read usually comes up short and ends the loop through the stream state, so
        // gcount, not the buffer size, says how many bytes to compare.
        x.read(p.data(), p.size());
        y.read(q.data(), q.size());
        if (x.gcount() != y.gcount() || std::memcmp(p.data(), q.data(), x.gcount()) != 0)
            return false;
    }
    return true;
}

using Triangle = std::array<float, 9>;

// A binary STL is an 80-byte header, a 32-bit count and 50 bytes per triangle: a normal of 12
// bytes, three corners of 36 and 2 attribute bytes. False on a short or inconsistent file.
bool ReadStl(const fs::path& path, std::vector<Triangle>& triangles) {
    std::ifstream in(path, std::ios::binary);
    char header[80];
    std::uint32_t count = 0;
    if (!in.read(header, 80) || !in.read(reinterpret_cast<char*>(&count), 4)) return false;
    // Checked before the resize, so that a wrong count can't ask for a huge vector. Two triangles
    // make 184 bytes. The product is taken in 64 bits, as 32 would overflow above 85,899,345
    // triangles.
    if (fs::file_size(path) != 84 + 50ull * count) return false;
    triangles.resize(count);
    char record[50];
    for (Triangle& t : triangles) {
        in.read(record, 50);
        std::memcpy(t.data(), record + 12, 36);
    }
    return bool(in);
}

// The largest vertical error of the STL's top surface over samples grid
// points of the model, a fraction of the print height; negative when the
// surface could not be matched with the grid.
double WorstError(const fs::path& stl, int width, int height, double lowest, double highest,
                  std::int64_t samples) {
    // Works in four steps: keep the triangles facing up, find how the print lies on the grid and a
    // straight line from model metres to print heights, sort the triangles into buckets, then
    // interpolate the surface at random grid points and compare it with Sample.
    std::vector<Triangle> all;
    if (!ReadStl(stl, all)) return -1.0;
    std::vector<Triangle> top;
    for (const Triangle& t : all) {
        // The z part of the cross product of two edges, seen from above. Corners (0,0), (1,0),
        // (0,1) give +1 and face up; vertical walls give 0 and the base, facing down, a negative
        // value.
        const double ux = t[3] - t[0], uy = t[4] - t[1], vx = t[6] - t[0], vy = t[7] - t[1];
        if (ux * vy - uy * vx > 0.0) top.push_back(t);
    }
    all = {};
    if (top.empty()) return -1.0;
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Triangle& t : top) {
        for (int k = 0; k < 3; ++k) {
            minX = std::min(minX, t[3 * k]);
            maxX = std::max(maxX, t[3 * k]);
            minY = std::min(minY, t[3 * k + 1]);
            maxY = std::max(maxY, t[3 * k + 1]);
        }
    }
    // N samples span N - 1 steps, so these are also the last column and row.
    const int dx = width - 1, dz = height - 1;
    // The grid's column and row of a point, for each way the print may lie
    // on the grid (rows flipped or not); the one whose heights follow the
    // model's samples is the print's.
    struct Way {
        bool flipX, flipY;
    };
    const auto grid = [&](const Way& way, float x, float y, std::int64_t& column,
                          std::int64_t& row) {
        // Stretches the bounds of the top surface onto the whole grid. With x from 0 to 200 and dx
        // 16384, x = 50 gives column 4096, or 12288 when flipped. Rounding to the nearest column
        // absorbs the float error of the STL.
        double u = (x - minX) / (maxX - minX), v = (y - minY) / (maxY - minY);
        if (way.flipX) u = 1 - u;
        if (way.flipY) v = 1 - v;
        column = std::llround(u * dx);
        row = std::llround(v * dz);
    };
    Way best{};
    double bestResidual = INFINITY, slope = 0.0, offset = 0.0;
    for (const Way way : {Way{false, false}, Way{false, true}, Way{true, false}, Way{true, true}}) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        std::vector<std::pair<double, double>> pairs;
        // Takes triangles spread over the list. For 1,000,000 the step is 143, and the loop stops
        // after 6667 of them, at 20001 pairs; below 7000 the step is 1.
        for (std::size_t i = 0; i < top.size() && pairs.size() < 20000;
             i += 1 + top.size() / 7000) {
            for (int k = 0; k < 3; ++k) {
                std::int64_t c, r;
                grid(way, top[i][3 * k], top[i][3 * k + 1], c, r);
                pairs.emplace_back(Sample(c, r), top[i][3 * k + 2]);
            }
        }
        for (const auto& [s, z] : pairs) {
            sx += s;
            sy += z;
            sxx += s * s;
            sxy += s * z;
        }
        const double n = static_cast<double>(pairs.size());
        // Least squares fit of z = a + b * s, where b is print units per metre of model. Only the
        // right way round puts corners and samples on one line, so its largest residual is close
        // to zero.
        const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx), a = (sy - b * sx) / n;
        double residual = 0.0;
        for (const auto& [s, z] : pairs)
            residual = std::max(residual, std::fabs(a + b * s - z));
        if (residual < bestResidual) {
            bestResidual = residual;
            best = way;
            slope = b;
            offset = a;
        }
    }
    const double printHeight = slope * (highest - lowest);
    // Written as a negated comparison so that a NaN fails too, as does a falling slope, which
    // makes printHeight negative. For a print 20 high, no corner tried may be more than 0.002 off
    // the line.
    if (!(bestResidual < 1e-4 * printHeight)) return -1.0;
    // Buckets of the grid, each listing the top triangles over it.
    constexpr std::int64_t kBucket = 64;
    // The + 1 makes room for the last column: with dx 16384 there are 257 buckets across, and
    // column 16384 falls in number 256.
    const std::int64_t across = dx / kBucket + 1, down = dz / kBucket + 1;
    struct Corners {
        std::int64_t c[3], r[3];
        float z[3];
    };
    std::vector<Corners> corners(top.size());
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(across * down) + 1, 0);
    // Calls each for every bucket under the triangle's bounding box, both ends included: columns
    // 60 to 130 touch buckets 0, 1 and 2. Some may miss the triangle itself, which the edge test
    // below sorts out.
    const auto buckets = [&](const Corners& t, auto&& each) {
        const std::int64_t c0 = std::min({t.c[0], t.c[1], t.c[2]}) / kBucket,
                           c1 = std::max({t.c[0], t.c[1], t.c[2]}) / kBucket,
                           r0 = std::min({t.r[0], t.r[1], t.r[2]}) / kBucket,
                           r1 = std::max({t.r[0], t.r[1], t.r[2]}) / kBucket;
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c)
                each(static_cast<std::size_t>(r * across + c));
    };
    for (std::size_t i = 0; i < top.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            grid(best, top[i][3 * k], top[i][3 * k + 1], corners[i].c[k], corners[i].r[k]);
            corners[i].z[k] = top[i][3 * k + 2];
        }
        // Counted one place further on, so that after the running sum bucket b owns
        // listed[starts[b]] up to, not including, listed[starts[b + 1]]. Counts of 2, 0 and 3
        // become starts 0, 2, 2, 5.
        buckets(corners[i], [&](std::size_t b) { ++starts[b + 1]; });
    }
    top = {};
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<std::uint32_t> listed(starts.back());
    // The next free place of each bucket. A copy, because starts must keep the limits for the
    // lookup.
    std::vector<std::uint32_t> filled(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < corners.size(); ++i)
        buckets(corners[i],
                [&](std::size_t b) { listed[filled[b]++] = static_cast<std::uint32_t>(i); });
    std::atomic<std::int64_t> unmatched{0};
    // One slot per sample, so the parallel tasks share only the atomic counter.
    std::vector<double> worst(samples, 0.0);
    tbb::parallel_for(std::int64_t{0}, samples, [&](std::int64_t s) {
        // Seeded from the sample's number, so the same points are tested whatever thread takes
        // them.
        std::mt19937_64 random(static_cast<std::uint64_t>(s) * 0x9E3779B97F4A7C15ull + 1);
        const std::int64_t c = static_cast<std::int64_t>(random() % (dx + 1));
        const std::int64_t r = static_cast<std::int64_t>(random() % (dz + 1));
        // With 257 buckets across, row 130 and column 70 give 2 * 257 + 1 = 515.
        const std::size_t b = static_cast<std::size_t>(r / kBucket * across + c / kBucket);
        for (std::uint32_t at = starts[b]; at < starts[b + 1]; ++at) {
            const Corners& t = corners[listed[at]];
            // Twice the signed area of edge i-j and the point, in exact integers: a point on an
            // edge shared by two triangles gives exactly 0 and can't fall between them.
            const auto edge = [&](int i, int j) {
                return (t.c[j] - t.c[i]) * (r - t.r[i]) - (t.r[j] - t.r[i]) * (c - t.c[i]);
            };
            const std::int64_t w0 = edge(1, 2), w1 = edge(2, 0), w2 = edge(0, 1);
            const std::int64_t area = w0 + w1 + w2;
            // A flip of one axis reverses the winding, so all weights may be negative as well as
            // positive. Triangles that are flat on the grid are passed over, which also avoids
            // dividing by zero.
            if (area == 0 || !((w0 >= 0 && w1 >= 0 && w2 >= 0) || (w0 <= 0 && w1 <= 0 && w2 <= 0)))
                continue;
            // Each corner weighs as the area opposite it: weights 2, 1, 1 on heights 10, 12, 14
            // give 46 / 4 = 11.5.
            const double z = (w0 * double(t.z[0]) + w1 * double(t.z[1]) + w2 * double(t.z[2])) /
                             static_cast<double>(area);
            worst[s] = std::fabs(z - (offset + slope * Sample(c, r))) / printHeight;
            return;
        }
        ++unmatched;
    });
    // A point without a triangle keeps 0 in worst and would pass for a perfect match, so it fails
    // the whole check instead.
    if (unmatched.load() != 0) {
        std::printf("  %lld sampled grid points under no triangle\n",
                    static_cast<long long>(unmatched.load()));
        return -1.0;
    }
    return *std::max_element(worst.begin(), worst.end());
}

// Counts the space open to ordinary users. A failed query gives 0, which makes main stop for lack
// of room.
double FreeGiB(const fs::path& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return 0.0;
    return static_cast<double>(info.f_bavail) * info.f_frsize / (1u << 30);
}

}  // namespace

int main(int argc, char** argv) {
    std::string converter = KELVARION_CONVERT;
    fs::path folder = fs::temp_directory_path();
    bool keep = false;
    long long budget = 0;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--converter" && i + 1 < argc)
            converter = argv[++i];
        else if (word == "--dir" && i + 1 < argc)
            folder = argv[++i];
        else if (word == "--finest" && i + 1 < argc)
            finest = std::atoi(argv[++i]);
        else if (word == "--triangles" && i + 1 < argc)
            budget = std::atoll(argv[++i]);
        else if (word == "--keep")
            keep = true;
        else
            words.push_back(word);
    }
    if (words.empty() || (words[0] != "compare" && words[0] != "large")) {
        std::fprintf(stderr,
                     "model_convert_bench compare [SIDE] | large [W H] [--converter PATH] "
                     "[--dir DIR] [--keep] [--triangles N]\n");
        return 2;
    }
    const bool compare = words[0] == "compare";
    // The large model as smooth as a real one below 8 samples, so that 0.2 %
    // keeps a mesh that fits; the compared one rough to the sample.
    if (!compare && finest == 2) finest = 8;
    // A single number makes a square model: large 5000 is 5000 x 5000.
    const int width = words.size() > 1 ? std::atoi(words[1].c_str()) : compare ? 16385 : 40000;
    const int height = words.size() > 2   ? std::atoi(words[2].c_str())
                       : words.size() > 1 ? width
                       : compare          ? 16385
                                          : 30000;
    // Starts from 4.0, the bytes of a sample, so the product is a double. 40000 x 30000 asks for
    // about 7.6 GiB.
    const double needGiB = 4.0 * width * height / (1u << 30) * 1.7;
    if (FreeGiB(folder) < needGiB) {
        std::fprintf(stderr, "%s has %.1f GiB free, %.1f GiB needed\n", folder.c_str(),
                     FreeGiB(folder), needGiB);
        return 1;
    }
    // Size and finest detail are in the name, so a kept model is used again only for the same
    // settings.
    const fs::path model =
        folder / ("model-convert-bench-" + std::to_string(width) + "x" + std::to_string(height) +
                  "-" + std::to_string(finest) + ".tif");
    if (!fs::exists(model) || !fs::exists(model.string() + ".range")) {
        const auto start = std::chrono::steady_clock::now();
        if (!MakeModel(model, width, height)) {
            std::fprintf(stderr, "cannot make %s\n", model.c_str());
            return 1;
        }
        std::printf(
            "made %s (%.1f GB) in %.1f s\n", model.c_str(), fs::file_size(model) / 1e9,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double lowest = 0.0, highest = 0.0;
    std::ifstream(model.string() + ".range") >> lowest >> highest;
    // Once, so that every measured run finds the file in the page cache.
    {
        std::ifstream in(model, std::ios::binary);
        std::vector<char> chunk(1 << 24);
        while (in.read(chunk.data(), chunk.size())) {
        }
    }
    std::printf(
        "%d x %d rough Float32 model (finest detail %lld samples), heights %.1f to %.1f m, "
        "%u threads\n",
        width, height, static_cast<long long>(finest), lowest, highest,
        std::thread::hardware_concurrency());
    int status = 0;
    if (compare) {
        const fs::path windows = folder / "model-convert-bench-windows.stl";
        const fs::path whole = folder / "model-convert-bench-whole.stl";
        const Run byWindows = RunConverter(converter, Arguments(model, windows, 0.01), false);
        const Run byWhole = RunConverter(converter, Arguments(model, whole, 0.01), true);
        if (!byWindows.ok || !byWhole.ok) {
            std::fprintf(stderr, "a conversion failed\n");
            return 1;
        }
        std::printf("  at 1 %%, by windows   %7.2f s  %8.1f MiB peak\n", byWindows.seconds,
                    byWindows.peakMiB);
        std::printf("  at 1 %%, whole map    %7.2f s  %8.1f MiB peak\n", byWhole.seconds,
                    byWhole.peakMiB);
        std::printf("  windows / whole: %.2f x the time, %.2f x the memory; the STLs %s\n",
                    byWindows.seconds / byWhole.seconds, byWindows.peakMiB / byWhole.peakMiB,
                    SameFiles(windows, whole) ? "identical" : "DIFFER");
        if (!keep) {
            fs::remove(windows);
            fs::remove(whole);
        }
    } else if (budget > 0) {
        const fs::path stl = folder / "model-convert-bench-budget.stl";
        // The bound of 0.0 never reaches the converter: --simplify and its value are replaced
        // below by --triangles and the budget. Arguments always lists --simplify, so the search
        // finds it.
        std::vector<std::string> arguments = Arguments(model, stl, 0.0);
        const auto at = std::find(arguments.begin(), arguments.end(), "--simplify");
        *at = "--triangles";
        *(at + 1) = std::to_string(budget);
        const Run run = RunConverter(converter, arguments, false);
        if (!run.ok) {
            std::fprintf(stderr, "the conversion to %lld triangles failed\n", budget);
            return 1;
        }
        // The solid's walls and base besides the budget's surface.
        const double worst = WorstError(stl, width, height, lowest, highest, 1000000);
        std::printf(
            "  to %lld triangles: %7.2f s  %8.1f MiB peak (%.2f GiB), %lld triangles in the "
            "solid; worst error on 10^6 grid points %.6f\n",
            budget, run.seconds, run.peakMiB, run.peakMiB / 1024,
            static_cast<long long>((fs::file_size(stl) - 84) / 50), worst);
        // A budget promises no error bound, so only an unmatched surface fails the run.
        if (worst < 0) status = 1;
        if (!keep) fs::remove(stl);
    } else {
        for (const double error : {0.01, 0.002}) {
            // Five characters keep the names apart: 0.010 and 0.002.
            const fs::path stl =
                folder / ("model-convert-bench-" + std::to_string(error).substr(0, 5) + ".stl");
            const Run run = RunConverter(converter, Arguments(model, stl, error), false);
            if (!run.ok) {
                std::fprintf(stderr, "the conversion at %g failed\n", error);
                status = 1;
                continue;
            }
            const double worst = WorstError(stl, width, height, lowest, highest, 1000000);
            std::printf(
                "  at %.1f %%: %7.2f s  %8.1f MiB peak (%.2f GiB), %lld triangles, %.1f MB; "
                "worst error on 10^6 grid points %.6f (%s)\n",
                error * 100, run.seconds, run.peakMiB, run.peakMiB / 1024,
                static_cast<long long>((fs::file_size(stl) - 84) / 50), fs::file_size(stl) / 1e6,
                worst,
                worst < 0                     ? "NOT MATCHED"
                : worst <= error * (1 + 1e-4) ? "held"
                                              : "PASSED");
            // The slack is relative: at 0.002 an error up to 0.0020002 still holds. Either failure
            // makes the exit status 1, whatever the other bound gives.
            if (worst < 0 || worst > error * (1 + 1e-4)) status = 1;
            if (!keep) fs::remove(stl);
        }
    }
    // Without --keep this also removes a model that an earlier run had kept.
    if (!keep) {
        fs::remove(model);
        fs::remove(model.string() + ".range");
    }
    return status;
}
