// kelvarion-convert's print in millimetres, read back from its STL files:
// the footprint by --size or a map scale, the relief by --height, the true
// scale and the exaggeration, the base whatever the size; and the size it
// tells on a terminal.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/elevation_fixture.h"

namespace fs = std::filesystem;

namespace {

// The extent of a binary STL's vertices: x and y across, z up.
struct Extent {
    double width = 0, depth = 0, height = 0;
};

// Reads the facet count at byte 80, then each 50-byte facet: a 12-byte normal, three vertices of
// 12 bytes and 2 bytes of attributes. Low and high follow the smallest and largest coordinate on
// each axis.
Extent StlExtent(const fs::path& path) {
    const std::string bytes = cli_test::ReadFile(path);
    EXPECT_GE(bytes.size(), 84u);
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, sizeof count);
    // The size must match the count exactly, so a truncated file or one with trailing bytes fails:
    // 2 facets make 184 bytes.
    EXPECT_EQ(bytes.size(), 84u + 50u * count);
    float low[3], high[3];
    // The bounds start inverted so that the first vertex replaces both; a file without facets
    // would give hugely negative extents, which no expected size matches.
    std::fill(low, low + 3, std::numeric_limits<float>::max());
    std::fill(high, high + 3, std::numeric_limits<float>::lowest());
    for (std::uint32_t f = 0; f < count; ++f) {
        for (int v = 0; v < 3; ++v) {
            float point[3];
            // Skips the header, the earlier facets, this facet's normal and its earlier vertices:
            // facet 1, vertex 2 starts at 84 + 50 + 12 + 24 = 170. Such offsets need not be
            // aligned for a float, hence memcpy.
            std::memcpy(point, bytes.data() + 84 + 50 * f + 12 + 12 * v, sizeof point);
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], point[a]);
                high[a] = std::max(high[a], point[a]);
            }
        }
    }
    return {double{high[0]} - low[0], double{high[1]} - low[1], double{high[2]} - low[2]};
}

// text with '_' as the thin space between thousands (U+202F) and '~' as the
// no-break space before a unit (U+00A0).
std::string French(const std::string& text) {
    // Going byte by byte is fine for UTF-8 text: the two markers are ASCII and never occur inside
    // a multibyte character such as ×.
    std::string out;
    for (const char c : text)
        out += c == '_' ? "\u202F" : c == '~' ? "\u00A0" : std::string(1, c);
    return out;
}

class ConvertPrintSize : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // 40 x 30 pixels from black on the left to white on the right.
        picture = dir / "ramp.bmp";
        // The grey depends on the column alone: 0 at x = 0, 85 at x = 13 and 255 at x = 39, so the
        // relief spans the full range of greys.
        test_support::WriteBmp(picture, 40, 30, [](int x, int) {
            return test_support::Grey(static_cast<std::uint8_t>(x * 255 / 39));
        });
        // 300 m of relief over 3 x 1.5 km of UTM ground.
        test_support::RasterFixture raster;
        raster.width = 10;
        raster.height = 6;
        // A single sample, the eighth of the first row, stands at 400 among 100s, which gives the
        // 300 m of relief.
        for (int i = 0; i < raster.width * raster.height; ++i)
            raster.samples.push_back(i == 7 ? 400 : 100);
        // Origin and steps on the ground: 10 columns of 300 m make 3000 m, 6 rows of 250 m make
        // 1500 m, the rows going south.
        raster.transform = std::vector<double>{500000, 300, 0, 5000000, 0, -250};
        raster.epsg = 32632;
        model = dir / "model.tif";
        test_support::WriteModel(model, raster);
        // The same samples are written again without position or coordinate system, for the
        // refusal of a map scale.
        raster.transform.reset();
        raster.epsg = 0;
        plain = dir / "plain.tif";
        test_support::WriteModel(plain, raster);
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(const fs::path& input, const std::string& output,
                                   const std::vector<std::string>& options) {
        std::vector<std::string> arguments{input.string(), (dir / output).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return cli_test::RunConverter(arguments, dir);
    }

    fs::path dir, picture, model, plain;
};

