// The whole road in the program's window on the real toolkit: a picture
// opened through the Open dialog (scripted), its terrain drawn in the view,
// new settings, lit quads, the three exports, each file byte for byte what
// kelvarion-convert writes for the same picture and settings.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>

#include "platform/wx/wx_window.h"
#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "terrain/terrain_document.h"
#include "tests/doubles/answers.h"
#include "tests/window/program_run.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

const std::string picture = KELVARION_SOURCE_DIR "/samples/hill.jpg";
const std::filesystem::path outputs = KELVARION_BINARY_DIR "/window-test-exports";

struct Export {
    int command;
    const char* name;
    const char* format;
};
// Read by the script, which exports through the window, and by the test, which asks the converter
// for the same format. The two .obj formats need different names, or the second export would
// replace the first.
const Export exports[] = {
    {ID_FILE_EXPORT_ANIM8OR, "terrain.an8", "an8"},
    {ID_FILE_EXPORT_VIDEOSCAPE, "terrain-videoscape.obj", "videoscape"},
    {ID_FILE_EXPORT_WAVEFRONT, "terrain-wavefront.obj", "wavefront"},
};

// Counts the pixels that are not within 8 of each other. Captures of different sizes cannot be
// compared point by point, so they count as differing over the whole of a.
int Differing(const Capture& a, const Capture& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x)
            count += !Near(a.At(x, y), b.At(x, y), 8);
    }
    return count;
}

// What is drawn on the black background: the whole area less the pixels within 8 of black.
int NotBlack(const Capture& c) {
    return c.width * c.height - c.Count({0, 0, 0}, 0, 0, c.width, c.height, 8);
}

// Replaces the field's whole text through GTK, without key presses.
void TypeInto(const Window* field, const char* text) {
    gtk_entry_set_text(GTK_ENTRY(WxWindowOf(*field)->GetHandle()), text);
}

// Sends GTK's own click to the control, so no pointer is needed. It serves for check boxes too,
// since GTK's check button is a button.
void Click(const Window* control) {
    gtk_button_clicked(GTK_BUTTON(WxWindowOf(*control)->GetHandle()));
}

