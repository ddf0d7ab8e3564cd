// The window's colours on the real toolkit: "Couleurs" over the lit view, the
// ramp's legend, and the exports with colours and bands, byte for byte what
// kelvarion-convert writes for the same picture and options.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "conversion/band_export.h"
#include "platform/wx/wx_window.h"
#include "resources/menu_resource.h"
#include "shell/shell_work.h"
#include "shell/terrain_colouring.h"
#include "terrain/colour_ramp.h"
#include "tests/doubles/answers.h"
#include "tests/window/program_run.h"
#include "tests/window/window_test_support.h"
#include "view/gl_view.h"

using namespace platform;

namespace {

// The picture the window opens and the converter is given, so both start from the same bytes.
const std::string picture = KELVARION_SOURCE_DIR "/samples/hill.jpg";
const std::filesystem::path outputs = KELVARION_BINARY_DIR "/window-test-colours";

// Binary mode keeps the bytes as they lie on disk. A file that cannot be opened gives an empty
// string, which is why the test checks that the window's file is not empty before it compares.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "Mise à jour", and the work it sets off (the terrain, then its colours) done.
void Update() {
    Shell& shell = TheShell();
    gtk_button_clicked(GTK_BUTTON(WxWindowOf(*shell.panel.updateButton)->GetHandle()));
    // Finishing one piece of work can set off the next, so this goes on until nothing runs.
    while (WorkRunning(shell))
        FinishShellWork(shell);
}

// The path is queued before the command, ready for the scripted dialog to answer with, and the
// work is finished before returning so that the caller can look at the file at once.
void Export(wxFrame& frame, int command, const std::filesystem::path& path) {
    doubles::dialogAnswers.push_back({path.string()});
    frame.ProcessCommand(command);
    FinishShellWork(TheShell());
}

// Runs inside the program's loop and leaves its files in outputs, for the test to compare once the
// program has ended. A failed ASSERT only leaves this function, so the caller still closes the
// window.
void ColoursScript() {
    Shell& shell = TheShell();
    auto* frame = static_cast<wxFrame*>(WxWindowOf(*shell.mainWindow));
    ASSERT_NE(frame, nullptr);
    doubles::dialogAnswers.push_back({picture});
    frame->ProcessCommand(ID_FILE_OPEN_IMAGE);
    FinishShellWork(shell);
    ASSERT_EQ(shell.document.terrainLoaded, 1);
    gtk_button_clicked(GTK_BUTTON(WxWindowOf(*shell.panel.gridCheckBox)->GetHandle()));
    ASSERT_TRUE(shell.view.shaded);
    Capture green;
    // Lit means that under nine tenths of the pixels are near black: of 200000, fewer than 180000.
    // An empty capture gives 0 < 0 and keeps waiting.
    ASSERT_TRUE(PumpUntil([&] {
        green = CaptureClientArea(*glView);
        return green.CountAll({0, 0, 0}, 8) < green.width * green.height * 9 / 10;
    }));
    EXPECT_FALSE(ShownOnScreen(*shell.panel.legend));

    // Viridis: the lit terrain turns from green to violets and yellows.
    SetChoiceIndex(*shell.panel.colourChoice, static_cast<int>(ColourLook::Height));
    SetChoiceIndex(*shell.panel.rampChoice, 2);
    Update();
    // The message after << is only evaluated when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    EXPECT_EQ(shell.colouring.look, ColourLook::Height);
    Capture coloured;
    EXPECT_TRUE(PumpUntil([&] {
        coloured = CaptureClientArea(*glView);
        int violet = 0;
        for (int y = 0; y < coloured.height; ++y)
            for (int x = 0; x < coloured.width; ++x) {
                const auto c = coloured.At(x, y);
                // Viridis' low end, {68, 1, 84}, counts: its blue is over 40 and over its green,
                // its red over 20. Its yellow, {253, 231, 37}, does not, nor does a green without
                // blue.
                violet += c.b > 40 && c.b > c.g && c.r > 20;
            }
        return violet > 1000;
    })) << "viridis' violet over the lowest parts, where the seed's green has no blue";
    SavePng(coloured, KELVARION_BINARY_DIR "/window-test-coloured.png");
    ASSERT_TRUE(PumpUntil([&] { return ShownOnScreen(*shell.panel.legend); }));
    // The legend lies at the panel's foot.
    static_cast<wxScrolledWindow*>(WxWindowOf(*shell.panel.pane))->Scroll(0, 100000);
    PumpFor(200);
    Capture legend;
    EXPECT_TRUE(PumpUntil([&] {
        legend = CaptureClientArea(*shell.panel.legend);
        // The width is tested first so that no pixel is read from an empty capture. The two
        // samples lie three pixels in from either end of the strip.
        return legend.width > 0 && Near(legend.At(3, 6), {68, 1, 84}, 30) &&
               Near(legend.At(kLegendWidth - 4, 6), {253, 231, 37}, 30);
    })) << "the strip runs from viridis' violet to its yellow";

    std::filesystem::create_directories(outputs);
    Export(*frame, ID_FILE_EXPORT_PLY, outputs / "height.ply");
    Export(*frame, ID_FILE_EXPORT_GLTF, outputs / "height.glb");

    // The field takes a decimal comma and a semicolon between levels, where the converter's option
    // below is written 0.3,0.6.
    gtk_entry_set_text(GTK_ENTRY(WxWindowOf(*shell.panel.bandsField)->GetHandle()), "0,3;0,6");
    Update();
    ASSERT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    Export(*frame, ID_FILE_EXPORT_STL, outputs / "banded.stl");
    Export(*frame, ID_FILE_EXPORT_3MF, outputs / "banded.3mf");
    ASSERT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
    // Bands are still in effect here, so PLY is refused with one message and no file.
    Export(*frame, ID_FILE_EXPORT_PLY, outputs / "banded.ply");
    ASSERT_EQ(doubles::boxes.size(), 1u);
    EXPECT_EQ(doubles::boxes[0].text.rfind("Les bandes ne vont qu'avec STL et 3MF", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(outputs / "banded.ply"));
    doubles::boxes.clear();
    // Drops a path the refused export may have left queued, lest a later dialog take it.
    doubles::dialogAnswers.clear();

    // The same two levels in falling order are refused, and the field goes back to the last
    // accepted text.
    gtk_entry_set_text(GTK_ENTRY(WxWindowOf(*shell.panel.bandsField)->GetHandle()), "0,6;0,3");
    Update();
    ASSERT_EQ(doubles::boxes.size(), 1u);
    EXPECT_EQ(doubles::boxes[0].text.rfind("Bandes : « 0,6;0,3 » est refusé", 0), 0u);
    EXPECT_EQ(FieldText(*shell.panel.bandsField), "0,3;0,6") << "the levels in effect again";
    doubles::boxes.clear();
}

}  // namespace

TEST(Program, ColoursTheViewByHeightAndExportsColoursAndBandsAsTheConverterDoes) {
    REQUIRE_DISPLAY();
    // Files of an earlier run would upset the check that banded.ply is absent, or pass for this
    // run's exports.
    for (const char* name : {"height.ply", "height.glb", "banded.3mf", "banded.ply"})
        std::filesystem::remove(outputs / name);
    // Two levels cut the terrain into three bands, with one STL file each.
    for (int k = 1; k <= 3; ++k)
        std::filesystem::remove(BandFileName((outputs / "banded").string(), k));
    const int exitCode = RunProgramWith([] {
        ColoursScript();
        CloseLikeTheUser(*TheShell().mainWindow);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;

    // A case's name is what the converter is asked to write, with "convert-" before it. The files
    // are listed apart because the one name banded.stl becomes three files.
    const struct {
        const char* name;
        const char* options;
        std::vector<std::string> files;  // from the window, and from the converter
    } cases[] = {
        {"height.ply", "--colour height --ramp viridis", {"height.ply"}},
        {"height.glb", "--colour height --ramp viridis", {"height.glb"}},
        {"banded.stl",
         "--bands 0.3,0.6",
         {"banded-band-1.stl", "banded-band-2.stl", "banded-band-3.stl"}},
        {"banded.3mf", "--bands 0.3,0.6 --ramp viridis", {"banded.3mf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path converted = outputs / (std::string("convert-") + c.name);
        // Height 10 and 10x10 divisions are the window's starting settings, which the script
        // leaves alone. The quotes keep a path with spaces in one piece.
        const std::string command = std::string("'") + KELVARION_CONVERT + "' '" + picture + "' '" +
                                    converted.string() + "' --height 10 --divisions 10x10 " +
                                    c.options + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const std::string& file : c.files) {
            const std::string fromWindow = Bytes(outputs / file);
            EXPECT_FALSE(fromWindow.empty()) << file;
            // Compared inside EXPECT_TRUE so that a difference prints the file's name and not two
            // binary files.
            EXPECT_TRUE(fromWindow == Bytes(outputs / ("convert-" + file))) << file;
        }
    }
}
