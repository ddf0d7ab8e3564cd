// kelvarion-convert's colours as a texture: Wavefront's .mtl and PNG beside
// the .obj, read back through each point's vt, and glTF's choice between
// the colour image and vertex colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/picture_loader.h"
#include "tests/cli/converter_process.h"
#include "tests/support/elevation_fixture.h"

namespace fs = std::filesystem;

namespace {

// Converts a small slope or ramp with its colours and checks that points of the mesh land on the
// right pixels. ObjPoints and GlbPoints reduce both formats to heights with texture coordinates
// counted from the top, so that LowMiddleHigh and Picture::At serve either one. Each test owns a
// Scratch folder, and comparing its Entries with an exact list shows files that are missing, left
// over or misnamed. The other tests look at refused command lines, failed writes and the form in
// which a .glb carries its colours.
struct Scratch {
    // The process number keeps test programs that run side by side apart. Tests within one process
    // share the name, so each relies on the destructor of the one before having cleared the
    // folder.
    Scratch()
        : path(fs::temp_directory_path() / ("kelvarion-texture-" + std::to_string(getpid()))) {
        fs::create_directories(path);
        // The temporary stream closes at the end of the statement, so the ramp is on disk before
        // the converter starts.
        std::ofstream(path / "ramp.txt") << "100 0 0 0\n300 200 100 50\n";
    }
    ~Scratch() { fs::remove_all(path); }
    // Names of the entries but the converter's own stdout and stderr, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout" && name != "stderr") names.push_back(name);
        }
        // A directory is listed in no particular order; sorting lets the tests compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path path;
};

// With 41 pixels a 24-bit BMP row takes 123 bytes, so Bmp below has to pad it.
constexpr int kWidth = 41;
constexpr int kHeight = 30;

// Heights from 100 in the north-west corner to 300 in the south-east, 200
// in the two others: the ramp of ramp.txt gives black, (100, 50, 25) and
// (200, 100, 50) there.
fs::path WriteSlope(const fs::path& folder) {
    test_support::RasterFixture raster;
    raster.width = kWidth;
    raster.height = kHeight;
    // Rows go from north to south. The corner x = 40, y = 0 gets 100 + 100 + 0 = 200, and x = 40,
    // y = 29 gets 300.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            raster.samples.push_back(100.0 + 100.0 * x / (kWidth - 1) + 100.0 * y / (kHeight - 1));
    const fs::path path = folder / "slope.tif";
    test_support::WriteModel(path, raster);
    return path;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel that (u, v) falls in, v from the top, on the picture's edges
    // clamped.
    const std::uint8_t* At(double u, double v) const {
        // With a width of 41, u = 0.5 gives 20.5 and so column 20, while u = 1 gives 41 and is
        // brought back to column 40. The picture must have pixels, as clamp needs its upper limit
        // not to lie below the lower one.
        const int x = std::clamp(static_cast<int>(std::floor(u * width)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(std::floor(v * height)), 0, height - 1);
        return rgba.data() + 4 * (static_cast<std::size_t>(y) * width + x);
    }
};

Picture DecodePng(const std::string& bytes) {
    Picture picture;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The size is read first because the decoder is told which width and height to deliver.
    EXPECT_TRUE(platform::ReadPictureSize(data, bytes.size(), 96, picture.width, picture.height));
    platform::DecodeFailure failure = platform::DecodeFailure::None;
    std::uint8_t* pixels =
        platform::DecodePicturePixels(data, bytes.size(), picture.width, picture.height, failure);
    EXPECT_NE(pixels, nullptr);
    // EXPECT_NE does not leave the function, so a failed decoding must be kept away from the copy;
    // the picture then has no pixels.
    if (pixels != nullptr) {
        picture.rgba.assign(pixels, pixels + 4 * picture.width * picture.height);
        // The pixels belong to the caller and are released with free once copied.
        std::free(pixels);
    }
    return picture;
}

// A point's height and where it falls on the texture, v from the top.
struct PlacedPoint {
    float height;
    double u, v;
};

// The lowest, a middle and the highest of points.
std::vector<PlacedPoint> LowMiddleHigh(const std::vector<PlacedPoint>& points) {
    // The points must not be empty, since both iterators are dereferenced; the callers assert the
    // number of points first.
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(),
        [](const PlacedPoint& a, const PlacedPoint& b) { return a.height < b.height; });
    // The middle is taken from the heights in the file, so it holds whatever scale the converter
    // gave them. On the slope of 40 x 29 cells only the north-east and south-west corners lie at
    // half height, because 40 and 29 have no common divisor.
    const float half = (lowest->height + highest->height) / 2;
    const auto middle = std::find_if(points.begin(), points.end(), [half](const PlacedPoint& p) {
        return std::abs(p.height - half) < 1e-4;
    });
    EXPECT_NE(middle, points.end());
    // When no middle point was found, the failure is already recorded and the lowest stands in, so
    // that the end iterator is not dereferenced.
    return {*lowest, middle == points.end() ? *lowest : *middle, *highest};
}