// An unreadable file comes back empty, so the test must rule out emptiness before it takes two
// equal results as a match.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The steps build on each other: the flat grid is the reference for the terrain, the terrain's
// lines for the lit surface, and the settings in effect at the end are those the converter is
// given.
void ExportScript() {
    auto* frame = static_cast<wxFrame*>(WxWindowOf(*TheShell().mainWindow));
    ASSERT_NE(frame, nullptr);
    Capture grid;
    // Waits until the grid is really drawn, over 300 green pixels, since a capture taken too early
    // would make the later comparison meaningless.
    ASSERT_TRUE(PumpUntil([&] {
        grid = CaptureClientArea(*glView);
        return grid.width > 0 && grid.Count({0, 255, 0}, 0, 0, grid.width, grid.height) > 300;
    }));

    doubles::dialogAnswers.push_back({picture});
    frame->ProcessCommand(ID_FILE_OPEN_IMAGE);
    FinishShellWork(TheShell());
    ASSERT_EQ(TheShell().document.terrainLoaded, 1);
    // Ten divisions have eleven points along each side, so 121 in all.
    EXPECT_EQ(TheShell().document.mesh.pointCount, 11 * 11);
    // The terrain is on screen as soon as the command is over.
    const Capture terrain = CaptureClientArea(*glView);
    EXPECT_GT(Differing(terrain, grid), 500) << "the view still shows the flat grid";
    EXPECT_GT(terrain.Count({0, 255, 0}, 0, 0, terrain.width, terrain.height), 300);
    const Capture preview = CaptureClientArea(*TheShell().previewPanel);
    // The empty preview is filled with the highlight colour, so any other colour at its centre
    // comes from the picture.
    EXPECT_FALSE(Near(preview.At(preview.width / 2, preview.height / 2), ColourOf(Fill::Highlight)))
        << "the preview shows the picture";

    // Two good values and a bad one, to see what a refusal does to the good ones.
    TypeInto(TheShell().panel.Control(Setting::MaxHeight), "25");
    TypeInto(TheShell().panel.Control(Setting::DivisionsX), "12");
    TypeInto(TheShell().panel.Control(Setting::DivisionsZ), "-7");
    EXPECT_EQ(TheShell().document.settings.divisionsX, 10) << "nothing applies before Mise à jour";
    Click(TheShell().panel.updateButton);
    ASSERT_EQ(doubles::boxes.size(), 1u) << "a negative count is refused";
    EXPECT_EQ(doubles::boxes[0].text.rfind("Nombre de divisions Z : « -7 »", 0), 0u);
    EXPECT_EQ(FieldText(*TheShell().panel.Control(Setting::DivisionsZ)), "10")
        << "the value in effect again";
    // The 25 was acceptable but goes back to 10 too: one refused field turns down the whole
    // update, and the mesh keeps its 121 points.
    EXPECT_EQ(FieldText(*TheShell().panel.Control(Setting::MaxHeight)), "10");
    EXPECT_EQ(TheShell().document.mesh.pointCount, 11 * 11);
    // Emptied so that the test's last check only finds messages that were not expected.
    doubles::boxes.clear();
    TypeInto(TheShell().panel.Control(Setting::MaxHeight), "25");
    TypeInto(TheShell().panel.Control(Setting::DivisionsX), "12");
    TypeInto(TheShell().panel.Control(Setting::DivisionsZ), "7");
    Click(TheShell().panel.updateButton);
    FinishShellWork(TheShell());
    EXPECT_EQ(TheShell().document.settings.maxHeight, 25.0);
    EXPECT_EQ(TheShell().document.settings.divisionsX, 12);
    EXPECT_EQ(TheShell().document.settings.divisionsZ, 7);
    // 12 by 7 divisions make 13 by 8 points, 104 in all.
    EXPECT_EQ(TheShell().document.mesh.pointCount, 13 * 8);

    // Unlike the typed fields, these two boxes take effect at the click, without "Mise à jour".
    Click(TheShell().panel.gridCheckBox);
    Click(TheShell().panel.Control(Setting::QuadMode));
    EXPECT_TRUE(TheShell().view.shaded);
    EXPECT_EQ(TheShell().document.settings.quadMode, 1);
    EXPECT_FALSE(IsChecked(*TheShell().panel.gridCheckBox));
    EXPECT_TRUE(IsChecked(*TheShell().panel.Control(Setting::QuadMode)));
    Capture lit;
    EXPECT_TRUE(PumpUntil([&] {
        lit = CaptureClientArea(*glView);
        // Filled faces cover far more than lines do; three times the pixels of the terrain's
        // drawing tells the two apart.
        return NotBlack(lit) > 3 * NotBlack(terrain);
    })) << "the lit surface is filled";
    SavePng(lit, KELVARION_BINARY_DIR "/window-test-lit.png");

    std::filesystem::create_directories(outputs);
    for (const Export& e : exports) {
        // Removed first, so that finding the file afterwards proves this export wrote it.
        std::filesystem::remove(outputs / e.name);
        doubles::dialogAnswers.push_back({(outputs / e.name).string()});
        frame->ProcessCommand(e.command);
        FinishShellWork(TheShell());
        EXPECT_TRUE(std::filesystem::exists(outputs / e.name)) << e.name;
    }
    EXPECT_EQ(TheShell().document.terrainLoaded, 1);
}

}  // namespace

// The files are compared after the program has ended. The comparison depends on the options below
// repeating what the script typed: height 25, divisions 12x7 and quads.
TEST(Program, OpensAPictureShowsItsTerrainAndExportsWhatTheConverterWrites) {
    REQUIRE_DISPLAY();
    const int exitCode = RunProgramWith([] {
        ExportScript();
        CloseLikeTheUser(*TheShell().mainWindow);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;

    for (const Export& e : exports) {
        const std::filesystem::path converted = outputs / (std::string("convert-") + e.name);
        // A file left by an earlier run must not stand in for one the converter failed to write.
        std::filesystem::remove(converted);
        const std::string command = std::string("'") + KELVARION_CONVERT + "' '" + picture + "' '" +
                                    converted.string() + "' --format " + e.format +
                                    " --height 25 --divisions 12x7 --quads >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string fromWindow = Bytes(outputs / e.name);
        EXPECT_FALSE(fromWindow.empty()) << e.name;
        EXPECT_TRUE(fromWindow == Bytes(converted)) << e.name << " differs from " << converted;
    }
}
