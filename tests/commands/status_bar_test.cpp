// What the status bar says while the window is idle: the terrain shown,
// then the file just written.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "terrain/setting_table.h"
#include "tests/commands/program.h"

namespace {

class StatusBar : public ProgramTest {};

// U+202F between thousands, U+00A0 before a unit.
const std::string kThin = "\u202F";
const std::string kUnit = "\u00A0";

TEST_F(StatusBar, TellsTheTerrainShownAsItChanges) {
    const auto picture = HalfWhitePicture();
    Run([&] {
        ASSERT_TRUE(Frame().hasStatusBar);
        EXPECT_EQ(Frame().statusText, "");
        OpenPicture(picture);
        // Black to white under a height of 10, on the base of 2.
        EXPECT_EQ(Frame().statusText,
                  "Grille 10 × 10 · 121 points · 200 triangles · 100 × 100 × 12" + kUnit + "mm");
        Press(shell.panel.Control(Setting::KeepAspect));
        PressUpdate("2,5", "40", "40");
        EXPECT_EQ(Frame().statusText, "Grille 40 × 40 · 1" + kThin + "681 points · 3" + kThin +
                                          "200 triangles · 100 × 50 × 4,5" + kUnit + "mm");
        // No cells along Z: no solid to measure.
        PressUpdate("2,5", "40", "0");
        EXPECT_EQ(Frame().statusText, "Grille 40 × 0 · 41 points · 0 triangles");
        // A picture refused leaves the terrain, and what is said of it.
        WriteFile(Temp("broken.bmp"), "BM");
        OpenPicture(Temp("broken.bmp"));
        EXPECT_EQ(Frame().statusText, "Grille 40 × 0 · 41 points · 0 triangles");
        Choose(ID_FILE_NEW);
        EXPECT_EQ(Frame().statusText, "");
    });
}

TEST_F(StatusBar, TellsTheFileWrittenByItsNameAndSize) {
    const auto picture = HalfWhitePicture();
    Run([&] {
        OpenPicture(picture);
        const std::string summary = Frame().statusText;
        // 200 triangles on top, 3 for each of the 40 boundary positions.
        Answer(Temp("hills"));
        Choose(ID_FILE_EXPORT_STL);
        ASSERT_EQ(std::filesystem::file_size(Temp("hills.stl")), 84u + 320u * 50u);
        EXPECT_EQ(Frame().statusText, "Écrit : « hills.stl » (16,1" + kUnit + "ko)");
        // The name's control character escaped, and the folder left out.
        Answer(Temp("a\x1b]0;b.obj"));
        Choose(ID_FILE_EXPORT_WAVEFRONT);
        EXPECT_EQ(Frame().statusText.rfind("Écrit : « a\\x1B]0;b.obj » (", 0), 0u)
            << Frame().statusText;
        // A failed export says so in its box; the bar tells the terrain again.
        Answer(Temp("missing/hills"));
        Choose(ID_FILE_EXPORT_PLY);
        EXPECT_EQ(Frame().statusText, summary);
        // Written in place, a device has no size to tell.
        Answer("/dev/null");
        Choose(ID_FILE_EXPORT_PLY);
        EXPECT_EQ(Frame().statusText, "Écrit : « null »");
        PressUpdate("10", "10", "10");
        EXPECT_EQ(Frame().statusText, summary);
    });
}

}  // namespace
