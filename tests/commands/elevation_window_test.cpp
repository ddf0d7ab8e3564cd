// Elevation models and proportions in the window: what opening a model and
// "Proportions" leave in the fields, the document and the preview.
#include <algorithm>
#include <cmath>

#include "platform/window_system.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/commands/program.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/elevation_fixture.h"

namespace {

class ElevationWindow : public ProgramTest {};

// The mesh's extent along X and Z.
std::pair<float, float> HalfExtents(const TerrainDocument& document) {
    float x = 0, z = 0;
    for (std::int32_t i = 0; i < document.mesh.pointCount; ++i) {
        x = std::max(x, std::fabs(document.mesh.points[i].x));
        z = std::max(z, std::fabs(document.mesh.points[i].z));
    }
    return {x, z};
}

TEST_F(ElevationWindow, AGeoreferencedModelOpensAtItsRealScaleWithAGreyPreview) {
    // 200 m of relief over 4 x 2 cells of 100 m: 400 m across, so 50 units.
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
        ASSERT_EQ(shell.document.terrainLoaded, 1)
            << (doubles::boxes.empty() ? "" : doubles::boxes[0].text);
        EXPECT_EQ(platform::FieldText(*shell.panel.Control(Setting::MaxHeight)), "50");
        EXPECT_EQ(shell.document.settings.maxHeight, 50.0);
        EXPECT_TRUE(platform::IsChecked(*shell.panel.Control(Setting::KeepAspect)));
        EXPECT_FLOAT_EQ(HighestPoint(), 50.0f);
        const auto [halfX, halfZ] = HalfExtents(shell.document);
        EXPECT_FLOAT_EQ(halfX, 50.0f);
        EXPECT_FLOAT_EQ(halfZ, 25.0f);
        // The preview draws the levels in grey: black at the lowest, white at the highest.
        ASSERT_FALSE(shell.previewPanel->pictures.empty());
        const auto& shown = shell.previewPanel->pictures.back();
        ASSERT_EQ(shown.sourceWidth, 4);
        EXPECT_EQ(shown.pixels[0], 0);
        EXPECT_EQ(shown.pixels[4 * 4], 255);
        EXPECT_EQ(shown.pixels[4 * 4 + 1], 255);
    });
}

TEST_F(ElevationWindow, ProportionsWaitForUpdateAndFollowThePicturesPixels) {
    test_support::WriteBmp(Temp("wide.bmp"), 8, 2,
                           [](int x, int) { return test_support::Grey(x * 30); });
    Run([&] {
        OpenPicture(Temp("wide.bmp"));
        EXPECT_FALSE(platform::IsChecked(*shell.panel.Control(Setting::KeepAspect)));
        EXPECT_EQ(HalfExtents(shell.document), (std::pair<float, float>{50.0f, 50.0f}));
        Press(shell.panel.Control(Setting::KeepAspect));
        EXPECT_TRUE(platform::IsChecked(*shell.panel.Control(Setting::KeepAspect)));
        EXPECT_EQ(HalfExtents(shell.document), (std::pair<float, float>{50.0f, 50.0f}))
            << "not before the update";
        PressUpdate("10", "10", "10");
        EXPECT_EQ(shell.document.settings.keepAspect, 1);
        EXPECT_EQ(HalfExtents(shell.document), (std::pair<float, float>{50.0f, 12.5f}));
    });
}

}  // namespace
