// "Draper une image...": the picture chosen is the glTF texture and the PLY
// colours of the exports that follow, its refusal is said, and a new
// picture or document drops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/shell_work.h"
#include "tests/commands/program.h"
#include "tests/support/elevation_fixture.h"

namespace {

// Checks a draped picture from the menu command to the exports and the view. Each test opens a
// terrain picture first, queues the drape's path as the dialog's answer, then chooses the command;
// shell.drapePath tells which drape is in force. The four corner colours differ, so a point's
// colour tells which pixel it came from.
class Drape : public ProgramTest {
protected:
    // 2 x 2 pixels: red, green on top; blue, white below.
    std::filesystem::path DrapePicture() {
        test_support::RasterFixture raster;
        raster.driver = "PNG";
        raster.type = "Byte";
        raster.width = 2;
        raster.height = 2;
        raster.bands = 3;
        // Stored band by band: four reds, four greens, four blues. The second pixel takes the
        // second value of each group, 0, 255, 0, which is green.
        raster.samples = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
        const std::filesystem::path path = Temp("drape.png");
        test_support::WriteModel(path, raster);
        return path;
    }
};

// The colour of a binary PLY's point, 15 bytes each.
std::vector<int> PlyColour(const std::string& file, std::size_t point) {
    // Skips the 11 characters of the header's last line, the points before this one, and this
    // point's three 4-byte coordinates: point 2 has its red at 11 + 30 + 12 = 53 bytes from that
    // line's start. The casts matter where char is signed, as 255 would come out as -1.
    const std::size_t body = file.find("end_header\n") + 11 + 15 * point + 12;
    return {static_cast<std::uint8_t>(file[body]), static_cast<std::uint8_t>(file[body + 1]),
            static_cast<std::uint8_t>(file[body + 2])};
}

TEST_F(Drape, TheDrapeIsWhatTheExportsCarry) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const auto drape = DrapePicture();
        Answer(drape);
        ChooseOnly(ID_FILE_DRAPE);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.drapePath, drape.string());

        Answer(Temp("draped.glb"));
        ChooseOnly(ID_FILE_EXPORT_GLTF);
        EXPECT_NE(ReadFile(Temp("draped.glb")).find(ReadFile(drape)), std::string::npos)
            << "the drape's file is the texture";

        Answer(Temp("draped.ply"));
        ChooseOnly(ID_FILE_EXPORT_PLY);
        const std::string ply = ReadFile(Temp("draped.ply"));
        const std::size_t points = shell.document.mesh.pointCount;
        // The first and last points are opposite corners, whether the grid runs by rows or by
        // columns. A drape mirrored or turned upside down would put another colour there.
        EXPECT_EQ(PlyColour(ply, 0), (std::vector<int>{255, 0, 0}));
        EXPECT_EQ(PlyColour(ply, points - 1), (std::vector<int>{255, 255, 255}));
        EXPECT_TRUE(doubles::boxes.empty());

        Choose(ID_FILE_NEW);
        EXPECT_TRUE(shell.drapePath.empty());
    });
}

// With Couleurs at "Image", the view shows the drape in the picture's place.
TEST_F(Drape, TheViewShowsTheDrapeAsItsPicture) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        Press(shell.panel.gridCheckBox);
        platform::SetChoiceIndex(*shell.panel.colourChoice, static_cast<int>(ColourLook::Picture));
        doubles::Click(*shell.panel.updateButton);
        while (WorkRunning(shell))
            Settle();
        doubles::DispatchPaints();
        const std::vector<std::uint8_t> picture = ShownFrame();
        Answer(DrapePicture());
        ChooseOnly(ID_FILE_DRAPE);
        // The view is recoloured by background work, so a frame taken at once could still show the
        // old picture.
        while (WorkRunning(shell))
            Settle();
        doubles::DispatchPaints();
        EXPECT_NE(ShownFrame(), picture);
        EXPECT_TRUE(doubles::boxes.empty());
        Choose(ID_FILE_NEW);
        // The same picture with Couleurs left alone, so the frame can be compared byte for byte
        // with the one taken before the drape.
        OpenPicture(HalfWhitePicture());
        while (WorkRunning(shell))
            Settle();
        doubles::DispatchPaints();
        EXPECT_EQ(ShownFrame(), picture) << "a new picture drops the drape";
    });
}

TEST_F(Drape, ARefusedDrapeIsSaidAndTheLastKept) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const auto drape = DrapePicture();
        Answer(drape);
        ChooseOnly(ID_FILE_DRAPE);
        // The extension promises a picture and the content is text, so the refusal has to come
        // from reading the file.
        WriteFile(Temp("text.png"), "not a picture\n");
        Answer(Temp("text.png"));
        ChooseOnly(ID_FILE_DRAPE);
        // Exactly one box in the whole test so far: the first drape raised none, the second raised
        // this one.
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_NE(doubles::boxes[0].text.find("text.png » n'est pas une image.\n"
                                              "L'image n'a pas été drapée."),
                  std::string::npos)
            << doubles::boxes[0].text;
        EXPECT_EQ(shell.drapePath, drape.string());

        // Another picture opened drops it.
        OpenPicture(UniformPicture("light.bmp", 255));
        EXPECT_TRUE(shell.drapePath.empty());
    });
}

}  // namespace
