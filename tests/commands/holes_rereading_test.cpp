// "Trous" in the window: a model's holes are filled when its file is read, so
// "comblés" and back read the file again, keeping the crop and the settings.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/picture_cropping.h"
#include "shell/shell_work.h"
#include "tests/commands/program.h"
#include "tests/support/elevation_fixture.h"

namespace {

// Compares terrains read again after a change of "Trous" with terrains opened in that mode from
// the start. Open sets the mode before reading, while Update changes it on a model already shown,
// and the two must give equal heights. Later tests add a crop, a deleted file and an interruption,
// where either the new mode or the whole former state must be left, with nothing in between.
constexpr int kWidth = 6;
constexpr int kHeight = 5;

// Two neighbours, (2, 2) and (3, 2), away from the border, so valid heights surround them.
bool IsHole(int x, int y) { return y == 2 && (x == 2 || x == 3); }

class HolesRereading : public ProgramTest {
public:
    // A ramp with two holes inside it, its lowest valid height at a corner.
    std::filesystem::path Model(bool holes = true) {
        test_support::RasterFixture raster;
        raster.width = kWidth;
        raster.height = kHeight;
        raster.nodata = -9999.0;
        // Samples go row by row, while the mesh's points go column by column. Valid heights run
        // from 100 at (0, 0) to 100 + 20 * 5 + 10 * 4 = 240 at (5, 4).
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                raster.samples.push_back(holes && IsHole(x, y) ? -9999.0 : 100 + 20 * x + 10 * y);
        test_support::WriteModel(Temp("model.tif"), raster);
        return Temp("model.tif");
    }
    void ChooseHoles(std::int32_t mode) {
        // Sets the field only; the mode takes effect with the next opening or update.
        doubles::Select(*shell.panel.Control(Setting::NodataMode), mode);
    }
    // Opened with "Trous" as mode, one grid point a pixel.
    void Open(const std::filesystem::path& model, std::int32_t mode) {
        ChooseHoles(mode);
        // A click toggles the box, and a test may call Open twice, so it is clicked only when it
        // is off.
        if (!platform::IsChecked(*shell.panel.Control(Setting::FullResolution)))
            doubles::Click(*shell.panel.Control(Setting::FullResolution));
        OpenPicture(model);
        ASSERT_EQ(shell.document.terrainLoaded, 1)
            << (doubles::boxes.empty() ? "" : doubles::boxes[0].text);
    }
    void Update(std::int32_t mode) {
        ChooseHoles(mode);
        Press(shell.panel.updateButton);
    }
    std::vector<float> Heights() const {
        std::vector<float> heights;
        for (std::int32_t i = 0; i < shell.document.mesh.pointCount; ++i)
            heights.push_back(shell.document.mesh.points[i].y);
        return heights;
    }
    // The height of pixel (x, y)'s grid point, the grid dense.
    float HeightAt(int x, int y) const { return shell.document.mesh.points[x * kHeight + y].y; }
};

TEST_F(HolesRereading, FillingAndBackReadTheModelAgainAsOpeningItSoWould) {
    Run([&] {
        const auto model = Model();
        Open(model, kNodataFill);
        const std::vector<float> openedFilled = Heights();
        Open(model, kNodataLowest);
        // HeightAt finds a point as x * kHeight + y, which holds only for the dense grid of 6 * 5
        // = 30 points; pixel (2, 2) is then point 12.
        ASSERT_EQ(shell.document.mesh.pointCount, kWidth * kHeight);
        const std::vector<float> lowest = Heights();
        const float bottom = *std::min_element(lowest.begin(), lowest.end());
        EXPECT_EQ(HeightAt(2, 2), bottom) << "a hole left at the lowest level";

        Update(kNodataFill);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.settings.nodataMode, kNodataFill);
        // Exact equality of floats is meant: both ways read the same file with the same settings.
        EXPECT_EQ(Heights(), openedFilled);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (IsHole(x, y)) {
                    EXPECT_GT(HeightAt(x, y), bottom) << x << "," << y;
                }

        Update(kNodataLowest);
        EXPECT_EQ(Heights(), lowest);
        // Cut uses the holes marked at reading, filled or not.
        Update(kNodataFill);
        // Reached once from filled heights and once from the lowest level; the two cut meshes must
        // match, so no filled value may leak into them.
        Update(kNodataCut);
        EXPECT_TRUE(shell.document.mesh.cut);
        const std::vector<float> cutAfterFill = Heights();
        Update(kNodataLowest);
        Update(kNodataCut);
        EXPECT_EQ(Heights(), cutAfterFill);
    });
}

