// The crop dragged on the preview: the terrain built from the window of the
// picture it covers, as from that window cut out beforehand, the whole
// picture still shown; a double click takes it whole again.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/shell_work.h"
#include "tests/commands/program.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/elevation_fixture.h"

using platform::MouseButton;
using platform::Window;

namespace {

class PreviewCrop : public ProgramTest {
public:
    // An 8 x 4 picture whose every pixel has a grey of its own.
    static test_support::Rgba Pixel(int x, int y) {
        return test_support::Grey(static_cast<std::uint8_t>(x * 30 + y * 7));
    }
    std::filesystem::path Picture() {
        test_support::WriteBmp(Temp("whole.bmp"), 8, 4, Pixel);
        return Temp("whole.bmp");
    }
    // The same window of it, cut out beforehand.
    std::filesystem::path CutOut(const PictureCrop& crop) {
        test_support::WriteBmp(Temp("cut.bmp"), crop.width, crop.height,
                               [&](int x, int y) { return Pixel(crop.x + x, crop.y + y); });
        return Temp("cut.bmp");
    }

    Window& Preview() const { return *shell.previewPanel; }
    // Where the preview last drew the whole picture.
    platform::Rect PictureArea() const {
        EXPECT_FALSE(Preview().pictures.empty());
        return Preview().pictures.empty() ? platform::Rect{}
                                          : Preview().pictures.back().destination;
    }
    // The preview position inside the picture's pixel (x, y), a quarter in.
    std::pair<int, int> At(int x, int y) const {
        const platform::Rect area = PictureArea();
        const int width = Preview().pictures.back().sourceWidth;
        const int height = Preview().pictures.back().sourceHeight;
        return {area.x + (4 * x + 1) * area.width / (4 * width),
                area.y + (4 * y + 1) * area.height / (4 * height)};
    }
    // A left drag from pixel (x0, y0) to pixel (x1, y1), the work it started done.
    void Drag(int x0, int y0, int x1, int y1, MouseButton button = MouseButton::Left) {
        doubles::DragMouse(Preview(), button, At(x0, y0), At(x1, y1));
        Settle();
        doubles::DispatchPaints();
    }
};

bool SameCrop(const PictureCrop& a, const PictureCrop& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST_F(PreviewCrop, ADragCropsTheTerrainAsTheWindowCutOutAndADoubleClickUndoesIt) {
    Run([&] {
        OpenPicture(Picture());
        Press(shell.panel.Control(Setting::FullResolution));
        Press(shell.panel.updateButton);
        ASSERT_EQ(shell.document.mesh.pointCount, 8 * 4);

        // Dragged: the rectangle over the whole picture, nothing built yet.
        doubles::PressMouse(Preview(), MouseButton::Left, At(2, 1).first, At(2, 1).second);
        doubles::MoveMouse(Preview(), At(5, 2).first, At(5, 2).second);
        doubles::DispatchPaints();
        ASSERT_EQ(Preview().outlines.size(), 2u) << "dark and light";
        EXPECT_EQ(Preview().outlines[0].rect.x, At(2, 1).first);
        EXPECT_EQ(Preview().outlines[0].rect.y, At(2, 1).second);
        EXPECT_FALSE(WorkRunning(shell));
        doubles::ReleaseMouse(Preview(), MouseButton::Left, At(5, 2).first, At(5, 2).second);
        EXPECT_TRUE(WorkRunning(shell)) << "built off the window's thread";
        Settle();
        doubles::DispatchPaints();

        // Every pixel it touched, the terrain of that window alone.
        const PictureCrop crop{2, 1, 4, 2};
        EXPECT_TRUE(SameCrop(shell.cropping.crop, crop));
        EXPECT_EQ(shell.document.picture.pixelWidth, 4);
        EXPECT_EQ(shell.document.picture.pixelHeight, 2);
        ReferenceTerrain cut(CutOut(crop), 3, 1, 10.0);
        ASSERT_TRUE(cut.built);
        ASSERT_EQ(shell.document.mesh.pointCount, cut.mesh.pointCount);
        for (std::int32_t i = 0; i < cut.mesh.pointCount; ++i) {
            EXPECT_EQ(shell.document.mesh.points[i].y, cut.mesh.points[i].y) << i;
            EXPECT_EQ(shell.document.mesh.points[i].x, cut.mesh.points[i].x) << i;
        }
        EXPECT_EQ(shell.panel.gridLabel->text, "3 × 1");
        EXPECT_EQ(Frame().statusText.rfind("Grille 3 × 1 ·", 0), 0u) << Frame().statusText;
        // The whole picture stays shown, the crop drawn over it.
        ASSERT_FALSE(Preview().pictures.empty());
        EXPECT_EQ(Preview().pictures.back().sourceWidth, 8);
        EXPECT_EQ(Preview().pictures.back().sourceHeight, 4);
        const platform::Rect area = PictureArea();
        ASSERT_EQ(Preview().outlines.size(), 2u);
        EXPECT_EQ(Preview().outlines[0].rect.x, area.x + area.width / 4);
        EXPECT_EQ(Preview().outlines[0].rect.width, area.width / 2);
        EXPECT_EQ(Preview().outlines[0].rect.height, area.height / 2);

        // A new crop is of the whole picture, not of the crop; one dragged
        // beyond the picture stops at its edge.
        doubles::DragMouse(Preview(), MouseButton::Left, {area.x - 40, area.y - 40}, At(0, 0));
        Settle();
        EXPECT_TRUE(SameCrop(shell.cropping.crop, PictureCrop{0, 0, 1, 1}));
        EXPECT_EQ(shell.document.mesh.pointCount, 1) << "full resolution of one pixel";

        // A click, a right drag and a drag across no pixel crop nothing.
        const TerrainPoint* points = shell.document.mesh.points.data();
        doubles::DragMouse(Preview(), MouseButton::Left, At(3, 3),
                           {At(3, 3).first + 2, At(3, 3).second});
        Drag(4, 0, 7, 3, MouseButton::Right);
        doubles::DragMouse(Preview(), MouseButton::Left, {area.x - 30, area.y + 5},
                           {area.x - 5, area.y + 20});
        EXPECT_FALSE(WorkRunning(shell));
        EXPECT_EQ(shell.document.mesh.points.data(), points);

        // A double click: the whole picture again.
        doubles::DoubleClick(Preview(), At(1, 1).first, At(1, 1).second);
        Settle();
        doubles::DispatchPaints();
        EXPECT_FALSE(Crops(shell.cropping.crop));
        EXPECT_EQ(shell.cropping.whole.pixels.data(), nullptr);
        EXPECT_EQ(shell.document.picture.pixelWidth, 8);
        EXPECT_EQ(shell.document.mesh.pointCount, 8 * 4);
        EXPECT_TRUE(Preview().outlines.empty());
        EXPECT_EQ(shell.panel.gridLabel->text, "7 × 3");

        // A picture opened afresh comes whole.
        Drag(2, 1, 5, 2);
        ASSERT_TRUE(Crops(shell.cropping.crop));
        OpenPicture(Picture());
        EXPECT_FALSE(Crops(shell.cropping.crop));
        EXPECT_EQ(shell.document.picture.pixelWidth, 8);
        platform::Repaint(Preview());
        doubles::DispatchPaints();
        EXPECT_TRUE(Preview().outlines.empty());
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(PreviewCrop, NothingIsCroppedWithoutATerrainNorWhileWorkRuns) {
    Run([&] {
        doubles::DragMouse(Preview(), MouseButton::Left, {10, 10}, {100, 100});
        EXPECT_FALSE(WorkRunning(shell));
        EXPECT_TRUE(PreviewShowsPrompt());
        OpenPicture(Picture());
        // "Mise à jour" at work: the drag is ignored.
        doubles::Click(*shell.panel.updateButton);
        ASSERT_TRUE(WorkRunning(shell));
        doubles::DragMouse(Preview(), MouseButton::Left, At(1, 1), At(5, 2));
        Settle();
        doubles::DispatchPaints();
        EXPECT_FALSE(Crops(shell.cropping.crop));
        EXPECT_FALSE(WorkRunning(shell));
    });
}

// A crop the settings cannot be built over: said, and everything stays.
TEST_F(PreviewCrop, ACropTheSettingsCannotBeBuiltOverIsRefusedInABox) {
    Run([&] {
        OpenPicture(Picture());
        Press(shell.panel.Control(Setting::FullResolution));
        doubles::Type(*shell.panel.Control(Setting::MaxError), "1");
        Press(shell.panel.updateButton);
        Drag(2, 1, 5, 2);
        const TerrainPoint* points = shell.document.mesh.points.data();
        // One pixel across: no cell to simplify.
        Drag(3, 0, 3, 3);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text,
                  "Pas de simplification sans cases : il faut au moins une division en X et en "
                  "Z.\nL'image reste cadrée comme avant.");
        EXPECT_EQ(doubles::boxes[0].caption, "Recadrage");
        EXPECT_TRUE(SameCrop(shell.cropping.crop, PictureCrop{2, 1, 4, 2}));
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        EXPECT_EQ(shell.document.picture.pixelWidth, 4);
    });
}

// The files of a cropped terrain are those of the window cut out, texture
// included.
TEST_F(PreviewCrop, ExportsWriteTheCroppedTerrain) {
    Run([&] {
        OpenPicture(Picture());
        Drag(1, 0, 6, 2);
        const PictureCrop crop{1, 0, 6, 3};
        ASSERT_TRUE(SameCrop(shell.cropping.crop, crop));
        const std::vector<std::string> expected = ReferenceExports(CutOut(crop), false);
        for (std::size_t i = 0; i < std::size(kExports); ++i) {
            const ExportCase& c = kExports[i];
            SCOPED_TRACE(c.id);
            const std::string typed = Temp("cropped-" + std::to_string(c.id)).string();
            Answer(typed);
            ChooseOnly(c.id);
            EXPECT_TRUE(doubles::boxes.empty());
            if (c.sameBytesEachTime) EXPECT_EQ(ReadFile(typed + c.extension), expected[i]);
        }
    });
}

// A model's crop runs from its own lowest to highest point, at the real
// relief of the ground it covers, as when a model is opened.
TEST_F(PreviewCrop, AModelsCropTakesTheRealReliefOfItsGround) {
    test_support::RasterFixture raster;
    raster.type = "Int16";
    raster.width = 4;
    raster.height = 2;
    raster.samples = {100, 150, 200, 250, 300, 300, 300, 300};
    raster.transform = std::vector<double>{500000, 100, 0, 5000000, 0, -100};
    raster.epsg = 32632;
    test_support::WriteModel(Temp("model.tif"), raster);
    Run([&] {
        OpenPicture(Temp("model.tif"));
        ASSERT_EQ(platform::FieldText(*shell.panel.Control(Setting::MaxHeight)), "50");
        // 200 m of relief over 200 m: the footprint's 100 units, as high.
        Drag(0, 0, 1, 1);
        ASSERT_TRUE(SameCrop(shell.cropping.crop, PictureCrop{0, 0, 2, 2}));
        EXPECT_EQ(platform::FieldText(*shell.panel.Control(Setting::MaxHeight)), "100");
        EXPECT_EQ(shell.document.settings.maxHeight, 100.0);
        EXPECT_FLOAT_EQ(HighestPoint(), 100.0f);
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

}  // namespace
