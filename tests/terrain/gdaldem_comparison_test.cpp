// The ramps and the hillshade against `gdaldem` run on the same raster.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

#include "terrain/colour_ramp.h"
#include "terrain/hillshade.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A directory of its own for one test. The destructor removes it with its files, also when a
// failed ASSERT leaves the test early.
struct Scratch {
    Scratch() {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char name[] = "/tmp/kelvarion-gdaldem-XXXXXX";
        path = mkdtemp(name);
    }
    ~Scratch() { fs::remove_all(path); }
    fs::path path;
};

using test_support::RunProgram;

// A relief with slopes every way, a ridge and a pit, rows from the north.
std::vector<double> Relief(int width, int height) {
    std::vector<double> heights;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The waves give slopes both ways, the linear terms a lasting tilt, and the one cell
            // at column 4, row 3 lies 60 lower as the pit.
            heights.push_back(120.0 + 40.0 * std::sin(x * 0.7) * std::cos(y * 0.45) + 6.5 * x -
                              3.25 * y + (x == 4 && y == 3 ? -60.0 : 0.0));
        }
    }
    return heights;
}

// Writes an ASCII grid, first row northmost. An empty holes vector means that no cell is a hole.
void WriteGrid(const fs::path& path, const std::vector<double>& heights, int width, int height,
               double cell, const std::vector<std::uint8_t>& holes = {}) {
    std::ofstream out(path);
    // 17 significant digits bring a double back exactly, so the text adds no difference of its own
    // to the heights compared.
    out.precision(17);
    out << "ncols " << width << "\nnrows " << height << "\nxllcorner 0\nyllcorner 0\ncellsize "
        << cell << "\nNODATA_value -9999\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = x + static_cast<std::size_t>(width) * y;
            // A hole is written as the header's NODATA_value; the relief's heights stay far above
            // -9999, so none is mistaken for one.
            out << (!holes.empty() && holes[at] ? -9999.0 : heights[at]) << ' ';
        }
        out << '\n';
    }
}

// A binary PNM's samples (P5 or P6), after its header.
std::vector<std::uint8_t> ReadPnm(const fs::path& path, int& channels) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte parts the header from the samples. Skipping whitespace with >>
    // instead could swallow samples whose bytes happen to be whitespace codes.
    in.get();
    channels = magic == "P6" ? 3 : 1;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(width) * height * channels);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    // A file that ends early sets the stream's fail state and gives an empty vector, which the
    // callers' size checks catch.
    return in ? samples : std::vector<std::uint8_t>{};
}

TEST(GdaldemComparisonTest, RampColoursAreGdaldemColourRelief) {
    Scratch scratch;
    const int width = 13, height = 9;
    const std::vector<double> heights = Relief(width, height);
    // The extremes of the raster are needed to resolve percentages: 33.3% stands for lowest +
    // 0.333 * (highest - lowest).
    double lowest = heights[0], highest = heights[0];
    for (double h : heights)
        lowest = std::fmin(lowest, h), highest = std::fmax(highest, h);
    WriteGrid(scratch.path / "relief.asc", heights, width, height, 30.0);
    // The first text mixes spaces, commas, colons and a tab as separators, and its two entries at
    // 150 make the step: the colour jumps there instead of blending.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"heights, a step and comments",
         "# a comment\n\n100 0 0 255\n150,20,200,40\n150:250:10:10\n  210\t255 255 0\n"},
        {"percentages, unsorted", "100% 255 255 255\n0% 0 64 0\n33.3% 200 120 30\n"},
        {"one entry", "120 10 20 30\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path colours = scratch.path / "colours.txt";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before gdaldem opens it.
        std::ofstream(colours) << c.text;
        const fs::path out = scratch.path / "relief.ppm";
        ASSERT_EQ(
            RunProgram({"gdaldem", "color-relief", "-q", "-of", "PNM",
                        (scratch.path / "relief.asc").string(), colours.string(), out.string()}),
            0);
        int channels = 0;
        const std::vector<std::uint8_t> expected = ReadPnm(out, channels);
        // Three channels and a full count are needed before the loop below reads expected[3 * i +
        // 2].
        ASSERT_EQ(channels, 3);
        ASSERT_EQ(expected.size(), heights.size() * 3);
        int badLine = -1;
        const std::optional<ColourRamp> ramp = ParseColourRamp(c.text, badLine);
        ASSERT_TRUE(ramp);
        const ResolvedRamp resolved = ResolveRamp(*ramp, lowest, highest);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            const RampColour colour = RampColourAt(resolved, heights[i]);
            SCOPED_TRACE(testing::Message() << "height " << heights[i]);
            EXPECT_EQ(colour.red, expected[3 * i]);
            EXPECT_EQ(colour.green, expected[3 * i + 1]);
            EXPECT_EQ(colour.blue, expected[3 * i + 2]);
        }
    }
}

// Runs gdaldem and ComputeHillshade on the same heights and compares pixel by pixel, holes and
// borders included.
TEST(GdaldemComparisonTest, HillshadeIsGdaldemsWithinOneLevelToTheBorders) {
    Scratch scratch;
    const int width = 17, height = 11;
    const std::vector<double> heights = Relief(width, height);
    // Holes inside, on each side, in a corner and beside one: each way a
    // neighbour carried past the border can miss.
    std::vector<std::uint8_t> holes(heights.size(), 0);
    for (const auto& [x, y] : {std::pair{5, 6},
                               {width - 1, 0},
                               {width - 2, 1},
                               {0, 4},
                               {8, 0},
                               {3, height - 1},
                               {width - 1, 7},
                               {1, height - 2}}) {
        // Row by row, as the heights lie: column 5 of row 6 is index 5 + 17 * 6 = 107.
        holes[x + width * y] = 1;
    }
    const struct {
        const char* name;
        double cell;
        std::vector<std::uint8_t> holes;
    } cases[] = {{"30 m cells", 30.0, {}}, {"unit cells", 1.0, {}}, {"with holes", 30.0, holes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path grid = scratch.path / "relief.asc";
        WriteGrid(grid, heights, width, height, c.cell, c.holes);
        const fs::path out = scratch.path / "shade.pgm";
        // Without -compute_edges gdaldem leaves the outermost pixels as nodata, and the borders
        // could not be compared.
        ASSERT_EQ(RunProgram({"gdaldem", "hillshade", "-q", "-compute_edges", "-of", "PNM",
                              grid.string(), out.string()}),
                  0);
        int channels = 0;
        const std::vector<std::uint8_t> expected = ReadPnm(out, channels);
        ASSERT_EQ(expected.size(), heights.size());
        // Filled with 99 beforehand, so a pixel left unwritten shows up wherever gdaldem's shade
        // is not close to 99.
        std::vector<std::uint8_t> shade(heights.size(), 99);
        // A null pointer stands for a map without holes. The cell size is passed for both axes
        // because the grid file has a single cellsize.
        ASSERT_EQ(ComputeHillshade(heights.data(), c.holes.empty() ? nullptr : c.holes.data(),
                                   width, height, c.cell, c.cell, shade.data()),
                  WorkResult::Done);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "column " << i % width << " row " << i / width);
            // Differences of one level pass, so 180 against 181 is accepted and 180 against 182 is
            // not.
            EXPECT_LE(std::abs(int{shade[i]} - int{expected[i]}), 1);
        }
    }
}

}  // namespace