// The .obj's points with their vt, their heights along Z with upZ, else Y;
// every corner must name its point's own vt.
std::vector<PlacedPoint> ObjPoints(const std::string& obj, bool upZ) {
    std::vector<PlacedPoint> points;
    std::vector<std::pair<double, double>> texcoords;
    std::istringstream lines(obj);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            float x, y, z;
            words >> x >> y >> z;
            // The texture coordinates stay 0 until the whole file is read, as they come on lines
            // of their own.
            points.push_back({upZ ? z : y, 0, 0});
        } else if (kind == "vt") {
            double u, v;
            words >> u >> v;
            texcoords.emplace_back(u, v);
        } else if (kind == "f") {
            for (std::string corner; words >> corner;) {
                // stoi stops at the slash, so 12/12 gives 12 here and the part after the slash
                // gives 12 again below. Equal numbers are what allows points and coordinates to be
                // paired by their index further down.
                const int point = std::stoi(corner);
                const int texcoord = std::stoi(corner.substr(corner.find('/') + 1));
                EXPECT_EQ(point, texcoord) << line;
            }
        }
    }
    EXPECT_EQ(points.size(), texcoords.size());
    // The loop ends with the shorter list, so a wrong count is reported above without reading past
    // either one.
    for (std::size_t i = 0; i < points.size() && i < texcoords.size(); ++i) {
        points[i].u = texcoords[i].first;
        // Wavefront counts v from the bottom and Picture::At from the top, so a v of 1 becomes 0,
        // the first row.
        points[i].v = 1.0 - texcoords[i].second;
    }
    return points;
}

std::string GlbJson(const std::string& glb) {
    std::uint32_t length = 0;
    // A .glb starts with a header of 12 bytes, then the length and type of the JSON chunk in 4
    // bytes each, so the text begins at byte 20. The length includes the padding, which lets
    // callers find the next chunk from the size of the returned string.
    std::memcpy(&length, glb.data() + 12, 4);
    return glb.substr(20, length);
}

// The number after key at or past from in json.
std::size_t NumberAfter(const std::string& json, const std::string& key, std::size_t from = 0) {
    // The number ends at the first character that is not a digit. The key has to occur at or past
    // from, because the result of a failed search is not told apart.
    return std::stoul(json.substr(json.find(key, from) + key.size()));
}

// The embedded picture of a .glb, through its image's buffer view.
std::string GlbImage(const std::string& glb) {
    const std::string json = GlbJson(glb);
    // The image names its buffer view by number, counted from 0.
    const std::size_t view = NumberAfter(json, "\"images\":[{\"bufferView\":");
    std::size_t at = json.find("\"bufferViews\":[");
    // Each step goes to the next "},{" and 2 further, onto the brace that opens the following
    // view, so view 3 takes three steps. This holds as long as the views contain no objects of
    // their own.
    for (std::size_t i = 0; i < view; ++i)
        at = json.find("},{", at) + 2;
    const std::size_t offset = NumberAfter(json, "\"byteOffset\":", at);
    const std::size_t length = NumberAfter(json, "\"byteLength\":", at);
    // The offset counts from the start of the binary data, which lies past the 20 bytes before the
    // JSON, the JSON itself and the 8 bytes that head the second chunk.
    return glb.substr(20 + json.size() + 8 + offset, length);
}

// The .glb's points with their texture coordinates, as the writer lays them
// out: positions, then normals, then the coordinates.
std::vector<PlacedPoint> GlbPoints(const std::string& glb) {
    const std::string json = GlbJson(glb);
    // The first count in the JSON is taken as the number of points, so an accessor of the points'
    // data has to come before that of the indices.
    const std::size_t count = NumberAfter(json, "\"count\":");
    const char* bin = glb.data() + 20 + json.size() + 8;
    std::vector<PlacedPoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        float position[3], texcoord[2];
        // memcpy reads the floats without asking for an aligned address. Positions and normals
        // take 12 bytes a point each, so the coordinates start at 24 * count, which is 29520 for
        // the 1230 points of the dense slope.
        std::memcpy(position, bin + 12 * i, 12);
        std::memcpy(texcoord, bin + 24 * count + 8 * i, 8);
        // Y is up in glTF and its v already counts from the top, so nothing is turned over here.
        points[i] = {position[1], texcoord[0], texcoord[1]};
    }
    return points;
}

