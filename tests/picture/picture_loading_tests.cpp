// LoadPicture's refusals with their messages and clean-up, and the records
// it fills for each picture format.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "picture/picture_loading.h"
#include "platform/picture_loader.h"
#include "platform/scripted.h"
#include "terrain/brightness_map.h"
#include "tests/picture/picture_fixtures.h"

namespace {

const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};

Colour WhiteOverBlack(int, int y, int height) { return y < height / 2 ? kWhite : kBlack; }

bool IsEmpty(const PictureImage& image) {
    return image.stream == nullptr && image.picture == nullptr && image.brightness == nullptr;
}

struct Refusal {
    const char* name;
    std::function<std::filesystem::path(const TestDirectory&)> make;
    const char* message;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class LoadRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusal, ShowsItsMessageAndLeavesNothingBehind) {
    TestDirectory directory;
    const std::filesystem::path path = GetParam().make(directory);
    platform::scripted::Reset();
    const int filesBefore = OpenFileCount();
    const int warningsBefore = GlibWarningCount();

    PictureImage image;
    EXPECT_EQ(LoadPicture(image, path.c_str()), 0);

    ASSERT_EQ(platform::scripted::boxes.size(), 1u);
    const platform::scripted::ShownBox& box = platform::scripted::boxes[0];
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_FALSE(box.hasCaption);
    EXPECT_EQ(box.style, platform::MB_OK);
    EXPECT_TRUE(IsEmpty(image));
    EXPECT_EQ(image.pixelWidth, 0);
    EXPECT_EQ(image.himetricWidth, 0);
    EXPECT_EQ(OpenFileCount(), filesBefore);
    EXPECT_EQ(GlibWarningCount(), warningsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LoadRefusal,
    testing::Values(
        Refusal{"Missing", [](const TestDirectory& d) { return d.path / "absent.bmp"; },
                "Fichier manquant"},
        Refusal{"Directory", [](const TestDirectory& d) { return d.path; }, "Fichier manquant"},
        Refusal{"Empty", [](const TestDirectory& d) { return d.Write("empty.bmp", {}); },
                "Fichier corrompu"},
        Refusal{"NamedPipe",
                [](const TestDirectory& d) {
                    const auto pipe = d.path / "pipe.bmp";
                    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
                    return pipe;
                },
                "Fichier corrompu"},
        Refusal{"TextNamedBmp",
                [](const TestDirectory& d) {
                    const std::string text = "Ceci n'est pas une image.\n";
                    return d.Write("text.bmp", {text.begin(), text.end()});
                },
                "Impossible d'obtenir l'interface IPICTURE"},
        Refusal{"MetafileWithoutPlaceableHeader",
                [](const TestDirectory& d) {
                    return d.Write("bare.wmf", MakeWmf(2000, 1000, 1000, false));
                },
                "Impossible d'obtenir l'interface IPICTURE"},
        Refusal{"MetafileWithoutArea",
                [](const TestDirectory& d) { return d.Write("flat.wmf", MakeWmf(2000, 0, 1000)); },
                "Impossible d'obtenir l'interface IPICTURE"},
        Refusal{"BitmapWiderThan16Bits",
                [](const TestDirectory& d) {
                    return d.Write("wide.bmp", MakeBmpHeaderOnly(40000, 10));
                },
                "Image trop grande : 40000 x 10 pixels, au plus 32767 pixels de côté"},
        Refusal{"BitmapOfTooManyPixels",
                [](const TestDirectory& d) {
                    return d.Write("huge.bmp", MakeBmpHeaderOnly(20000, 20000));
                },
                "Image trop grande : 20000 x 20000 pixels, au plus 268435456 pixels en tout"},
        // 20000 units at 48 to the inch: 10583 mm, 40000 pixels at 96 dpi.
        Refusal{"MetafileWiderThan16Bits",
                [](const TestDirectory& d) { return d.Write("wide.wmf", MakeWmf(20000, 100, 48)); },
                "Image trop grande : 40000 x 200 pixels, au plus 32767 pixels de côté"},
        Refusal{"MetafileBelowOnePixel",
                [](const TestDirectory& d) { return d.Write("dot.wmf", MakeWmf(1, 1, 1000)); },
                "Image vide : 0 x 0 pixels"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// sysfs files claim a size of a page and hold a few bytes.
TEST(LoadPicture, FewerBytesThanTheSizeCannotBeRead) {
    const char* path = "/sys/devices/system/cpu/online";
    struct stat status;
    if (stat(path, &status) != 0 || status.st_size <= 0) {
        GTEST_SKIP() << path << " is not there or has no size";
    }
    platform::scripted::Reset();
    PictureImage image;
    EXPECT_EQ(LoadPicture(image, path), 0);
    ASSERT_EQ(platform::scripted::boxes.size(), 1u);
    EXPECT_EQ(platform::scripted::boxes[0].text, "Impossible de lire le fichier");
    EXPECT_TRUE(IsEmpty(image));
}

struct Format {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    int width, height;  // pixels at 96 dpi
    std::int32_t himetricWidth, himetricHeight;
};

void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class LoadFormat : public testing::TestWithParam<Format> {};

TEST_P(LoadFormat, FillsTheRecordWithItsSizes) {
    TestDirectory directory;
    const auto path = directory.Write(std::string("picture.") + GetParam().name, GetParam().make());
    platform::scripted::Reset();
    const int filesBefore = OpenFileCount();
    const int warningsBefore = GlibWarningCount();

    PictureImage image;
    ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    EXPECT_TRUE(platform::scripted::boxes.empty());
    EXPECT_NE(image.stream, nullptr);
    EXPECT_NE(image.picture, nullptr);
    EXPECT_EQ(image.brightness, nullptr);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.himetricWidth, GetParam().himetricWidth);
    EXPECT_EQ(image.himetricHeight, GetParam().himetricHeight);
    EXPECT_EQ(image.pixelWidth, GetParam().width);
    EXPECT_EQ(image.pixelHeight, GetParam().height);
    EXPECT_EQ(OpenFileCount(), filesBefore) << "the file stays open";

    // Top white, bottom black, whatever the format and its compression.
    RenderPicturePixels(image);
    ASSERT_NE(image.brightness, nullptr);
    if (std::string(GetParam().name) != "wmf") {
        EXPECT_NEAR(SampleBrightness(image, 0, 0), 1.0, 0.05);
        EXPECT_NEAR(SampleBrightness(image, image.pixelWidth - 1, image.pixelHeight - 1), 0.0, 0.05);
    }
    EXPECT_EQ(GlibWarningCount(), warningsBefore);

    ReleasePicture(image);
    EXPECT_TRUE(IsEmpty(image));
}

std::vector<std::uint8_t> WhiteOverBlackGif(int width, int height) {
    const Colour palette[4] = {kWhite, kBlack, kBlack, kBlack};
    return MakeGif(width, height, palette, [height](int, int y) { return y < height / 2 ? 0 : 1; });
}

PixelFunction WhiteOverBlackOf(int height) {
    return [height](int x, int y) { return WhiteOverBlack(x, y, height); };
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LoadFormat,
    testing::Values(
        // 100 pixels at 96 dpi: 2645.83 hundredths of a millimetre, and back.
        Format{"bmp", [] { return MakeBmp(100, 100, WhiteOverBlackOf(100)); }, 100, 100, 2646, 2646},
        Format{"jpeg", [] { return MakeSaved("jpeg", 64, 48, WhiteOverBlackOf(48)); }, 64, 48, 1693, 1270},
        Format{"png", [] { return MakeSaved("png", 30, 20, WhiteOverBlackOf(20)); }, 30, 20, 794, 529},
        Format{"tiff", [] { return MakeSaved("tiff", 17, 9, WhiteOverBlackOf(9)); }, 17, 9, 450, 238},
        Format{"gif", [] { return WhiteOverBlackGif(5, 4); }, 5, 4, 132, 106},
        // 2 x 1 inches from the placeable header: 192 x 96 pixels at 96 dpi.
        Format{"wmf", [] { return MakeWmf(2000, 1000, 1000); }, 192, 96, 5080, 2540}),
    [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST(ReleasePicture, TwiceOrOnAnEmptyRecordDoesNothing) {
    PictureImage empty;
    ReleasePicture(empty);
    EXPECT_TRUE(IsEmpty(empty));

    TestDirectory directory;
    const auto path = directory.Write("p.bmp", MakeBmp(8, 8, WhiteOverBlackOf(8)));
    PictureImage image;
    ASSERT_EQ(LoadPicture(image, path.c_str()), 1);
    RenderPicturePixels(image);
    ReleasePicture(image);
    EXPECT_TRUE(IsEmpty(image));
    ReleasePicture(image);
    EXPECT_TRUE(IsEmpty(image));
}

TEST(MulDiv, RoundsToNearestWithAWideIntermediate) {
    EXPECT_EQ(platform::MulDiv(100, 2540, 96), 2646);
    EXPECT_EQ(platform::MulDiv(2646, 96, 2540), 100);
    EXPECT_EQ(platform::MulDiv(3, 1, 2), 2);
    EXPECT_EQ(platform::MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(platform::MulDiv(2000000000, 2000000000, 2000000000), 2000000000);
    EXPECT_EQ(platform::MulDiv(1, 1, 0), -1);
    EXPECT_EQ(platform::MulDiv(2000000000, 4, 1), -1);
}

}  // namespace