TEST_F(HolesRereading, TheCropStaysOverTheModelReadAgain) {
    Run([&] {
        const auto model = Model();
        // Columns 1 to 4 and rows 1 to 3, so both holes lie inside the crop and the mode still
        // changes its heights.
        const PictureCrop crop{1, 1, 4, 3};
        Open(model, kNodataFill);
        CropShownPicture(shell, crop);
        Settle();
        ASSERT_TRUE(Crops(shell.cropping.crop));
        const std::vector<float> filledCrop = Heights();
        Open(model, kNodataLowest);
        CropShownPicture(shell, crop);
        Settle();
        const std::vector<float> lowestCrop = Heights();
        // Were the two references equal, the loop below could not tell which mode had been
        // applied.
        ASSERT_NE(filledCrop, lowestCrop);

        // The model was last opened at the lowest level, so filling comes first and both rounds
        // are real changes of mode.
        for (const std::int32_t mode : {kNodataFill, kNodataLowest}) {
            SCOPED_TRACE(mode);
            Update(mode);
            EXPECT_TRUE(doubles::boxes.empty());
            EXPECT_EQ(shell.cropping.crop.x, crop.x);
            EXPECT_EQ(shell.cropping.crop.width, crop.width);
            EXPECT_EQ(shell.document.picture.pixelWidth, crop.width);
            // The crop narrows the document's picture, while the whole one stays at hand with its
            // full width.
            EXPECT_EQ(WholePicture(shell).pixelWidth, kWidth);
            EXPECT_EQ(Heights(), mode == kNodataFill ? filledCrop : lowestCrop);
        }
    });
}

TEST_F(HolesRereading, AFileGoneIsToldOnlyWhenItMustBeReadAgain) {
    Run([&] {
        // Without holes, nothing is read: the file is not missed.
        Open(Model(false), kNodataLowest);
        std::filesystem::remove(Temp("model.tif"));
        Update(kNodataFill);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.settings.nodataMode, kNodataFill);

        // Writes the file anew, this time with holes, since the first half removed it.
        Open(Model(), kNodataLowest);
        const std::uint64_t build = shell.document.mesh.build;
        std::filesystem::remove(Temp("model.tif"));
        Update(kNodataFill);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_NE(doubles::boxes[0].text.find("model.tif"), std::string::npos)
            << doubles::boxes[0].text;
        EXPECT_EQ(shell.document.mesh.build, build) << "the terrain shown stays";
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        // The setting and the field's text both return to the mode of the terrain still shown.
        EXPECT_EQ(shell.document.settings.nodataMode, kNodataLowest);
        EXPECT_EQ(shell.panel.Control(Setting::NodataMode)->text, "au plus bas");
    });
}

TEST_F(HolesRereading, EscapeWhileTheModelIsReadAgainLeavesEverythingAsItWas) {
    Run([&] {
        Open(Model(), kNodataLowest);
        // Addresses kept for comparison, not for reading: if they are unchanged at the end,
        // neither the points nor the pixels were replaced.
        const void* points = shell.document.mesh.points.data();
        const void* pixels = shell.document.picture.pixels.data();
        // Written in the work's report and polled by the test while that work runs, hence atomic.
        std::atomic<bool> reached{false};
        // Holds the reading open until a stop is asked for, so that Escape is sure to arrive in
        // the middle of it. Reports of other phases pass straight through.
        shell.work.onReport = [&](const std::string& phase, WorkProgress& progress) {
            if (phase.rfind("Lecture de l'image", 0) != 0) return;
            reached = true;
            while (!progress.StopRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        ChooseHoles(kNodataFill);
        doubles::Click(*shell.panel.updateButton);
        // Waits in steps of 1 ms, at most 20000 of them, so a reading that does not start fails
        // the test instead of hanging it.
        for (int waited = 0; !reached && waited < 20000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(reached);
        doubles::PressEscape(Frame());
        Settle();
        doubles::RunPendingTasks();
        // The hook refers to the local `reached`, so it is taken off before that variable goes.
        shell.work.onReport = nullptr;
        EXPECT_FALSE(WorkRunning(shell));
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        EXPECT_EQ(shell.document.picture.pixels.data(), pixels);
        EXPECT_EQ(shell.document.settings.nodataMode, kNodataLowest);
    });
}

}  // namespace