// The colours must match exactly; the fourth byte, the opacity, is not looked at.
void ExpectColour(const std::uint8_t* pixel, std::array<int, 3> colour) {
    EXPECT_EQ(pixel[0], colour[0]);
    EXPECT_EQ(pixel[1], colour[1]);
    EXPECT_EQ(pixel[2], colour[2]);
}

TEST(ConvertTextureTest, WavefrontPointsFallOnTheirColoursInThePictureBesideIt) {
    Scratch scratch;
    const fs::path slope = WriteSlope(scratch.path);
    const struct {
        std::vector<std::string> options;
        std::array<int, 3> low, middle, high;
    } cases[] = {
        {{"--colour", "height", "--ramp", (scratch.path / "ramp.txt").string()},
         {0, 0, 0},
         {100, 50, 25},
         {200, 100, 50}},
        // A model's picture is its grey levels.
        {{"--colour", "picture"}, {0, 0, 0}, {128, 128, 128}, {255, 255, 255}},
        {{"--colour", "height", "--ramp", "grey", "--up", "z"},
         {0, 0, 0},
         {127, 127, 127},
         {255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[1]);
        // The capital extension must still choose the Wavefront format and be kept in the file's
        // name, while the two files beside it get small letters.
        std::vector<std::string> arguments = {
            slope.string(), (scratch.path / "Relief.OBJ").string(), "--divisions", "full"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string named = (scratch.path / "Relief.").string();
        // Each file is named on its own line, the .obj first, then the material, then the picture.
        EXPECT_EQ(run.out, named + "OBJ\n" + named + "mtl\n" + named + "png\n");
        EXPECT_EQ(scratch.Entries(),
                  (std::vector<std::string>{"Relief.OBJ", "Relief.mtl", "Relief.png", "ramp.txt",
                                            "slope.tif"}));
        const std::string obj = cli_test::ReadFile(scratch.path / "Relief.OBJ");
        // The material is named without its folder, so the three files can be moved together.
        EXPECT_NE(obj.find("\r\nmtllib Relief.mtl\r\n"), std::string::npos);
        EXPECT_NE(obj.find("\r\nusemtl terrain\r\n"), std::string::npos);
        const std::string mtl = cli_test::ReadFile(scratch.path / "Relief.mtl");
        EXPECT_NE(mtl.find("newmtl terrain\r\n"), std::string::npos);
        EXPECT_NE(mtl.find("\r\nmap_Kd Relief.png\r\n"), std::string::npos);
        const Picture picture = DecodePng(cli_test::ReadFile(scratch.path / "Relief.png"));
        // The picture has one pixel for each sample of the model, so a point's colour can be
        // compared without allowing for blending between pixels.
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        // Only the case that ends in --up z has its heights along Z.
        const std::vector<PlacedPoint> points = ObjPoints(obj, c.options.back() == "z");
        // Full resolution makes one point of each pixel, 41 x 30 = 1230. LowMiddleHigh needs this
        // to have held, hence the assertion.
        ASSERT_EQ(points.size(), std::size_t{kWidth * kHeight});
        const std::vector<PlacedPoint> placed = LowMiddleHigh(points);
        ExpectColour(picture.At(placed[0].u, placed[0].v), c.low);
        ExpectColour(picture.At(placed[1].u, placed[1].v), c.middle);
        ExpectColour(picture.At(placed[2].u, placed[2].v), c.high);
        // Removing the files keeps one case's output from passing for that of the next.
        for (const char* name : {"Relief.OBJ", "Relief.mtl", "Relief.png"})
            fs::remove(scratch.path / name);
    }
}

TEST(ConvertTextureTest, WavefrontWithoutColourIsTheObjAlone) {
    Scratch scratch;
    const fs::path slope = WriteSlope(scratch.path);
    const cli_test::ConverterRun run = cli_test::RunConverter(
        {slope.string(), (scratch.path / "plain.obj").string()}, scratch.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"plain.obj", "ramp.txt", "slope.tif"}));
    const std::string obj = cli_test::ReadFile(scratch.path / "plain.obj");
    EXPECT_EQ(obj.find("mtllib"), std::string::npos);
    // The texture coordinates do not depend on the colour: the four of them are written although
    // no picture goes with them.
    EXPECT_NE(obj.find("\r\n# No. texture coordinates 4:\r\nvt 0 0\r\n"), std::string::npos);
}

