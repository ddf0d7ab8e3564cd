// LoadPicture: its refusals with their messages and clean-up, the pixels it
// decodes for each format, and what ReleasePicture gives back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "picture/picture_loading.h"
#include "platform/picture_loader.h"
#include "shell/picture_opening.h"
#include "terrain/brightness_map.h"
#include "tests/picture/picture_fixtures.h"

namespace {

const Rgba kWhite{255, 255, 255};
const Rgba kBlack{0, 0, 0};
const Rgba kRed{255, 0, 0};

bool IsEmpty(const PictureImage& image) {
    return image.pixels == nullptr && image.pixelWidth == 0 && image.pixelHeight == 0 &&
           image.brightness.values == nullptr;
}

Rgba PixelAt(const PictureImage& image, int x, int y) {
    const std::uint8_t* p =
        image.pixels.data() + 4 * (static_cast<std::size_t>(y) * image.pixelWidth + x);
    return {p[0], p[1], p[2], p[3]};
}

std::string Describe(const Rgba& c) {
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

// Distinct in every pixel, so that a flipped row or swapped channel shows.
Rgba Gradient(int x, int y) {
    return {static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(70 * y + 5),
            static_cast<std::uint8_t>(200 - 30 * x)};
}

Rgba WhiteOverBlack(int, int y, int height) { return y < height / 2 ? kWhite : kBlack; }

// Columns: transparent twice, white, red.
std::vector<std::uint8_t> TransparentGif() {
    const Rgba palette[4] = {kWhite, kRed, kBlack, {0, 255, 0}};
    return MakeGif(4, 3, palette, [](int x, int) { return x < 2 ? 3 : x - 2; });
}
Rgba TransparentGifOverBlack(int x, int) { return x < 2 ? kBlack : x == 2 ? kWhite : kRed; }

struct Refusal {
    const char* name;
    std::function<std::filesystem::path(const TestDirectory&)> make;
    const char* message;  // {} stands for the file's path
};

std::string Naming(std::string message, const std::filesystem::path& path) {
    const std::size_t at = message.find("{}");
    return at == std::string::npos ? message : message.replace(at, 2, path.string());
}

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class LoadRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusal, ShowsItsMessageAndLeavesNothingBehind) {
    TestDirectory directory;
    const std::filesystem::path path = GetParam().make(directory);
    shownMessages.clear();
    const int filesBefore = OpenFileCount();
    const int warningsBefore = GlibWarningCount();

    PictureImage image;
    EXPECT_EQ(LoadPicture(image, path.c_str()), 0);

    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, Naming(GetParam().message, path));
    EXPECT_FALSE(shownMessages[0].hasCaption);
    EXPECT_EQ(shownMessages[0].icon, platform::BoxIcon::None);
    EXPECT_TRUE(IsEmpty(image));
    EXPECT_EQ(OpenFileCount(), filesBefore);
    EXPECT_EQ(GlibWarningCount(), warningsBefore);
}

std::vector<std::uint8_t> PngWithCorruptPixels() {
    std::vector<std::uint8_t> png = MakeSaved("png", 8, 8, [](int, int) { return kRed; });
    const char tag[] = "IDAT";
    const auto idat = std::search(png.begin(), png.end(), tag, tag + 4);
    if (idat == png.end() || png.end() - idat < 8) throw std::runtime_error("no IDAT");
    idat[6] ^= 0xFF;
    return png;
}

std::vector<std::uint8_t> Noise(const char* type) {
    return MakeSaved(type, 64, 64, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x * 7 + y * 13), static_cast<std::uint8_t>(x * x + y),
                    static_cast<std::uint8_t>(x ^ y)};
    });
}

