// kelvarion-convert's --drape: the drape's pixels read back from the glTF
// texture and the PLY colours, stretched over a plain picture or placed by
// its coordinates on a georeferenced model, and the refusals.
#include <gdal.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/converter_process.h"
#include "tests/cli/glb_reading.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using cli_test::Decoded;
using cli_test::EmbeddedPicture;
using cli_test::Pixels;
using cli_test::Rgb;

using Scratch = test_support::ScratchFolder;

// A picture of 8-bit bands whose pixel (x, y) is colour(x, y).
template <typename Colour>
void WritePicture(const fs::path& path, int width, int height, const Colour& colour,
                  const std::string& driver = "PNG",
                  std::optional<std::vector<double>> transform = std::nullopt, int epsg = 0) {
    test_support::RasterFixture raster;
    raster.driver = driver;
    raster.type = "Byte";
    raster.width = width;
    raster.height = height;
    raster.bands = 3;
    // Sized beforehand because the loops below don't fill it in order: they take a pixel's three
    // bands together, while the samples are stored one whole band after another. In a 16 x 12
    // picture, band 1 of pixel (2, 3) is sample (1 x 12 + 3) x 16 + 2 = 242.
    raster.samples.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                raster.samples[(static_cast<std::size_t>(k) * height + y) * width + x] =
                    colour(x, y)[k];
    raster.transform = transform;
    raster.epsg = epsg;
    test_support::WriteModel(path, raster);
}

// A model of width x height heights, a slope, georeferenced when a
// transform is given (in UTM zone 32 north).
fs::path WriteRelief(const fs::path& path, int width, int height,
                     std::optional<std::vector<double>> transform = std::nullopt) {
    test_support::RasterFixture raster;
    raster.width = width;
    raster.height = height;
    // Heights rise by one from sample to sample, row by row: 100 to 147 for an 8 x 6 model.
    for (int i = 0; i < width * height; ++i)
        raster.samples.push_back(100.0 + i);
    raster.transform = transform;
    // The projection goes with the transform: a model without the one gets no code for the other
    // either.
    raster.epsg = transform ? 32632 : 0;
    test_support::WriteModel(path, raster);
    return path;
}

// The colours of a binary PLY's points, in the grid's order.
std::vector<Rgb> PlyColours(const std::string& file) {
    const std::size_t body = file.find("end_header\n") + 11;
    const std::size_t count = std::stoul(file.substr(file.find("element vertex ") + 15));
    std::vector<Rgb> colours;
    for (std::size_t i = 0; i < count; ++i) {
        // A record is 15 bytes: 12 for the position, as three 4-byte floats, then one byte each
        // for red, green and blue. Any further property in the file's points would shift these
        // offsets.
        const auto* record = reinterpret_cast<const std::uint8_t*>(file.data() + body + 15 * i);
        colours.push_back({record[12], record[13], record[14]});
    }
    return colours;
}

// A drape's pixel (x, y) tells where it is.
Rgb Place(int x, int y) { return {10 * x, 10 * y, 200}; }

