// kelvarion-convert's --colour and --ramp: the ramp's colours read back from
// PLY, glTF and 3MF at the lowest, highest and middle points, and the
// refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/cli/glb_reading.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/linear_colour.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = test_support::ScratchFolder;

struct ColouredPoint {
    float x, y, z;
    std::uint8_t rgb[3];
};

// A model of 5 x 3 heights from 100 to 300, 200 in the middle.
fs::path WriteRelief(const fs::path& folder) {
    test_support::RasterFixture raster;
    raster.width = 5;
    raster.height = 3;
    raster.samples = {100, 150, 250, 150, 250, 150, 250, 200, 150, 250, 250, 150, 250, 150, 300};
    const fs::path path = folder / "relief.tif";
    test_support::WriteModel(path, raster);
    return path;
}

std::vector<ColouredPoint> PlyPoints(const std::string& file) {
    const std::size_t body = file.find("end_header\n");
    const std::size_t count = std::stoul(file.substr(file.find("element vertex ") + 15));
    std::vector<ColouredPoint> points(count);
    for (std::size_t i = 0; i < count && body != std::string::npos; ++i) {
        const char* record = file.data() + body + 11 + 15 * i;
        std::memcpy(&points[i], record, 12);
        std::memcpy(points[i].rgb, record + 12, 3);
    }
    return points;
}

// The positions and colours of a .glb of 15 points laid out as the writer
// lays it: the positions first, then either COLOR_0 after 32 bytes a point,
// 8 bytes each (linear 16-bit channels, made sRGB bytes again), or the
// texture, one pixel a point of the dense grid of 5 x 3 (point p on column
// p / 3, row p % 3), whichever is smaller.
std::vector<ColouredPoint> GlbPoints(const std::string& file, const fs::path& folder) {
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, file.data() + 12, 4);
    const std::string json = file.substr(20, jsonLength);
    const char* bin = file.data() + 20 + jsonLength + 8;
    std::vector<ColouredPoint> points(15);
    for (std::size_t i = 0; i < points.size(); ++i)
        std::memcpy(&points[i], bin + 12 * i, 12);
    if (json.find("\"COLOR_0\"") == std::string::npos) {
        std::ofstream(folder / "texture.png") << cli_test::EmbeddedPicture(file);
        const cli_test::Pixels texture = cli_test::Decoded(folder / "texture.png");
        EXPECT_EQ(texture.width, 5);
        EXPECT_EQ(texture.height, 3);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const cli_test::Rgb rgb = texture.At(static_cast<int>(i / 3), static_cast<int>(i % 3));
            for (int c = 0; c < 3; ++c)
                points[i].rgb[c] = static_cast<std::uint8_t>(rgb[c]);
        }
        return points;
    }
    EXPECT_NE(
        json.find("\"componentType\":5123,\"count\":15,\"type\":\"VEC3\",\"normalized\":true"),
        std::string::npos);
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::uint16_t linear[3];
        std::memcpy(linear, bin + 32 * points.size() + 8 * i, 6);
        for (int c = 0; c < 3; ++c)
            points[i].rgb[c] = test_support::SrgbOfLinear(linear[c]);
    }
    return points;
}

// The first 15 vertices of a 3MF model, the terrain's points, their height
// as y, each of the colour its triangles give its corners.
std::vector<ColouredPoint> ThreeMfPoints(const fs::path& path) {
    std::string model;
    const std::string command =
        "python3 -c 'import sys, zipfile\n"
        "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(\"3D/3dmodel.model\").decode())' '" +
        path.string() + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            model.append(buffer, n);
        pclose(pipe);
    }
    std::vector<std::uint32_t> palette;
    const std::regex colour("<m:color color=\"#([0-9A-F]{6})\" />");
    for (auto m = std::sregex_iterator(model.begin(), model.end(), colour);
         m != std::sregex_iterator(); ++m)
        palette.push_back(static_cast<std::uint32_t>(std::stoul((*m)[1], nullptr, 16)));
    std::vector<ColouredPoint> points;
    const std::regex vertex("<vertex x=\"([^\"]+)\" y=\"([^\"]+)\" z=\"([^\"]+)\" />");
    for (auto m = std::sregex_iterator(model.begin(), model.end(), vertex);
         m != std::sregex_iterator() && points.size() < 15; ++m)
        points.push_back({std::stof((*m)[1]), std::stof((*m)[3]), std::stof((*m)[2]), {}});
    const std::regex triangle(
        "v1=\"(\\d+)\" v2=\"(\\d+)\" v3=\"(\\d+)\" pid=\"\\d+\" p1=\"(\\d+)\" "
        "p2=\"(\\d+)\" p3=\"(\\d+)\"");
    for (auto m = std::sregex_iterator(model.begin(), model.end(), triangle);
         m != std::sregex_iterator(); ++m)
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = std::stoul((*m)[1 + k]);
            const std::uint32_t rgb = palette.at(std::stoul((*m)[4 + k]));
            if (v >= points.size()) continue;
            for (int c = 0; c < 3; ++c)
                points[v].rgb[c] = static_cast<std::uint8_t>(rgb >> (16 - 8 * c));
        }
    return points;
}

