// A model too large to be read whole in the window: its reduced version
// shown, its size told, and its exports written at full resolution from the
// model itself, or refused when they need the whole map.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "resources/menu_resource.h"
#include "shell/settings_panel.h"
#include "terrain/shown_numbers.h"
#include "tests/commands/program.h"
#include "tests/support/elevation_fixture.h"

namespace {

constexpr int kWidth = 40000;  // past what one map may hold a side
constexpr int kHeight = 24;

class LargeModelWindow : public ProgramTest {
public:
    // Flat at 100 m but for one sample at 300 m, on a column and a row that
    // the reduced version passes over: only a build from the model has it.
    std::filesystem::path SpikedModel() {
        test_support::RasterFixture raster;
        raster.width = kWidth;
        raster.height = kHeight;
        raster.samples.assign(static_cast<std::size_t>(kWidth) * kHeight, 100.0);
        raster.samples[static_cast<std::size_t>(12) * kWidth + 12341] = 300.0;
        raster.options = {"TILED=YES", "COMPRESS=DEFLATE"};
        const std::filesystem::path path = Temp("large.tif");
        test_support::WriteModel(path, raster);
        return path;
    }
};

// The lowest and highest Z of a binary STL's corners.
std::pair<float, float> StlHeights(const std::string& stl) {
    std::uint32_t count = 0;
    std::memcpy(&count, stl.data() + 80, 4);
    float lowest = 1e30f, highest = -1e30f;
    for (std::uint32_t t = 0; t < count; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            float z = 0;
            std::memcpy(&z, stl.data() + 84 + 50 * std::size_t{t} + 12 + 12 * corner + 8, 4);
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
    }
    return {lowest, highest};
}

TEST_F(LargeModelWindow, ShowsItReducedAndWritesItWholeSimplified) {
    const auto model = SpikedModel();
    Run([&] {
        OpenPicture(model);
        ASSERT_EQ(shell.document.terrainLoaded, 1)
            << (doubles::boxes.empty() ? "" : doubles::boxes[0].text);
        ASSERT_TRUE(shell.document.wholeModel);
        EXPECT_EQ(shell.document.wholeModel->Width(), kWidth);
        EXPECT_LE(shell.document.picture.brightness.width, 4096);
        EXPECT_EQ(shell.document.picture.highest, 300.0) << "the whole model's range";
        const std::string size = "Modèle " + ShownCount(kWidth) + " × 24 (vu réduit) · Grille ";
        EXPECT_EQ(Frame().statusText.rfind(size, 0), 0u) << Frame().statusText;

        // Dense, it would need the whole map: refused before the dialog opens.
        Choose(ID_FILE_EXPORT_STL);
        ASSERT_FALSE(doubles::boxes.empty());
        EXPECT_EQ(doubles::boxes.back().caption, "Modèle trop grand");
        EXPECT_NE(doubles::boxes.back().text.find("Seul un terrain simplifié"), std::string::npos)
            << doubles::boxes.back().text;

        Press(shell.panel.Control(Setting::FullResolution));
        doubles::Paste(*shell.panel.Control(Setting::MaxError), "1");
        PressUpdate("10", "10", "10");
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        const std::size_t boxes = doubles::boxes.size();
        Answer(Temp("whole"));
        Choose(ID_FILE_EXPORT_STL);
        ASSERT_EQ(doubles::boxes.size(), boxes) << doubles::boxes.back().text;
        const std::string stl = ReadFile(Temp("whole.stl"));
        ASSERT_GT(stl.size(), 84u) << Frame().statusText;
        const auto [lowest, highest] = StlHeights(stl);
        // The base below level 0, and the spike at the full height above it.
        EXPECT_NEAR(highest - lowest,
                    shell.document.settings.baseThickness + shell.document.settings.maxHeight,
                    1e-3);
        EXPECT_NE(Frame().statusText.find(" · Maillage écrit : "), std::string::npos)
            << Frame().statusText;

        // A format that carries the picture needs the whole of it.
        Choose(ID_FILE_EXPORT_GLTF);
        ASSERT_EQ(doubles::boxes.size(), boxes + 1);
        EXPECT_EQ(doubles::boxes.back().text.rfind("Le format ", 0), 0u)
            << doubles::boxes.back().text;
    });
}

}  // namespace