std::vector<std::uint8_t> FirstHalf(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A baseline JPEG whose one scan is repeated: the decoder would work
// through each.
std::vector<std::uint8_t> JpegOfScans(int scans) {
    const std::vector<std::uint8_t> jpeg = Noise("jpeg");
    const std::uint8_t sos[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), sos, sos + 2);
    std::vector<std::uint8_t> out(jpeg.begin(), scan);
    for (int i = 0; i < scans; ++i)
        out.insert(out.end(), scan, jpeg.end() - 2);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Refusal Writing(const char* name, const char* file, std::vector<std::uint8_t> (*make)(),
                const char* message) {
    return {name, [file, make](const TestDirectory& d) { return d.Write(file, make()); }, message};
}

constexpr const char* kCut = "Fichier corrompu : « {} » : l'image est tronquée ou illisible";

// One colour a column. The decoder reads a palette as one block right before
// the rows; these files put their rows after a gap, or hold fewer colours
// than an OS/2 header's 256.
const Rgba kFourColours[] = {kWhite, kRed, {0, 0, 255}, {10, 200, 30}};
Rgba FourColumns(int x, int) { return kFourColours[x % 4]; }

std::vector<std::uint8_t> FourColourBmp(bool os2, std::size_t gap) {
    return test_support::MakeIndexedBmp({6,
                                         3,
                                         {std::begin(kFourColours), std::end(kFourColours)},
                                         [](int x, int) { return x % 4; },
                                         os2,
                                         gap});
}

std::vector<std::uint8_t> WithoutLastByte(std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// 10 x 2: a bit set is black, the first pixel of a row its lowest bit.
std::vector<std::uint8_t> Xbm() {
    return Text(
        "#define picture_width 10\n#define picture_height 2\n"
        "static unsigned char picture_bits[] = {\n   0x01, 0x02, 0xfe, 0x01 };\n");
}
Rgba XbmPixel(int x, int y) {
    const bool set = y == 0 ? x == 0 || x == 9 : x >= 1 && x <= 8;
    return set ? kBlack : kWhite;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LoadRefusal,
    testing::Values(
        Refusal{"Missing", [](const TestDirectory& d) { return d.path / "absent.bmp"; },
                "Fichier manquant : « {} »"},
        Refusal{"Directory", [](const TestDirectory& d) { return d.path; },
                "« {} » est un dossier, pas une image"},
        Writing(
            "Empty", "empty.bmp", [] { return std::vector<std::uint8_t>{}; },
            "Fichier corrompu : « {} » est vide"),
        Refusal{"NamedPipe",
                [](const TestDirectory& d) {
                    const auto pipe = d.path / "pipe.bmp";
                    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
                    return pipe;
                },
                "« {} » n'est pas un fichier ordinaire (tube, périphérique…)"},
        Writing(
            "TextNamedBmp", "text.bmp",
            [] {
                const std::string text = "Ceci n'est pas une image.\n";
                return std::vector<std::uint8_t>(text.begin(), text.end());
            },
            "Impossible d'obtenir l'interface IPICTURE : « {} » n'est pas une image"),
        // The header reads, the pixels do not.
        Writing("CorruptPixelData", "bad.png", PngWithCorruptPixels, kCut),
        // Cut in half: the decoder would fill the rest with black or grey.
        Writing(
            "HalfAPng", "cut.png", [] { return FirstHalf(Noise("png")); }, kCut),
        Writing(
            "HalfAJpeg", "cut.jpg", [] { return FirstHalf(Noise("jpeg")); }, kCut),
        Writing(
            "HalfABmp", "cut.bmp",
            [] { return FirstHalf(test_support::MakeBmp(64, 64, Gradient)); }, kCut),
        Writing(
            "IndexedBmpAfterAGapCutShort", "gap.bmp",
            [] { return WithoutLastByte(FourColourBmp(false, 100)); }, kCut),
        Writing(
            "Os2BmpOfFewColoursCutShort", "os2.bmp",
            [] { return WithoutLastByte(FourColourBmp(true, 0)); }, kCut),
        Writing(
            "XbmWithoutItsHeight", "picture.xbm",
            [] {
                return Text(
                    "#define picture_width 8\nstatic unsigned char picture_bits[] = {\n"
                    "#define picture_height 1\n0x01 };\n");
            },
            "Fichier corrompu : « {} » : son en-tête ne donne pas de taille"),
        Writing(
            "XbmOfAWidthBeyondInt", "picture.xbm",
            [] {
                return Text(
                    "#define picture_width 99999999999999999999\n#define picture_height 1\n"
                    "static unsigned char picture_bits[] = { 0x01 };\n");
            },
            "Image trop grande : « {} » fait 2147483647 x 1 pixels, au plus 32767 pixels de "
            "côté"),
        Writing(
            "HalfAPpm", "cut.ppm", [] { return FirstHalf(MakePpm(64, 64, Gradient)); }, kCut),
        Writing(
            // A TIFF's directory follows its pixels: half of one has no header.
            "HalfATiff", "cut.tiff", [] { return FirstHalf(Noise("tiff")); },
            "Fichier corrompu : « {} » : son en-tête ne donne pas de taille"),
        Writing(
            "HalfAGif", "cut.gif", [] { return FirstHalf(TransparentGif()); }, kCut),
        Writing(
            "JpegOfTooManyScans", "scans.jpg", [] { return JpegOfScans(101); },
            "Image refusée : « {} » est un JPEG de 101 passes, au plus 100 : son décodage "
            "prendrait trop de temps"),
        // Formats whose size is only known once decoded, named by their bytes.
        Writing(
            "Svg", "picture.png",
            [] {
                const std::string svg =
                    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
                return std::vector<std::uint8_t>(svg.begin(), svg.end());
            },
            "Format d'image refusé : « {} » est une image SVG, dont la taille ne se connaît "
            "qu'après l'avoir décodée entière"),
        Writing(
            "IcnsAroundAPng", "icon.png", [] { return MakeIcns(MakeSaved("png", 4, 4, Gradient)); },
            "Format d'image refusé : « {} » est une image ICNS, dont la taille ne se "
            "connaît qu'après l'avoir décodée entière"),
        Writing(
            "MetafileWithoutPlaceableHeader", "bare.wmf",
            [] { return MakeWmf(2000, 1000, 1000, false); },
            "Format d'image refusé : « {} » est un métafichier sans en-tête de placement, "
            "dont la taille est inconnue"),
        Writing(
            "MetafileWithoutArea", "flat.wmf", [] { return MakeWmf(2000, 0, 1000); },
            "Fichier corrompu : « {} » : son en-tête ne donne pas de taille"),
        // libwmf gives up on a record of no size, with words on the terminal.
        Writing(
            "MetafileRecordOfNoSize", "zero.wmf",
            [] {
                return MakeWmfWithRecords(2000, 1000, 1000, {0, 0, 0x0324});
            },
            kCut),
        Writing(
            "BitmapWiderThan16Bits", "wide.bmp",
            [] { return test_support::MakeBmpHeaderOnly(40000, 10); },
            "Image trop grande : « {} » fait 40000 x 10 pixels, au plus 32767 pixels de côté"),
        Writing(
            "BitmapOfTooManyPixels", "huge.bmp",
            [] { return test_support::MakeBmpHeaderOnly(20000, 20000); },
            "Image trop grande : « {} » fait 20000 x 20000 pixels, au plus 268468225 pixels "
            "en tout"),
        // 20000 units at 48 to the inch: 40000 pixels at 96 dpi.
        Writing(
            "MetafileWiderThan16Bits", "wide.wmf", [] { return MakeWmf(20000, 100, 48); },
            "Image trop grande : « {} » fait 40000 x 200 pixels, au plus 32767 pixels de "
            "côté"),
        Writing(
            "MetafileBelowOnePixel", "dot.wmf", [] { return MakeWmf(1, 1, 1000); },
            "Image vide : « {} » fait 0 x 0 pixels")),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// sysfs files claim a size of a page and hold a few bytes.
TEST(LoadPicture, FewerBytesThanTheSizeCannotBeRead) {
    const char* path = "/sys/devices/system/cpu/online";
    struct stat status;
    if (stat(path, &status) != 0 || status.st_size <= 0) {
        GTEST_SKIP() << path << " is not there or has no size";
    }
    shownMessages.clear();
    PictureImage image;
    EXPECT_EQ(LoadPicture(image, path), 0);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, std::string("Impossible de lire « ") + path +
                                         " » : le fichier est plus court que sa taille annoncée");
    EXPECT_TRUE(IsEmpty(image));
}

// Peak address space of this process, and its size now, in KiB.
long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::atol(line.c_str() + std::strlen(field) + 1);
        }
    }
    return -1;
}