// A failure of any of the three files leaves the old ones as they were and
// no new one, whichever fails.
TEST(ConvertTextureTest, WavefrontFailureLeavesNoneOfItsFilesNew) {
    Scratch scratch;
    const fs::path slope = WriteSlope(scratch.path);
    const struct {
        const char* what;
        bool pictureIsFolder;
        rlim_t fileSize;
    } cases[] = {
        {"the picture cannot be made", true, 0},
        {"the .obj outgrows the file size limit", false, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both old files are written afresh for each case, so a failure in the first cannot spoil
        // the second.
        for (const char* name : {"old.obj", "old.mtl"})
            std::ofstream(scratch.path / name) << "old\n";
        // A folder under the picture's name cannot be replaced by a file, so the picture fails
        // whatever the state of the other two.
        if (c.pictureIsFolder) fs::create_directories(scratch.path / "old.png");
        cli_test::ConverterLimits limits;
        limits.fileSize = c.fileSize;
        const cli_test::ConverterRun run =
            cli_test::RunConverter({slope.string(), (scratch.path / "old.obj").string(),
                                    "--divisions", "full", "--colour", "shade"},
                                   scratch.path, limits);
        EXPECT_EQ(run.status, 1);
        // The message names the .obj the user asked for, even when it is the picture that failed.
        EXPECT_NE(run.err.find("old.obj"), std::string::npos) << run.err;
        std::vector<std::string> left = {"old.mtl", "old.obj", "ramp.txt", "slope.tif"};
        // Position 2 lies between old.obj and ramp.txt, where the sorted listing has the folder.
        if (c.pictureIsFolder) left.insert(left.begin() + 2, "old.png");
        EXPECT_EQ(scratch.Entries(), left);
        EXPECT_EQ(cli_test::ReadFile(scratch.path / "old.obj"), "old\n");
        EXPECT_EQ(cli_test::ReadFile(scratch.path / "old.mtl"), "old\n");
        // The second case needs the name free again; where there is no folder, remove_all does
        // nothing.
        fs::remove_all(scratch.path / "old.png");
    }
}

TEST(ConvertTextureTest, WavefrontColourRefusals) {
    Scratch scratch;
    const fs::path slope = WriteSlope(scratch.path);
    // An argument that starts with @ stands for a file in the scratch folder. Status 2 goes with
    // arguments refused as such, status 1 with the clash between the output and the model.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string named;
    } cases[] = {
        {{"-", "--format", "wavefront", "--colour", "height"}, 2, "sortie standard"},
        {{"@out.obj", "--colour", "picture", "--tiles", "2x1"}, 2, "--tiles"},
        {{"@bad\nname.obj", "--colour", "height"}, 2, "caractère de contrôle"},
        // Its picture would replace the model it is made from.
        {{"@slope.obj", "--colour", "height", "--divisions", "full"}, 1, "slope.obj"},
    };
    // The model under a name whose .png is itself.
    test_support::RasterFixture png;
    png.driver = "PNG";
    png.type = "Byte";
    png.width = 4;
    png.height = 3;
    png.samples = std::vector<double>(12, 7.0);
    test_support::WriteModel(scratch.path / "slope.png", png);
    // The bytes are kept to show at the end that no refused run touched the model.
    const std::string picture = cli_test::ReadFile(scratch.path / "slope.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // Only the last case reads slope.png: its output slope.obj would put its picture under
        // that very name. The others read the slope.
        std::vector<std::string> arguments = {
            c.named == "slope.obj" ? (scratch.path / "slope.png").string() : slope.string()};
        for (const std::string& argument : c.arguments) {
            arguments.push_back(argument.starts_with('@')
                                    ? (scratch.path / argument.substr(1)).string()
                                    : argument);
        }
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // File names are printed for files written, so a refused run prints none.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(scratch.Entries(),
                  (std::vector<std::string>{"ramp.txt", "slope.png", "slope.tif"}));
    }
    EXPECT_EQ(cli_test::ReadFile(scratch.path / "slope.png"), picture);
}