TEST(ConvertDrapeTest, GlbCarriesThePlainDrapeStretchedAndCropped) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path / "relief.tif", 8, 6);
    const fs::path drape = scratch.path / "drape.png";
    // Twice the model's size each way, so one model sample spans 2 x 2 pixels of the drape.
    // Place's colours reach 150 and 110 here; its factor of 10 fits a byte only for coordinates up
    // to 25.
    WritePicture(drape, 16, 12, Place);
    const fs::path out = scratch.path / "draped.glb";

    ASSERT_EQ(cli_test::RunConverter({relief, out, "--drape", drape}, scratch.path).status, 0);
    // With no crop, the PNG goes into the GLB byte for byte. The comparison is inside EXPECT_TRUE
    // so that a failure doesn't print two binary files.
    EXPECT_TRUE(EmbeddedPicture(cli_test::ReadFile(out)) == cli_test::ReadFile(drape));

    // Wavefront's texture beside it is the drape too, placed by the model's samples.
    const fs::path obj = scratch.path / "draped.obj";
    ASSERT_EQ(cli_test::RunConverter({relief, obj, "--drape", drape}, scratch.path).status, 0);
    EXPECT_NE(cli_test::ReadFile(scratch.path / "draped.mtl").find("map_Kd draped.png"),
              std::string::npos);
    const Pixels beside = Decoded(scratch.path / "draped.png");
    ASSERT_EQ(beside.width, 16);
    EXPECT_EQ(beside.At(15, 11), Place(15, 11));
    // These are the coordinates of the model's first sample, at the centre of its cell: half a
    // cell of 8 across is 0.5 / 8 = 0.0625, and half a cell of 6 down is 1 - 0.5 / 6 = 0.916667,
    // as v runs upwards.
    EXPECT_NE(cli_test::ReadFile(obj).find("vt 0.062500 0.916667"), std::string::npos);

    // A georeferenced drape over a model that is not is stretched as well.
    const fs::path placed = scratch.path / "drape.tif";
    // The same pixels with coordinates, which have to be ignored here since the relief has none to
    // compare them with.
    WritePicture(placed, 16, 12, Place, "GTiff",
                 std::vector<double>{600000, 10, 0, 5000000, 0, -10}, 32632);
    // The crop starts at sample (2, 3) and takes 4 x 3 of the 8 x 6 samples. Doubled, that is 8 x
    // 6 pixels of the drape from (4, 6), hence the texture's size and the offsets expected below.
    for (const fs::path& picture : {drape, placed}) {
        SCOPED_TRACE(picture);
        // A quarter of the model's width and half its height: the same share of the drape.
        const cli_test::ConverterRun run = cli_test::RunConverter(
            {relief, out, "--drape", picture, "--crop", "2,3,4,3"}, scratch.path);
        ASSERT_EQ(run.status, 0) << run.err;
        // The unnamed stream is closed at the end of this statement, so the whole picture is on
        // disk before Decoded opens it.
        std::ofstream(scratch.path / "texture.png") << EmbeddedPicture(cli_test::ReadFile(out));
        const Pixels texture = Decoded(scratch.path / "texture.png");
        ASSERT_EQ(texture.width, 8);
        ASSERT_EQ(texture.height, 6);
        // Three corners and an inner pixel are enough to show a shift, a flip or a wrong scale, as
        // Place gives a different colour to each pixel.
        for (const auto [x, y] : {std::pair{0, 0}, {7, 0}, {3, 2}, {7, 5}}) {
            EXPECT_EQ(texture.At(x, y), Place(x + 4, y + 6)) << x << "," << y;
        }
    }
}