// Every header here claims a picture of 800 MB or more and holds 64 bytes of
// pixels, which the BMP decoder would happily pad out with zeros: only a
// buffer never made keeps the peak low. A child process starts with its peak
// at its current size, so earlier tests cannot hide one.
TEST(LoadPicture, MakesNoPixelBufferForAnOversizeHeader) {
    TestDirectory directory;
    const auto tooMany = directory.Write("many.bmp", test_support::MakeBmpHeaderOnly(20000, 20000));
    const auto tooWide = directory.Write("wide.bmp", test_support::MakeBmpHeaderOnly(32768, 8192));
    const std::vector<std::uint8_t> largest = test_support::MakeBmpHeaderOnly(16384, 16384);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long before = StatusKib("VmSize:");
        PictureImage image;
        const int loaded =
            LoadPicture(image, tooMany.c_str()) + LoadPicture(image, tooWide.c_str());
        int width = 0;
        int height = 0;
        const bool sized =
            platform::ReadPictureSize(largest.data(), largest.size(), 96, width, height);
        const long rise = StatusKib("VmPeak:") - before;
        const long values[] = {loaded, sized, width, height, rise};
        const ssize_t written = write(report[1], values, sizeof values);
        _exit(written == sizeof values ? 0 : 1);
    }
    close(report[1]);
    long values[5] = {};
    const ssize_t got = read(report[0], values, sizeof values);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof values));
    EXPECT_EQ(values[0], 0) << "both refused";
    EXPECT_EQ(values[1], 1);
    EXPECT_EQ(values[2], 16384);
    EXPECT_EQ(values[3], 16384);
    EXPECT_LT(values[4], 128 * 1024) << "KiB of address space taken";
}