// The colour image goes in as the texture when its PNG is smaller than
// vertex colours, as for a dense grid; a simplified mesh of a few points
// takes COLOR_0.
TEST(ConvertTextureTest, GltfTakesTheSmallerOfTextureAndVertexColours) {
    Scratch scratch;
    const fs::path slope = WriteSlope(scratch.path);
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified" : "dense");
        const fs::path out = scratch.path / "coloured.glb";
        std::vector<std::string> arguments = {
            slope.string(), out.string(), "--divisions", "full",
            "--colour",     "height",     "--ramp",      (scratch.path / "ramp.txt").string()};
        if (simplified) arguments.insert(arguments.end(), {"--simplify", "0.01"});
        const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string glb = cli_test::ReadFile(out);
        const std::string json = GlbJson(glb);
        // Exactly one of the two forms may appear: vertex colours in the simplified file, an image
        // in the dense one.
        EXPECT_EQ(json.find("\"COLOR_0\"") != std::string::npos, simplified);
        EXPECT_EQ(json.find("\"images\"") != std::string::npos, !simplified);
        // The simplified file has no image, so there is nothing to decode.
        if (simplified) continue;
        const Picture picture = DecodePng(GlbImage(glb));
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        const std::vector<PlacedPoint> points = GlbPoints(glb);
        ASSERT_EQ(points.size(), std::size_t{kWidth * kHeight});
        const std::vector<PlacedPoint> placed = LowMiddleHigh(points);
        ExpectColour(picture.At(placed[0].u, placed[0].v), {0, 0, 0});
        ExpectColour(picture.At(placed[1].u, placed[1].v), {100, 50, 25});
        ExpectColour(picture.At(placed[2].u, placed[2].v), {200, 100, 50});
    }
}

// A grey ramp of kWidth x kHeight as a 24-bit BMP, whose pixels the glTF
// file must carry re-encoded, and as a PNG, whose bytes it carries as read.
std::vector<std::uint8_t> GreyRamp() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The divisor is 41 + 30 - 2 = 69, so the value runs from 0 in the first corner to 255
            // in the last; x = 20, y = 14 gives 255 * 34 / 69 = 125. Green falls as red rises and
            // blue stays at 7, so channels in the wrong order show up.
            const auto grey = static_cast<std::uint8_t>(255 * (x + y) / (kWidth + kHeight - 2));
            rgba.insert(rgba.end(), {grey, static_cast<std::uint8_t>(255 - grey), 7, 255});
        }
    return rgba;
}

std::string Bmp(const std::vector<std::uint8_t>& rgba) {
    // Rows of a BMP are filled up to a multiple of 4 bytes: 123 becomes 126 / 4 * 4 = 124.
    const int row = (3 * kWidth + 3) / 4 * 4;
    // 54 bytes of headers and 30 rows of 124 bytes make 3774. The zeros stand for the fields not
    // set below, among them no compression, and for the padding.
    std::string bytes(54 + row * kHeight, '\0');
    // Writes the low byte first, as BMP wants it, whatever the byte order of the machine.
    const auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    // The pixels start right after the file header of 14 bytes and the information header of 40.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // A positive height means that the rows are stored from the bottom, so the first one
            // in the file is row 29 of the picture.
            const std::uint8_t* pixel = rgba.data() + 4 * ((kHeight - 1 - y) * kWidth + x);
            // BMP stores blue, green and red, the reverse of the source's order.
            for (int c = 0; c < 3; ++c)
                bytes[54 + y * row + 3 * x + c] = static_cast<char>(pixel[2 - c]);
        }
    return bytes;
}

// The converter lets the decoded pixels go once the map is made: the files
// that carry the picture must still have it whole, dense and simplified.
TEST(ConvertTextureTest, GltfCarriesThePictureWhateverTheMesh) {
    Scratch scratch;
    const std::vector<std::uint8_t> rgba = GreyRamp();
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(rgba.data(), kWidth, kHeight, png));
    std::ofstream(scratch.path / "ramp.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(scratch.path / "ramp.bmp", std::ios::binary) << Bmp(rgba);
    for (const char* name : {"ramp.png", "ramp.bmp"}) {
        for (const bool simplified : {false, true}) {
            SCOPED_TRACE(std::string(name) + (simplified ? " simplified" : " dense"));
            const fs::path out = scratch.path / "textured.glb";
            // No --colour is given, so it is the picture itself that has to arrive in the file,
            // also when the mesh has few points.
            std::vector<std::string> arguments = {(scratch.path / name).string(), out.string(),
                                                  "--divisions", "full"};
            if (simplified) arguments.insert(arguments.end(), {"--simplify", "0.01"});
            const cli_test::ConverterRun run = cli_test::RunConverter(arguments, scratch.path);
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string image = GlbImage(cli_test::ReadFile(out));
            if (std::string(name) == "ramp.png") {
                // A PNG has to be embedded byte for byte, so the files are compared and not their
                // pixels.
                EXPECT_EQ(image, std::string(png.begin(), png.end()));
            } else {
                // The BMP is encoded anew and the bytes may differ; what counts is that all
                // pixels, opacity included, come back unchanged.
                EXPECT_EQ(DecodePng(image).rgba, rgba);
            }
        }
    }
}

}  // namespace
