// kelvarion-convert's --colour shade against `gdaldem hillshade -compute_edges`
// on the same file, every point to the borders: a plain picture and a
// georeferenced model with holes.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Scratch = test_support::ScratchFolder;

using test_support::RunProgram;

// The samples of a binary PGM, rows from the top (an ASCII grid would put
// those of a raster of no georeferencing upside down).
std::vector<int> PgmSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<int> samples;
    for (int i = 0; i < width * height && in; ++i)
        samples.push_back(static_cast<std::uint8_t>(in.get()));
    return magic == "P5" && in ? samples : std::vector<int>{};
}

// The red of every point of a binary PLY of positions and colours.
std::vector<int> PlyReds(const std::string& file) {
    const std::size_t body = file.find("end_header\n");
    const std::size_t count = std::stoul(file.substr(file.find("element vertex ") + 15));
    std::vector<int> reds;
    for (std::size_t i = 0; i < count && body != std::string::npos; ++i) {
        reds.push_back(static_cast<std::uint8_t>(file[body + 11 + 15 * i + 12]));
    }
    return reds;
}

// Slopes every way, a ridge and a pit, in 0 to 255.
std::vector<double> Relief(int width, int height) {
    std::vector<double> heights;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            heights.push_back(std::round(110.0 + 50.0 * std::sin(x * 0.7) * std::cos(y * 0.45) +
                                         6.0 * x - 4.0 * y - (x == 4 && y == 3 ? 60.0 : 0.0)));
        }
    }
    return heights;
}

TEST(ConvertShadeTest, ShadeIsGdaldemsHillshadeToTheBorders) {
    Scratch scratch;
    const int width = 13, height = 9;
    test_support::RasterFixture picture;
    picture.driver = "PNG";
    picture.type = "Byte";
    picture.width = width;
    picture.height = height;
    picture.samples = Relief(width, height);
    test_support::RasterFixture model = picture;
    model.driver = "GTiff";
    model.type = "Float32";
    for (double& sample : model.samples)
        sample = 1200.0 + 3.5 * sample;
    model.nodata = -9999.0;
    for (const int at : {0, 5, width * 4, width * 4 + 6, width * 5 - 1, width * height - 3}) {
        model.samples[at] = -9999.0;
    }
    model.transform = std::vector<double>{500000.0, 30.0, 0.0, 5100000.0, 0.0, -30.0};
    model.epsg = 32632;
    const struct {
        const char* name;
        test_support::RasterFixture raster;
    } cases[] = {{"relief.png", picture}, {"relief.tif", model}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = scratch.path / c.name;
        test_support::WriteModel(source, c.raster);
        const fs::path shade = scratch.path / "shade.pgm";
        ASSERT_EQ(RunProgram({"gdaldem", "hillshade", "-q", "-compute_edges", "-of", "PNM",
                              source.string(), shade.string()}),
                  0);
        const std::vector<int> expected = PgmSamples(shade);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(width) * height);
        const fs::path out = scratch.path / "shaded.ply";
        const cli_test::ConverterRun run = cli_test::RunConverter(
            {source.string(), out.string(), "--divisions", "full", "--colour", "shade"},
            scratch.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<int> reds = PlyReds(cli_test::ReadFile(out));
        ASSERT_EQ(reds.size(), expected.size());
        // The points run column by column, each from the top.
        for (std::size_t p = 0; p < reds.size(); ++p) {
            const std::size_t column = p / height, row = p % height;
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            EXPECT_LE(std::abs(reds[p] - expected[column + width * row]), 1);
        }
    }
}

}  // namespace