// The most divisions, 16384, need 16385 pixels a side: such a picture gets
// past the size limits to the caller's own check, the one refused beside it
// by its count of pixels alone.
TEST(LoadPicture, TakesThePictureOfTheMostDivisionsToTheCallersCheck) {
    TestDirectory directory;
    struct Case {
        int width, height;
        const char* refusal;  // of the size limits, empty when the caller is asked
    };
    const Case cases[] = {
        {16385, 16385, ""},
        {16386, 16385, "au plus 268468225 pixels en tout"},
    };
    for (const Case& c : cases) {
        const auto path =
            directory.Write("most.bmp", test_support::MakeBmpHeaderOnly(c.width, c.height));
        int askedWidth = 0;
        int askedHeight = 0;
        const PictureSizeCheck check = [&](std::int32_t width, std::int32_t height) {
            askedWidth = width;
            askedHeight = height;
            return std::string("refusé par l'appelant");
        };
        PictureImage image;
        std::string message;
        EXPECT_EQ(ReadPictureFile(image, path.c_str(), message, nullptr, check),
                  WorkResult::Refused);
        if (*c.refusal == '\0') {
            EXPECT_EQ(message, "refusé par l'appelant");
            EXPECT_EQ(askedWidth, c.width);
            EXPECT_EQ(askedHeight, c.height);
        } else {
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
            EXPECT_EQ(askedWidth, 0) << "the caller is not asked";
        }
    }
}