TEST(ConvertDrapeTest, AGeoreferencedDrapeIsPlacedByItsCoordinates) {
    Scratch scratch;
    // 10 m cells: the model from (500000, 5000000), the drape 4 cells
    // further west and north, larger on every side.
    const fs::path relief = WriteRelief(scratch.path / "relief.tif", 8, 6,
                                        std::vector<double>{500000, 10, 0, 5000000, 0, -10});
    const fs::path drape = scratch.path / "drape.tif";
    // The model's 8 x 6 cells lie over columns 4 to 11 and rows 4 to 9 of these 16 x 14, which
    // leaves 4 spare cells on each side. Cells are the same size in both, so texture pixels can be
    // compared exactly, without blending.
    WritePicture(drape, 16, 14, Place, "GTiff", std::vector<double>{499960, 10, 0, 5000040, 0, -10},
                 32632);
    const struct {
        std::vector<std::string> options;
        // firstX and firstY are the drape's pixel expected at the texture's (0, 0): the margin of
        // 4 cells plus the crop's origin, so 4 + 2 = 6 and 4 + 1 = 5 for the second case.
        int width, height, firstX, firstY;
    } cases[] = {
        {{}, 8, 6, 4, 4},
        {{"--crop", "2,1,5,4"}, 5, 4, 6, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const fs::path glb = scratch.path / "draped.glb";
        const fs::path ply = scratch.path / "draped.ply";
        // Both formats are written from the same arguments, so that the PLY's colours can be
        // checked against the GLB's texture. Full divisions give the PLY one point a sample.
        for (const fs::path& out : {glb, ply}) {
            std::vector<std::string> arguments = {relief, out,           "--drape",
                                                  drape,  "--divisions", "full"};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
            ASSERT_EQ(run.status, 0) << run.err;
        }
        std::ofstream(scratch.path / "texture.png") << EmbeddedPicture(cli_test::ReadFile(glb));
        const Pixels texture = Decoded(scratch.path / "texture.png");
        ASSERT_EQ(texture.width, c.width);
        ASSERT_EQ(texture.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(texture.At(x, y), Place(x + c.firstX, y + c.firstY)) << x << "," << y;
        // A point at a corner of the grid takes the texture's corner pixel.
        const std::vector<Rgb> colours = PlyColours(cli_test::ReadFile(ply));
        ASSERT_EQ(colours.size(), static_cast<std::size_t>(c.width * c.height));
        // The grid's first point is its north-west corner and its last the south-east one, whether
        // points are ordered by rows or by columns.
        EXPECT_EQ(colours.front(), texture.At(0, 0));
        EXPECT_EQ(colours.back(), texture.At(c.width - 1, c.height - 1));
    }
}

TEST(ConvertDrapeTest, PlyPointsTakeTheDrapeAsATextureShowsIt) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path / "relief.tif", 5, 3);
    const fs::path drape = scratch.path / "drape.png";
    // Indexed by row and then column, so the lambda below swaps x and y. The four colours differ
    // in such a way that a swapped axis would show.
    const Rgb corners[2][2] = {{{0, 0, 0}, {200, 0, 100}}, {{0, 200, 50}, {100, 100, 255}}};
    WritePicture(drape, 2, 2, [&](int x, int y) { return corners[y][x]; });
    const fs::path out = scratch.path / "draped.ply";
    const cli_test::ConverterRun run = cli_test::RunConverter(
        {relief, out, "--drape", drape, "--divisions", "full"}, scratch.path);
    ASSERT_EQ(run.status, 0) << run.err;
    // Points in columns of 3, the grid's corners at the pixels' centres
    // and its centre between all four.
    const std::vector<Rgb> colours = PlyColours(cli_test::ReadFile(out));
    // The 5 x 3 samples give 15 points, and point (column, row) is number 3 x column + row. So 2
    // ends the first column, 12 starts the last one, and 7 is column 2, row 1, the centre.
    ASSERT_EQ(colours.size(), 15u);
    EXPECT_EQ(colours[0], corners[0][0]);
    EXPECT_EQ(colours[2], corners[1][0]);
    EXPECT_EQ(colours[12], corners[0][1]);
    EXPECT_EQ(colours[14], corners[1][1]);
    // The mean of the four pixels: red (0 + 200 + 0 + 100) / 4 = 75, green (0 + 0 + 200 + 100) / 4
    // = 75, and blue (0 + 100 + 50 + 255) / 4 = 101.25, stored as 101.
    EXPECT_EQ(colours[7], (Rgb{75, 75, 101}));
}