// A name of the scratch folder for "@name", else name as it is.
std::string InFolder(const std::string& name, const fs::path& folder) {
    return name.starts_with('@') ? (folder / name.substr(1)).string() : name;
}

TEST(ConvertColourTest, RampColoursReachLowestMiddleAndHighestPoints) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path);
    std::ofstream(scratch.path / "ramp.txt") << "# sea to summit\n100 0 0 0\n300:200:100:50\n";
    const struct {
        const char* ramp;
        std::uint8_t low[3], middle[3], high[3];
    } cases[] = {
        {"@ramp.txt", {0, 0, 0}, {100, 50, 25}, {200, 100, 50}},
        {"grey", {0, 0, 0}, {127, 127, 127}, {255, 255, 255}},
        {"viridis", {68, 1, 84}, {33, 145, 140}, {253, 231, 37}},
    };
    for (const auto& c : cases) {
        for (const char* format : {"ply", "glb", "3mf"}) {
            SCOPED_TRACE(std::string(c.ramp) + " in " + format);
            const fs::path out = scratch.path / (std::string("coloured.") + format);
            const cli_test::ConverterRun run = cli_test::RunConverter(
                {relief.string(), out.string(), "--divisions", "full", "--colour", "height",
                 "--ramp", InFolder(c.ramp, scratch.path)},
                scratch.path);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string file = cli_test::ReadFile(out);
            const std::vector<ColouredPoint> points = std::string(format) == "ply" ? PlyPoints(file)
                                                      : std::string(format) == "glb"
                                                          ? GlbPoints(file, scratch.path)
                                                          : ThreeMfPoints(out);
            ASSERT_EQ(points.size(), 15u);
            const auto [lowest, highest] = std::minmax_element(
                points.begin(), points.end(),
                [](const ColouredPoint& a, const ColouredPoint& b) { return a.y < b.y; });
            const float half = (lowest->y + highest->y) / 2;
            const auto middle = std::find_if(
                points.begin(), points.end(),
                [half](const ColouredPoint& p) { return std::abs(p.y - half) < 1e-4; });
            ASSERT_NE(middle, points.end());
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(lowest->rgb[k], c.low[k]);
                EXPECT_EQ(middle->rgb[k], c.middle[k]);
                EXPECT_EQ(highest->rgb[k], c.high[k]);
            }
        }
    }
}

TEST(ConvertColourTest, WithoutColoursTheFilesAreThoseOfThePicture) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path);
    for (const char* format : {"ply", "glb"}) {
        SCOPED_TRACE(format);
        const fs::path plain = scratch.path / (std::string("plain.") + format);
        const fs::path picture = scratch.path / (std::string("picture.") + format);
        ASSERT_EQ(cli_test::RunConverter({relief.string(), plain.string()}, scratch.path).status,
                  0);
        ASSERT_EQ(cli_test::RunConverter({relief.string(), picture.string(), "--colour", "picture"},
                                         scratch.path)
                      .status,
                  0);
        const std::string bytes = cli_test::ReadFile(plain);
        EXPECT_EQ(bytes.find("red"), std::string::npos);
        EXPECT_EQ(bytes.find("COLOR_0"), std::string::npos);
        EXPECT_TRUE(bytes == cli_test::ReadFile(picture));
    }
}

TEST(ConvertColourTest, RefusalsNameWhatIsRefused) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path);
    std::ofstream(scratch.path / "bad.txt") << "100 0 0 0\n200 0 0\n";
    std::ofstream(scratch.path / "empty.txt") << "# nothing\n\n";
    fs::create_directories(scratch.path / "folder.txt");
    const struct {
        std::vector<std::string> options;
        std::string output;
        int status;
        std::string named;
    } cases[] = {
        {{"--colour", "rainbow"}, "out.ply", 2, "« rainbow »"},
        {{"--colour", "height", "--ramp", "sunset"}, "out.ply", 2, "« sunset »"},
        {{"--colour", "height", "--ramp", "@bad.txt"}, "out.ply", 2, "bad.txt », ligne 2"},
        {{"--colour", "height", "--ramp", "@empty.txt"}, "out.ply", 2, "empty.txt »"},
        {{"--colour", "height", "--ramp", "@missing.txt"}, "out.ply", 1, "missing.txt »"},
        {{"--colour", "height", "--ramp", "@folder.txt"}, "out.ply", 1, "folder.txt »"},
        {{"--colour", "shade"}, "out.stl", 2, "stl"},
        {{"--ramp", "grey"}, "out.ply", 2, "--ramp"},
        {{"--colour", "shade", "--ramp", "grey"}, "out.ply", 2, "--ramp"},
        {{"--colour", "height", "--tiles", "2x1"}, "out.ply", 2, "--tiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> arguments = {relief.string(), (scratch.path / c.output).string()};
        for (const std::string& option : c.options) {
            arguments.push_back(InFolder(option, scratch.path));
        }
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(scratch.path / c.output));
    }
}

}  // namespace