struct Format {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    int width, height;
    PixelFunction expected;  // over black; alpha ignored
    int tolerance;           // per channel, for lossy formats
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class LoadFormat : public testing::TestWithParam<Format> {};

TEST_P(LoadFormat, DecodesItsPixelsTopDownOverBlack) {
    const Format& format = GetParam();
    TestDirectory directory;
    const auto path = directory.Write(std::string("picture.") + format.name, format.make());
    shownMessages.clear();
    const int filesBefore = OpenFileCount();
    const int warningsBefore = GlibWarningCount();

    PictureImage image;
    ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(image.pixelWidth, format.width);
    EXPECT_EQ(image.pixelHeight, format.height);
    ASSERT_NE(image.pixels.data(), nullptr);
    EXPECT_EQ(image.brightness.values.data(), nullptr) << "the map is the caller's to make";
    EXPECT_EQ(OpenFileCount(), filesBefore) << "the file stays open";
    EXPECT_EQ(GlibWarningCount(), warningsBefore);

    int mismatches = 0;
    for (int y = 0; y < image.pixelHeight && mismatches < 5; ++y) {
        for (int x = 0; x < image.pixelWidth && mismatches < 5; ++x) {
            const Rgba got = PixelAt(image, x, y);
            const Rgba want = format.expected(x, y);
            const bool close = std::abs(got.red - want.red) <= format.tolerance &&
                               std::abs(got.green - want.green) <= format.tolerance &&
                               std::abs(got.blue - want.blue) <= format.tolerance &&
                               got.alpha == 255;
            if (!close) {
                ++mismatches;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Describe(got)
                              << ", expected " << Describe({want.red, want.green, want.blue});
            }
        }
    }
    ReleasePicture(image);
}

// Colour x alpha / 255, rounded to nearest: (1, 1, 1) at alpha 128 stays 1.
const Rgba kTranslucent[] = {
    {200, 100, 1, 128}, {255, 255, 255, 0}, {9, 8, 7, 255}, {255, 60, 0, 1}};
const Rgba kTranslucentOverBlack[] = {{100, 50, 1}, {0, 0, 0}, {9, 8, 7}, {1, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadFormat,
    testing::Values(
        Format{"bmp", [] { return test_support::MakeBmp(5, 3, Gradient); }, 5, 3, Gradient, 0},
        Format{"BmpAfterAGap", [] { return FourColourBmp(false, 100); }, 6, 3, FourColumns, 0},
        Format{"Os2BmpOfFourColours", [] { return FourColourBmp(true, 0); }, 6, 3, FourColumns, 0},
        Format{"Os2BmpAfterAGap", [] { return FourColourBmp(true, 20); }, 6, 3, FourColumns, 0},
        Format{"xbm", Xbm, 10, 2, XbmPixel, 0},
        Format{"tiff", [] { return MakeSaved("tiff", 5, 3, Gradient); }, 5, 3, Gradient, 0},
        Format{"gif", TransparentGif, 4, 3, TransparentGifOverBlack, 0},
        Format{"png",
               [] { return MakeSaved("png", 4, 1, [](int x, int) { return kTranslucent[x]; }); }, 4,
               1, [](int x, int) { return kTranslucentOverBlack[x]; }, 0},
        Format{"jpeg",
               [] {
                   return MakeSaved("jpeg", 16, 16,
                                    [](int x, int y) { return WhiteOverBlack(x, y, 16); });
               },
               16, 16, [](int x, int y) { return WhiteOverBlack(x, y, 16); }, 12}),
    [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// A placeable metafile takes the screen's resolution: 2 x 1 inches. Its
// rectangle is red, the rest of its frame nothing, so black.
TEST(LoadPicture, RasterisesAMetafileAtTheScreensResolution) {
    struct Case {
        int dotsPerInch, width, height;
    };
    TestDirectory directory;
    const auto path = directory.Write("box.wmf", MakeWmf(2000, 1000, 1000));
    for (const Case c : {Case{96, 192, 96}, Case{120, 240, 120}}) {
        SCOPED_TRACE(c.dotsPerInch);
        screenDotsPerInch = c.dotsPerInch;
        shownMessages.clear();
        const int warningsBefore = GlibWarningCount();
        PictureImage image;
        const int loaded = LoadPicture(image, path.c_str());
        screenDotsPerInch = 96;
        ASSERT_EQ(loaded, 1);
        EXPECT_TRUE(shownMessages.empty());
        EXPECT_EQ(image.pixelWidth, c.width);
        EXPECT_EQ(image.pixelHeight, c.height);
        EXPECT_EQ(Describe(PixelAt(image, c.width / 2, c.height / 2)), Describe({255, 0, 0, 255}));
        EXPECT_EQ(Describe(PixelAt(image, 2, 2)), Describe({0, 0, 0, 255}));
        EXPECT_EQ(Describe(PixelAt(image, c.width - 3, c.height - 3)), Describe({0, 0, 0, 255}));
        EXPECT_EQ(GlibWarningCount(), warningsBefore);
        ReleasePicture(image);
    }
}

// The map the caller made goes with the pixels (a leak shows under LSan).
TEST(ReleasePicture, FreesPixelsAndMapOnceAndIgnoresAnEmptyRecord) {
    PictureImage empty;
    ReleasePicture(empty);
    EXPECT_TRUE(IsEmpty(empty));

    TestDirectory directory;
    const auto path = directory.Write("p.bmp", test_support::MakeBmp(8, 8, Gradient));
    PictureImage image;
    ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    ASSERT_EQ(ComputeBrightnessMap(image.pixels.data(), image.pixelWidth, image.pixelHeight,
                                   image.brightness),
              WorkResult::Done);
    ReleasePicture(image);
    EXPECT_TRUE(IsEmpty(image));
    ReleasePicture(image);
    EXPECT_TRUE(IsEmpty(image));
}

}  // namespace
