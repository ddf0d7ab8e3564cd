// An elevation model read a window at a time: its windows hold the very
// doubles of the whole map ReadPictureFile makes, from any thread, and a
// model larger than the memory left is read within it.
#include <gtest/gtest.h>
#include <malloc.h>

#include <tbb/global_control.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "picture/model_heights.h"
#include "picture/picture_loading.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/memory_limit.h"
#include "tests/support/sanitizers.h"

namespace {

using test_support::RasterFixture;
using test_support::WriteModel;

// Equal to nothing, itself included, so holes made with it have to be found with isfinite and not
// with ==.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Every thread on the one heap: a thread's arena would take 64 MB of the
// limit's room.
const int kOneHeap = mallopt(M_ARENA_MAX, 1);

// Bit for bit: -0.0 is no 0.0 here.
bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The reference the windows are compared with, kept row by row: the sample at (x, y) is at y *
// width + x in both vectors.
struct WholeMap {
    std::vector<double> levels;
    std::vector<std::uint8_t> holes;  // 0 everywhere when the map has none
    int width = 0;
};

// Copies the levels and holes out of the image, which ends with this function. A failed reading is
// only recorded as a test failure, and the caller goes on with whatever map the image holds.
WholeMap ReadWhole(const std::filesystem::path& path, const PictureReading& reading = {}) {
    PictureImage image;
    std::string message;
    WholeMap whole;
    EXPECT_EQ(ReadPictureFile(image, path.c_str(), message, nullptr, {}, reading), WorkResult::Done)
        << message;
    const BrightnessMap& map = image.brightness;
    whole.width = map.width;
    whole.levels.assign(map.values.data(), map.values.data() + map.values.size());
    // A map without holes may carry an empty array. Filling with zeros first gives each level a
    // hole entry, so Mismatches can index both vectors alike.
    whole.holes.assign(map.values.size(), 0);
    if (!map.holes.empty())
        whole.holes.assign(map.holes.data(), map.holes.data() + map.holes.size());
    return whole;
}

// A failed opening is recorded here without ending the test, so callers assert that the pointer is
// not null before they use it.
std::unique_ptr<ModelHeights> Open(const std::filesystem::path& path,
                                   const PictureReading& reading = {}, int readers = 4) {
    std::unique_ptr<ModelHeights> heights;
    std::string message;
    EXPECT_EQ(OpenModelHeights(path.c_str(), reading, readers, heights, message), WorkResult::Done)
        << message;
    return heights;
}

// The differences between window of heights and the same window of whole.
int Mismatches(const ModelHeights& heights, const WholeMap& whole, const HeightWindow& window) {
    // The cast comes before the product so that it is computed in size_t and not in int.
    const std::size_t count = static_cast<std::size_t>(window.width) * window.height;
    std::vector<double> levels(count);
    std::vector<std::uint8_t> holes(count);
    // -1 tells a failed read from a count of differences. It is not 0, so a caller expecting 0
    // fails on it as well.
    if (heights.ReadWindow(window, levels.data(), holes.data()) != WorkResult::Done) return -1;
    int mismatches = 0;
    for (int r = 0; r < window.height; ++r) {
        for (int c = 0; c < window.width; ++c) {
            // The whole map is indexed with its own width and the window with the window's. For
            // the window at (100, 50) in a map 300 wide, the first sample is 50 * 300 + 100 =
            // 15100 in the map and 0 in the window.
            const std::size_t at =
                static_cast<std::size_t>(window.y + r) * whole.width + window.x + c;
            const std::size_t got = static_cast<std::size_t>(r) * window.width + c;
            // Levels are compared under holes too, so both readings must leave the same bits
            // there, not just mark the same samples.
            if (!SameDouble(levels[got], whole.levels[at]) || holes[got] != whole.holes[at])
                ++mismatches;
        }
    }
    return mismatches;
}

// Calls height_of row by row with x running fastest, the order Expected relies on to find the
// first lowest and highest heights.
RasterFixture Model(const char* type, int width, int height,
                    const std::function<double(int x, int y)>& height_of) {
    RasterFixture raster;
    raster.type = type;
    raster.width = width;
    raster.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.samples.push_back(height_of(x, y));
    return raster;
}

// Heights that differ from sample to sample, with holes here and there.
double Rough(int x, int y) { return std::fmod(x * 37.0 + y * y * 11.0, 1000.0) - 300.0; }

struct Case {
    const char* name;
    RasterFixture raster;
};

// The first lowest and highest valid heights in the order of the map, and
// the holes.
ModelSummary Expected(const RasterFixture& raster) {
    ModelSummary expected;
    // Works from the samples given to the file and not from either reading, so an error shared by
    // both readings would still show.
    for (const double v : raster.samples) {
        if (!std::isfinite(v) || (raster.nodata && v == *raster.nodata)) {
            ++expected.holes;
            continue;
        }
        ElevationRange& range = expected.range;
        // The first valid height is taken whatever the range held before. After it the comparisons
        // are strict, so of equal heights the first stays: 0.0 is not lower than -0.0 and does not
        // replace it.
        if (range.validCount == 0 || v < range.lowest) range.lowest = v;
        if (range.validCount == 0 || v > range.highest) range.highest = v;
        // Counted after both comparisons, because a count of 0 is what marks the first valid
        // height.
        ++range.validCount;
    }
    return expected;
}

std::vector<Case> Cases() {
    // Rounded because the type holds whole numbers only. Rough stays from -300 to below 700, so no
    // real height meets the nodata value.
    RasterFixture int16 = Model("Int16", 300, 200, [](int x, int y) {
        return (x + y) % 17 == 0 ? -32768.0 : std::round(Rough(x, y));
    });
    int16.nodata = -32768.0;
    // Two chunks of tiles side by side: the first lowest in the order of the
    // map, -0.0 at (1500, 0), lies in the second chunk, a 0.0 at (100, 500)
    // in the first.
    RasterFixture tiled = Model("Float32", 2048, 1024, [](int x, int y) {
        // The other heights are at least 1, which leaves the two zeros as the lowest. In map order
        // -0.0 is sample 1500 and 0.0 is sample 500 * 2048 + 100 = 1024100, so -0.0 must win even
        // if the first chunk is finished first.
        if (x == 1500 && y == 0) return -0.0;
        if (x == 100 && y == 500) return 0.0;
        if (x == 7 && y == 9) return kNan;
        return 1.0 + (x * 3 + y) % 500;
    });
    tiled.options = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256"};
    // Lowest and highest are both 42 here, with 1200 valid heights: a range of no extent.
    RasterFixture flat = Model("Float64", 40, 30, [](int, int) { return 42.0; });
    return {
        {"int16 with nodata", int16},
        {"tiled float32, -0.0 first", tiled},
        {"flat float64", flat},
    };
}

TEST(ModelHeights, WindowsHoldTheWholeMapsLevelsAndTheRangeItsValidHeights) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestDirectory directory;
        const auto path = directory.path / "model.tif";
        WriteModel(path, c.raster);
        const WholeMap whole = ReadWhole(path);
        const std::unique_ptr<ModelHeights> heights = Open(path);
        ASSERT_NE(heights, nullptr);
        const ModelSummary& summary = heights->Summary();
        EXPECT_EQ(heights->Width(), c.raster.width);
        EXPECT_EQ(heights->Height(), c.raster.height);
        const ModelSummary expected = Expected(c.raster);
        // Compared by bits, since == would take 0.0 for -0.0 and miss a lowest height picked in
        // the order of the chunks.
        EXPECT_TRUE(SameDouble(summary.range.lowest, expected.range.lowest))
            << summary.range.lowest;
        EXPECT_TRUE(SameDouble(summary.range.highest, expected.range.highest));
        EXPECT_EQ(summary.range.validCount, expected.range.validCount);
        EXPECT_EQ(summary.holes, expected.holes);
        const int w = c.raster.width, h = c.raster.height;
        // The whole map, a window inside it, the last column and the last row. For 300 x 200 the
        // second is 150 x 66 at (100, 50); in the tiled model it runs from x = 682 to 1705, across
        // the border between the two chunks at 1024.
        for (const HeightWindow& window :
             {HeightWindow{0, 0, w, h}, HeightWindow{w / 3, h / 4, w / 2, h / 3},
              HeightWindow{w - 1, 0, 1, h}, HeightWindow{0, h - 1, w, 1}}) {
            EXPECT_EQ(Mismatches(*heights, whole, window), 0)
                << "window " << window.x << "," << window.y << " " << window.width << "x"
                << window.height;
        }
    }
}