TEST(ConvertDrapeTest, TheModelsHolesNeedNoCover) {
    Scratch scratch;
    // Its eastern half nodata, which the drape leaves out.
    test_support::RasterFixture raster;
    raster.width = 8;
    raster.height = 6;
    // In each row of 8, columns 0 to 3 hold heights and columns 4 to 7 the nodata value.
    for (int i = 0; i < 48; ++i)
        raster.samples.push_back(i % 8 < 4 ? 100.0 + i : -9999.0);
    raster.nodata = -9999.0;
    raster.transform = std::vector<double>{500000, 10, 0, 5000000, 0, -10};
    raster.epsg = 32632;
    const fs::path relief = scratch.path / "relief.tif";
    test_support::WriteModel(relief, raster);
    const fs::path drape = scratch.path / "west.tif";
    // Its 6 columns run from 499980 to 500040, where the model's fourth column ends: the heights
    // are covered exactly and the holes not at all.
    WritePicture(drape, 6, 6, Place, "GTiff", std::vector<double>{499980, 10, 0, 5000000, 0, -10},
                 32632);
    const fs::path out = scratch.path / "draped.glb";
    const cli_test::ConverterRun run =
        cli_test::RunConverter({relief, out, "--drape", drape}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    // Filling turns the holes into ground that needs a colour, so the very drape accepted above is
    // now refused.
    const cli_test::ConverterRun filled =
        cli_test::RunConverter({relief, out, "--drape", drape, "--nodata", "fill"}, scratch.path);
    EXPECT_EQ(filled.status, 2);
    EXPECT_NE(filled.err.find("ne couvre pas le modèle"), std::string::npos) << filled.err;
}

TEST(ConvertDrapeTest, RefusalsNameTheDrape) {
    Scratch scratch;
    const fs::path relief = WriteRelief(scratch.path / "relief.tif", 8, 6,
                                        std::vector<double>{500000, 10, 0, 5000000, 0, -10});
    // It reaches 500040 while the model reaches 500080, so 4 of the model's 8 columns are
    // uncovered: the 50 % to the east that the message gives.
    WritePicture(scratch.path / "west.tif", 6, 6, Place, "GTiff",
                 std::vector<double>{499980, 10, 0, 5000000, 0, -10}, 32632);
    WritePicture(scratch.path / "far.tif", 6, 6, Place, "GTiff",
                 std::vector<double>{600000, 10, 0, 5000000, 0, -10}, 32632);
    WritePicture(scratch.path / "plain.png", 4, 4, Place);
    // It spreads 100 m or more around the model's origin and covers the model on each side, so
    // that only its sample type can be the reason for the refusal.
    WriteRelief(scratch.path / "heights.tif", 20, 20,
                std::vector<double>{499900, 10, 0, 5000100, 0, -10});
    std::ofstream(scratch.path / "text.png") << "not a picture\n";
    // Status 2 goes with a request that is refused, and status 1 with a drape that can't be read,
    // missing or not a picture. The messages are fragments that begin at the file's name, since
    // the folder before it changes from run to run.
    const struct {
        std::vector<std::string> options;
        const char* output;
        int status;
        std::string named;
    } cases[] = {
        {{"--drape", "@west.tif"},
         "out.glb",
         2,
         "west.tif » ne couvre pas le modèle : 50 % de sa surface restent hors de l'image, à "
         "l'est"},
        {{"--drape", "@far.tif"},
         "out.ply",
         2,
         "far.tif » ne couvre pas le modèle : elle n'en couvre aucune partie"},
        {{"--drape", "@heights.tif"}, "out.glb", 2, "heights.tif » n'a pas de bandes de 8 bits"},
        {{"--drape", "@missing.png"}, "out.glb", 1, "missing.png »"},
        {{"--drape", "@text.png"}, "out.glb", 1, "text.png » n'est pas une image"},
        {{"--drape", "@plain.png"},
         "out.stl",
         2,
         "--drape ne va qu'avec ply, glb, 3mf et wavefront"},
        {{"--drape", "@plain.png", "--colour", "shade"}, "out.glb", 2, "--colour"},
        {{"--drape", "@plain.png", "--tiles", "2x1"}, "out.glb", 2, "--tiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> arguments = {relief.string(), (scratch.path / c.output).string()};
        for (const std::string& option : c.options) {
            // "@name": a file of the scratch folder.
            arguments.push_back(option.starts_with('@') ? (scratch.path / option.substr(1)).string()
                                                        : option);
        }
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // A refusal must come before the output is created. Several cases share a name, so a file
        // left by one would also fail those after it.
        EXPECT_FALSE(fs::exists(scratch.path / c.output));
    }
}

}  // namespace
