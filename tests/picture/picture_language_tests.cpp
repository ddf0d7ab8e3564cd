// The refusals of opening and draping in English and in French: each a
// whole sentence of the catalogue, with the file's name, the numbers and the
// sides put in their places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/drape_picture.h"
#include "picture/picture_loading.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/language.h"

namespace {

struct Messages {
    std::string french;
    std::string english;
};

std::string OpeningRefusal(const std::filesystem::path& path, const PictureReading& reading = {}) {
    PictureImage image;
    std::string message;
    EXPECT_EQ(ReadPictureFile(image, path.c_str(), message, nullptr, {}, reading),
              WorkResult::Refused);
    return message;
}

// A relief of 8 x 6 pixels of 10 m in UTM 32N, and a drape of 6 x 6 of the
// same pixels whose corner is at (west, north).
std::string DrapeRefusal(const TestDirectory& directory, double west, double north) {
    test_support::RasterFixture relief;
    relief.width = 8;
    relief.height = 6;
    for (int i = 0; i < 48; ++i)
        relief.samples.push_back(100.0 + i);
    relief.transform = std::vector<double>{500000, 10, 0, 5000000, 0, -10};
    relief.epsg = 32632;
    const std::filesystem::path model = directory.path / "relief.tif";
    test_support::WriteModel(model, relief);

    test_support::RasterFixture drape;
    drape.type = "Byte";
    drape.width = 6;
    drape.height = 6;
    drape.bands = 3;
    drape.samples.assign(6 * 6 * 3, 200.0);
    drape.transform = std::vector<double>{west, 10, 0, north, 0, -10};
    drape.epsg = 32632;
    const std::filesystem::path picture = directory.path / "drape.tif";
    test_support::WriteModel(picture, drape);

    PictureImage read;
    std::string message;
    EXPECT_EQ(ReadPictureFile(read, model.c_str(), message), WorkResult::Done) << message;
    PictureImage draped;
    EXPECT_EQ(ReadDrape(picture.c_str(), read, draped, message), DrapeOutcome::Refused);
    return message;
}

// Both languages from one process, French before and after English.
void ExpectBoth(const std::function<std::string()>& refusal, const Messages& expected) {
    EXPECT_EQ(refusal(), expected.french);
    {
        test_support::ScopedLanguage english("en");
        EXPECT_EQ(refusal(), expected.english);
    }
    EXPECT_EQ(refusal(), expected.french);
}

TEST(PictureLanguage, OpeningRefusals) {
    TestDirectory directory;
    const std::filesystem::path text = directory.Write("text.bmp", {'n', 'o', '\n'});
    const std::string t = text.string();
    const std::filesystem::path grid = directory.Write("grid.asc", {'n', 'o', '\n'});
    const std::string g = grid.string();
    const std::filesystem::path missing = directory.path / "absent.png";
    const std::string m = missing.string();
    PictureReading box;
    box.box = GroundBox{6.0, 45.0, 6.5, 45.5};
    PictureReading crop;
    crop.crop = PictureCrop{2, 0, 1, 1};
    const std::vector<std::uint8_t> bmp = test_support::MakeBmp(2, 1, [](int, int) {
        return Rgba{0, 0, 0};
    });
    const std::filesystem::path small = directory.Write("small.bmp", bmp);
    const std::string s = small.string();

    const struct {
        std::filesystem::path path;
        PictureReading reading;
        Messages expected;
    } cases[] = {
        {text,
         {},
         {"Impossible d'obtenir l'interface IPICTURE : « " + t + " » n'est pas une image",
          "Cannot get the IPICTURE interface: “" + t + "” is not a picture"}},
        // The reason is one of ours, put after the sentence.
        {grid,
         {},
         {"Impossible de lire « " + g + " » : aucun lecteur de modèles de terrain ne le reconnaît",
          "Cannot read “" + g + "”: no elevation model reader recognises it"}},
        {missing, {}, {"Fichier manquant : « " + m + " »", "Missing file: “" + m + "”"}},
        {small,
         box,
         {"« " + s + " » n'est pas un modèle géoréférencé",
          "“" + s + "” is not a georeferenced model"}},
        {small,
         crop,
         {"la zone 2,0,1,1 sort de « " + s + " », qui fait 2 x 1 pixels",
          "the crop 2,0,1,1 goes beyond “" + s + "”, which is 2 × 1 pixels"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        ExpectBoth([&] { return OpeningRefusal(c.path, c.reading); }, c.expected);
    }
}

TEST(PictureLanguage, DrapeCoverageTellsTheShareAndTheSides) {
    const struct {
        double west;
        double north;
        const char* french;  // after the file's name
        const char* english;
    } cases[] = {
        {499980, 5000000,
         " ne couvre pas le modèle : 50 % de sa surface restent hors de l'image, à l'est",
         " does not cover the model: 50% of its area is left outside the picture, to the east"},
        // Two sides, joined as the language joins the last of a list.
        {499980, 4999980,
         " ne couvre pas le modèle : 67 % de sa surface restent hors de l'image, au nord et à "
         "l'est",
         " does not cover the model: 67% of its area is left outside the picture, to the north "
         "and to the east"},
        {600000, 5000000, " ne couvre pas le modèle : elle n'en couvre aucune partie",
         " does not cover the model: it covers no part of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.french);
        TestDirectory directory;
        const std::string named = (directory.path / "drape.tif").string();
        ExpectBoth([&] { return DrapeRefusal(directory, c.west, c.north); },
                   {"Image à draper refusée : « " + named + " »" + c.french,
                    "Picture to drape refused: “" + named + "”" + c.english});
    }
}

}  // namespace