TEST(ModelHeights, ACropIsReadAsTheWholeReadingReadsIt) {
    RasterFixture model = Model("Float32", 64, 48, Rough);
    // Column 10 of row 5, which the crop at (8, 4) holds as its column 2 of row 1. Rough makes no
    // hole itself, so the summary must count exactly one.
    model.samples[5 * 64 + 10] = kNan;
    TestDirectory directory;
    const auto path = directory.path / "model.tif";
    WriteModel(path, model);
    PictureReading reading;
    reading.crop = PictureCrop{8, 4, 30, 20};
    const WholeMap whole = ReadWhole(path, reading);
    const std::unique_ptr<ModelHeights> heights = Open(path, reading);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->Width(), 30);
    EXPECT_EQ(heights->Height(), 20);
    EXPECT_EQ(heights->Summary().holes, 1);
    // Windows are counted from the corner of the crop: (0, 0) here is (8, 4) in the file.
    EXPECT_EQ(Mismatches(*heights, whole, HeightWindow{0, 0, 30, 20}), 0);
}

TEST(ModelHeights, RefusesWhatIsNoModelAndAModelWithoutValidHeight) {
    TestDirectory directory;
    // A readable model whose 16 samples are all holes, so it is refused for its content, while the
    // text file is refused for its format.
    RasterFixture holes = Model("Float32", 4, 4, [](int, int) { return kNan; });
    WriteModel(directory.path / "holes.tif", holes);
    const auto text = directory.Write("text.tif", {'n', 'o', 'p', 'e'});
    struct Refusal {
        std::filesystem::path path;
        std::string message;
    };
    const Refusal refusals[] = {
        {directory.path / "holes.tif",
         "Aucune altitude valide dans « " + (directory.path / "holes.tif").string() + " »"},
        {text, "Impossible de lire « " + text.string() + " » : ce n'est pas un modèle de terrain"},
    };
    for (const Refusal& r : refusals) {
        std::unique_ptr<ModelHeights> heights;
        std::string message;
        EXPECT_EQ(OpenModelHeights(r.path.c_str(), {}, 2, heights, message), WorkResult::Refused);
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(heights, nullptr);
    }
}

