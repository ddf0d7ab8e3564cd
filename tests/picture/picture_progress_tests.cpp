// Reading a picture under a WorkProgress, by each road the loader takes: the
// decoder's 8-bit pictures, 16-bit pictures and elevation models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/picture_loading.h"
#include "tests/picture/picture_fixtures.h"
#include "tests/support/elevation_fixture.h"

namespace {

using test_support::RasterFixture;

// Writes one picture for each reading road and reads it twice through ReadPictureFile. The first
// read records what WorkProgress is told: fractions from 0 to 1 that never go back, under a single
// phase name. The second read gets a progress already stopped and must leave the image empty. Both
// reads share one PictureImage, so the second starts on a filled record.
struct PictureCase {
    const char* name;
    std::filesystem::path path;
};

// One picture of each road, 300 x 200 so that the 16-bit rows come in
// several batches.
std::vector<PictureCase> WritePictures(const TestDirectory& directory) {
    constexpr int kWidth = 300, kHeight = 200;
    const auto level = [](int x, int y) { return (x * 7 + y * 3) % 256; };
    RasterFixture sixteen;
    sixteen.driver = "PNG";
    sixteen.type = "UInt16";
    RasterFixture model;
    model.type = "Float32";
    for (RasterFixture* raster : {&sixteen, &model}) {
        raster->width = kWidth;
        raster->height = kHeight;
        // Rows are appended top to bottom, the order of the raster's samples. The largest sample
        // is 255 * 200 = 51000, which still fits UInt16.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                raster->samples.push_back(level(x, y) * 200.0);
    }
    const std::vector<PictureCase> cases = {
        {"8-bit", directory.path / "eight.bmp"},
        {"16-bit", directory.path / "sixteen.png"},
        {"model", directory.path / "model.tif"},
    };
    test_support::WriteBmp(cases[0].path, kWidth, kHeight, [&](int x, int y) {
        return test_support::Grey(static_cast<std::uint8_t>(level(x, y)));
    });
    test_support::WriteModel(cases[1].path, sixteen);
    test_support::WriteModel(cases[2].path, model);
    return cases;
}

TEST(PictureProgress, EachRoadIsToldFromNothingUpToWholeAndStops) {
    const TestDirectory directory;
    for (const PictureCase& c : WritePictures(directory)) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, double>> told;
        WorkProgress progress(
            [&](const std::string& phase, double fraction) { told.emplace_back(phase, fraction); });
        PictureImage image;
        std::string message;
        ASSERT_EQ(ReadPictureFile(image, c.path.c_str(), message, &progress), WorkResult::Done)
            << message;
        // Two reports at least, so that front() and back() exist and the 0 and the 1 are separate
        // calls.
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told.front().second, 0.0);
        EXPECT_EQ(told.back().second, 1.0);
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].first, "Lecture de l'image") << i;
            if (i > 0) {
                EXPECT_GE(told[i].second, told[i - 1].second) << i;
            }
        }

        WorkProgress stopped;
        // Stopping before the read begins makes the outcome independent of timing.
        stopped.RequestStop();
        EXPECT_EQ(ReadPictureFile(image, c.path.c_str(), message, &stopped), WorkResult::Stopped);
        // The image still held the finished picture of the first read, so these checks show that a
        // stopped read clears what was there.
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_TRUE(image.brightness.values.empty());
        EXPECT_EQ(image.pixelWidth, 0);
    }
}

}  // namespace
