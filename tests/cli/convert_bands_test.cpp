// The converter's --bands: one STL file a band that holds anything, every
// name on its own line, or one 3MF object of a part a band; and the
// refusals, which write nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/elevation_fixture.h"

namespace fs = std::filesystem;

namespace {

class ConvertBands : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvarion-cli-bands-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        picture = (dir / "hill.bmp").string();
        // Greys from 20 to 200: no point reaches level 0.8.
        test_support::WriteBmp(picture, 9, 7, [](int x, int y) {
            return test_support::Grey(static_cast<std::uint8_t>(20 + (x * 13 + y * 11) % 181));
        });
    }
    void TearDown() override { fs::remove_all(dir); }

    cli_test::ConverterRun Convert(std::vector<std::string> arguments) {
        cli_test::ConverterLimits limits;
        limits.cLocale = true;
        return cli_test::RunConverter(std::move(arguments), dir, limits);
    }

    fs::path dir;
    std::string picture;
};

TEST_F(ConvertBands, EveryBandThatHoldsAnythingIsAnStlFileNamedInOrder) {
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "dense");
        const fs::path out = dir / (simplified ? "simplified" : "dense");
        fs::create_directory(out);
        std::vector<std::string> arguments = {
            picture,   (out / "hill").string(), "--format",    "stl",
            "--bands", "0.3,0.5,0.9",           "--divisions", "full"};
        if (simplified) arguments.insert(arguments.end(), {"--simplify", "0.05"});
        const cli_test::ConverterRun run = Convert(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string names;
        for (int k = 1; k <= 3; ++k) {
            const fs::path band = out / ("hill-band-" + std::to_string(k) + ".stl");
            names += band.string() + "\n";
            const std::string bytes = cli_test::ReadFile(band);
            ASSERT_GT(bytes.size(), 84u);
            std::uint32_t count = 0;
            std::memcpy(&count, bytes.data() + 80, 4);
            EXPECT_GT(count, 0u);
            EXPECT_EQ(bytes.size(), 84u + 50u * count);
        }
        // Nothing rises above 0.9: no fourth band.
        EXPECT_EQ(run.out, names);
        EXPECT_FALSE(fs::exists(out / "hill-band-4.stl"));
    }
}

TEST_F(ConvertBands, In3mfTheBandsArePartsOfOneObjectInTheRampsColours) {
    const fs::path out = dir / "hill.3mf";
    const cli_test::ConverterRun run =
        Convert({picture, out.string(), "--bands", "0.3,0.5,0.9", "--ramp", "grey"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, out.string() + "\n");
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("-band-"), std::string::npos);
    std::string listing;
    const std::string command =
        "python3 -c 'import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "sys.stdout.write(z.read(\"Metadata/Slic3r_PE_model.config\").decode() + "
        "z.read(\"3D/3dmodel.model\").decode())' '" +
        out.string() + "'";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            listing.append(buffer, n);
        pclose(pipe);
    }
    // Nothing rises above 0.9: three parts, of three greys.
    const std::regex part("key=\"name\" value=\"terrain-band-(\\d)\"");
    std::string parts;
    for (auto m = std::sregex_iterator(listing.begin(), listing.end(), part);
         m != std::sregex_iterator(); ++m)
        parts += (*m)[1];
    EXPECT_EQ(parts, "123");
    const std::regex colour("<m:color color=\"#([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})\" />");
    std::set<std::string> greys;
    for (auto m = std::sregex_iterator(listing.begin(), listing.end(), colour);
         m != std::sregex_iterator(); ++m) {
        EXPECT_TRUE((*m)[1] == (*m)[2] && (*m)[2] == (*m)[3]) << (*m)[0];
        greys.insert((*m)[1]);
    }
    EXPECT_EQ(greys.size(), 3u);
}

// Metres of a model's relief: a square island of 110 to 190 m in a sea at
// 0 m, cut at 50 and 150 m, then at 50 and 250 m, over which nothing rises.
TEST_F(ConvertBands, WithTheTrueScaleLevelsAreMetres) {
    test_support::RasterFixture raster;
    raster.width = 5;
    raster.height = 5;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            raster.samples.push_back(x == 0 || y == 0 || x == 4 || y == 4 ? 0.0
                                                                          : 100.0 + 10.0 * x * y);
    raster.transform = std::vector<double>{500000, 100, 0, 5000000, 0, -100};
    raster.epsg = 32631;
    const fs::path model = dir / "island.tif";
    test_support::WriteModel(model, raster);
    const struct {
        const char* levels;
        int bands;
    } cases[] = {{"50,150", 3}, {"50,250", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        const fs::path out = dir / (std::string("island-") + c.levels);
        const cli_test::ConverterRun run =
            Convert({model.string(), out.string(), "--format", "stl", "--true-scale", "--bands",
                     c.levels, "--divisions", "4"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string names;
        for (int k = 1; k <= c.bands; ++k)
            names += out.string() + "-band-" + std::to_string(k) + ".stl\n";
        EXPECT_EQ(run.out, names);
    }
}

TEST_F(ConvertBands, BadLevelsOtherFormatsAndOneStreamAreRefused) {
    const std::vector<std::vector<std::string>> refused = {
        {"out.stl", "--bands", "0.5,0.2"},
        {"out.stl", "--bands", "0.2,0.2"},
        {"out.stl", "--bands", "0.2,1.5"},
        {"out.stl", "--bands", "-0.1"},
        {"out.stl", "--bands", "0.2,,0.4"},
        {"out.stl", "--bands", ""},
        {"out.3mf", "--bands", "0.5", "--colour", "height"},
        {"out.stl", "--bands", "0.5", "--ramp", "grey"},
        {"out.ply", "--bands", "0.5"},
        {"out.stl", "--bands", "0.5", "--tiles", "2x1"},
    };
    for (const std::vector<std::string>& c : refused) {
        SCOPED_TRACE(c[0] + " " + c[2]);
        std::vector<std::string> arguments = {picture, (dir / c[0]).string()};
        arguments.insert(arguments.end(), c.begin() + 1, c.end());
        const cli_test::ConverterRun run = Convert(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("--bands"), std::string::npos) << run.err;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().rfind("out", 0), std::string::npos);
    }
    const cli_test::ConverterRun stream =
        Convert({picture, "-", "--format", "stl", "--bands", "0.5"});
    EXPECT_EQ(stream.status, 2);
    EXPECT_NE(stream.err.find("--bands"), std::string::npos) << stream.err;
    EXPECT_EQ(stream.out, "");
}

}  // namespace