// The first pass tells its chunks in the reading's phase and ends at a stop.
TEST(ModelHeights, TheFirstPassTellsItsProgressAndStopsWhenAsked) {
    RasterFixture model = Model("Float32", 3000, 2000, Rough);
    TestDirectory directory;
    const auto path = directory.path / "model.tif";
    WriteModel(path, model);
    std::vector<std::string> phases;
    double last = 0.0;
    // Keeps each phase but only the latest fraction, so the check for 1.0 below is about the last
    // report made.
    WorkProgress told([&](const std::string& phase, double fraction) {
        phases.push_back(phase);
        last = fraction;
    });
    std::unique_ptr<ModelHeights> heights;
    std::string message;
    ASSERT_EQ(OpenModelHeights(path.c_str(), {}, 2, heights, message, &told), WorkResult::Done);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), "Lecture de l'image");
    EXPECT_EQ(last, 1.0);
    WorkProgress stopped;
    // Asked before the opening starts, so the outcome does not depend on how fast the pass runs.
    stopped.RequestStop();
    EXPECT_EQ(OpenModelHeights(path.c_str(), {}, 2, heights, message, &stopped),
              WorkResult::Stopped);
    // The same pointer was passed to the opening that succeeded, so a stopped opening has to clear
    // it and not leave the earlier model in place.
    EXPECT_EQ(heights, nullptr);
}