// Expected heights include the 2 mm default base unless --base is given. At 1:25 000, 3000 m
// become 120 mm and the 300 m of relief 12 mm, so 14 in all, or 26 when doubled. At 60 mm across
// the scale is 1:50 000, leaving 6 mm of relief and a height of 8.
TEST_F(ConvertPrintSize, FootprintAndReliefInMillimetres) {
    struct Case {
        const char* name;
        bool georeferenced;
        std::vector<std::string> options;
        Extent solid;  // the relief and the base in height
    } const cases[] = {
        {"today's 100 mm square", false, {}, {100, 100, 12}},
        {"120 mm in the picture's proportions",
         false,
         {"--size", "120", "--keep-aspect"},
         {120, 90, 12}},
        {"height and base stay millimetres",
         false,
         {"--size", "300", "--height", "4", "--base", "3"},
         {300, 300, 7}},
        {"a picture's relief exaggerated", false, {"--exaggeration", "2.5"}, {100, 100, 27}},
        {"a model at 1:25 000", true, {"--scale", "25000"}, {120, 60, 12}},
        {"and its relief at that scale", true, {"--scale", "25000", "--true-scale"}, {120, 60, 14}},
        {"exaggerated twice",
         true,
         {"--scale", "25000", "--true-scale", "--exaggeration", "2"},
         {120, 60, 26}},
        {"a model's true relief at 60 mm", true, {"--size", "60", "--true-scale"}, {60, 30, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> options = c.options;
        // The raster's 10 by 6 samples have 9 by 5 gaps between them; a grid of that many
        // divisions can put a vertex on the lone peak, which a coarser one could miss.
        options.insert(options.end(), {"--divisions", "9x5"});
        const cli_test::ConverterRun run =
            Convert(c.georeferenced ? model : picture, "print.stl", options);
        ASSERT_EQ(run.status, 0) << run.err;
        const Extent extent = StlExtent(dir / "print.stl");
        EXPECT_NEAR(extent.width, c.solid.width, 1e-4);
        EXPECT_NEAR(extent.depth, c.solid.depth, 1e-4);
        EXPECT_NEAR(extent.height, c.solid.height, 1e-4);
    }
}

TEST_F(ConvertPrintSize, MapScaleRefusals) {
    struct Case {
        const char* name;
        fs::path input;
        std::vector<std::string> options;
        // Each fragment must appear, so a message has to name the cause and not merely fail. At
        // 1:0.001 the 3000 m of ground would print 3e9 mm wide, far over the 100000 mm allowed.
        std::vector<std::string> told;  // within the message
    } const cases[] = {
        {"a model without georeferencing",
         plain,
         {"--scale", "25000"},
         {"plain.tif", "--scale", "géoréférencé"}},
        {"a print beyond 100 m", model, {"--scale", "0.001"}, {"Échelle refusée", "100000"}},
        {"a scale of nothing", model, {"--scale", "0"}, {"Échelle refusée", "au-dessus de 0"}},
        {"with a size", model, {"--scale", "25000", "--size", "50"}, {"--scale", "--size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cli_test::ConverterRun run = Convert(c.input, "print.stl", c.options);
        EXPECT_EQ(run.status, 2) << run.err;
        for (const std::string& told : c.told)
            EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
        // The folder is new for each test and no case here succeeds, so any print.stl would come
        // from a refused run.
        EXPECT_FALSE(fs::exists(dir / "print.stl"));
    }
}

// On a terminal the converter tells the size after the file's name: the
// solid's with its base, the surface's alone, and a model's map scale.
TEST_F(ConvertPrintSize, TellsTheModelsSizeOnATerminal) {
    // The third size comes from the map scale: 3000 m at 1:250 000 is 12 mm, and 5 mm of height
    // with the 2 mm base makes 7. The OBJ has no base, and its 12.25 is told as 12,3, rounded to
    // one decimal with a comma.
    struct Case {
        fs::path input;
        const char* output;
        std::vector<std::string> options;
        const char* line;
    } const cases[] = {
        {picture,
         "ramp.stl",
         {"--size", "120", "--keep-aspect"},
         "Modèle : 120 × 90 × 12~mm, socle compris\r\n"},
        {picture,
         "ramp.obj",
         {"--size", "120", "--keep-aspect", "--height", "12.25"},
         "Modèle : 120 × 90 × 12,3~mm\r\n"},
        {model,
         "model.3mf",
         {"--scale", "250000", "--height", "5"},
         "Modèle : 12 × 6 × 7~mm, socle compris ; échelle 1:250_000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string output = (dir / c.output).string();
        std::vector<std::string> arguments{c.input.string(), output};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv = cli_test::ConverterArgv(arguments);
        int terminal = -1;
        // The child gets a new terminal as its standard input, output and error, so the converter
        // sees a terminal and both output streams arrive together in what is read here.
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            execv(argv[0], argv.data());
            // Reached only if execv fails; _exit ends the copy of the test process without running
            // its exit handlers or flushing its buffers twice.
            _exit(127);
        }
        std::string seen;
        char buffer[4096];
        // Everything is read before waiting, since a child blocked on a full terminal buffer would
        // never exit. An interrupted read is retried; the end shows as 0 or, on Linux, as an error
        // once the child's side is closed.
        for (ssize_t n;
             (n = read(terminal, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
            if (n > 0) seen.append(buffer, n);
        }
        close(terminal);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
        // The terminal turns each newline into \r\n. The size must come directly after the line
        // with the file's name, so the order of the two lines is checked too.
        EXPECT_NE(seen.find(output + "\r\n" + French(c.line)), std::string::npos) << seen;
    }
}

}  // namespace