// Windows read at once from many threads, through fewer readers than
// threads and through one, each as the whole map holds it.
TEST(ModelHeights, WindowsReadFromManyThreadsAtOnceAreTheWholeMapsWindows) {
    RasterFixture model = Model("Float32", 700, 500, Rough);
    model.options = {"TILED=YES", "COMPRESS=DEFLATE"};
    TestDirectory directory;
    const auto path = directory.path / "model.tif";
    WriteModel(path, model);
    const WholeMap whole = ReadWhole(path);
    // Both counts are below the 8 threads, so threads have to share readers.
    for (const int readers : {1, 3}) {
        SCOPED_TRACE(readers);
        const std::unique_ptr<ModelHeights> heights = Open(path, {}, readers);
        ASSERT_NE(heights, nullptr);
        // One slot a thread, all made before the first thread starts: each thread writes its own
        // and the vector never moves.
        std::vector<int> mismatches(8, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            // t is captured by value because the loop changes it while threads run. The rest is
            // captured by reference and outlives them, as they are joined before the end of this
            // scope.
            threads.emplace_back([&, t] {
                // Seeded with the thread's number, so threads read different windows and a failing
                // run can be repeated.
                std::mt19937 random(t);
                for (int i = 0; i < 40; ++i) {
                    const int x = static_cast<int>(random() % 700);
                    const int y = static_cast<int>(random() % 500);
                    // The window always fits: at x = 699 the width is 1 + random % 1 = 1. Heights
                    // are capped at 100 rows, or at the rows left, 50 for y = 450.
                    const int w = 1 + static_cast<int>(random() % (700 - x));
                    const int h = 1 + static_cast<int>(random() % std::min(100, 500 - y));
                    const int bad = Mismatches(*heights, whole, HeightWindow{x, y, w, h});
                    // A failed read counts as one difference, since adding -1 could cancel a real
                    // one.
                    mismatches[t] += bad < 0 ? 1 : bad;
                }
            });
        }
        // Joined before the counts are read, which also keeps the expectations on the main thread.
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < 8; ++t)
            EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    }
}

// 8192 x 8192 samples take 768 MB as a whole map and its preview; a few
// hundred are left: the whole reading is refused, the windows are read.
TEST(ModelHeights, AModelLargerThanTheMemoryLeftIsReadWithinIt) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers' own mappings do not bear an address-space limit";
    (void)kOneHeap;
    // In this style the child process runs the test program afresh up to the statement below,
    // instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestDirectory directory;
    const auto path = directory.path / "large.tif";
    // No samples are given, only the size; the windows are expected to read as 0.0 throughout.
    RasterFixture sparse;
    sparse.width = 8192;
    sparse.height = 8192;
    WriteModel(path, sparse);
    // The statement runs in a child process, so the memory limit ends with it. The levels of the
    // whole map alone need 8192 * 8192 * 8 bytes = 512 MB, over the limit, while the window of
    // 1024 x 1024 needs 8 MB. levels starts at 1.0, so a sample left unwritten fails the check for
    // 0.0. The exit code is 0 only if the whole reading was refused for memory and the window was
    // read.
    EXPECT_EXIT(
        {
            const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 2);
            test_support::LimitMemory(300);
            PictureImage image;
            std::string message;
            const bool wholeRefused =
                ReadPictureFile(image, path.c_str(), message) == WorkResult::Refused &&
                message.rfind("Mémoire insuffisante", 0) == 0;
            std::unique_ptr<ModelHeights> heights;
            const bool opened =
                OpenModelHeights(path.c_str(), {}, 2, heights, message) == WorkResult::Done;
            bool read = opened && heights->Summary().range.validCount == 8192u * 8192u;
            std::vector<double> levels(1024 * 1024, 1.0);
            read = read && heights->ReadWindow(HeightWindow{4096, 4096, 1024, 1024}, levels.data(),
                                               nullptr) == WorkResult::Done;
            for (const double level : levels)
                read = read && level == 0.0;
            std::fprintf(stderr, "whole refused %d, windows read %d: %s\n", wholeRefused, read,
                         message.c_str());
            _exit(wholeRefused && read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
