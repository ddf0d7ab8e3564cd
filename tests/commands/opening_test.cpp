// Opening a picture without the Open dialog: dropped on the window, chosen
// among the recent files, named on the command line.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recent_files.h"
#include "resources/menu_resource.h"
#include "shell/file_choosers.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "tests/commands/program.h"

namespace {

// Pictures are opened here without the Open dialog, and the tests follow them into the document,
// the view and the list of recent files. A drop or a recent file starts work that is still going
// when the call returns, so Settle has to come before the results are read and DispatchPaints
// before the frame is. Restart between two calls of Run stands for closing the program and
// starting it again, with the recent files kept.
class Opening : public ProgramTest {};

using Paths = std::vector<std::string>;

TEST_F(Opening, ADroppedFileOpensAsTheOpenCommandOpensIt) {
    Run([&] {
        const std::string light = UniformPicture("light.bmp", 255).string();
        const std::string dark = UniformPicture("dark.bmp", 0).string();
        doubles::Type(*shell.panel.Control(Setting::MaxHeight), "6");
        doubles::DropFiles(Frame(), {light, dark});
        // Checked before Settle, while the work has only been started; afterwards it would be over
        // and the check would say nothing.
        EXPECT_TRUE(WorkRunning(shell)) << "opened off the window's thread";
        Settle();
        doubles::DispatchPaints();
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_FLOAT_EQ(HighestPoint(), 6.0f) << "the value typed is applied first";
        EXPECT_EQ(shell.document.picture.pixels[0], 255) << "the first file of the drop";
        EXPECT_NE(ShownFrame(), startFrame);
        EXPECT_FALSE(shell.previewPanel->pictures.empty());
        EXPECT_FALSE(WorkRunning(shell));
        EXPECT_TRUE(doubles::dialogs.empty());
        EXPECT_EQ(shell.imageDialog.path, light) << "the next Open dialog starts from it";
        EXPECT_EQ(platform::RecentFiles(), Paths{light});

        // A drop that cannot be read keeps the terrain, as the command does.
        const std::vector<std::uint8_t> shown = ShownFrame();
        // A failed open must leave the document, the frame and the recent files as they were, so
        // this path must not appear in the list.
        doubles::DropFiles(Frame(), {Temp("missing.bmp").string()});
        Settle();
        doubles::DispatchPaints();
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text.rfind("Fichier manquant : « ", 0), 0u)
            << doubles::boxes[0].text;
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_EQ(ShownFrame(), shown);
        EXPECT_EQ(platform::RecentFiles(), Paths{light});
    });
}

TEST_F(Opening, ADropWhileABoxIsOpenIsIgnored) {
    Run([&] {
        const std::string light = UniformPicture("light.bmp", 255).string();
        doubles::whileBoxOpen = [&](const doubles::ShownBox&) {
            // The picture dropped is a readable one, so an empty document afterwards can only mean
            // that the drop was ignored.
            doubles::DropFiles(Frame(), {light});
        };
        Choose(ID_HELP_ABOUT);
        doubles::whileBoxOpen = nullptr;
        EXPECT_TRUE(DocumentEmpty());
    });
}

TEST_F(Opening, TheRecentFilesListTheLastEightOpenedNewestFirstAndOutliveTheProgram) {
    std::vector<std::string> pictures;
    Run([&] {
        EXPECT_EQ(doubles::RecentFilesPlaceholder(), ID_FILE_RECENT);
        EXPECT_EQ(doubles::RecentFilesCount(), 8);
        EXPECT_TRUE(platform::RecentFiles().empty());
        for (int i = 0; i < 10; ++i) {
            // Each picture has its own grey, 20 * i, at most 180 and so within a byte. The first
            // byte of the open picture then tells which one it is.
            pictures.push_back(UniformPicture("p" + std::to_string(i) + ".bmp", 20 * i).string());
            OpenPicture(pictures.back());
        }
        OpenPicture(pictures[5]);  // again: first, and only once
        OpenPicture(Temp("missing.bmp"));
        // Ten opens give 9 down to 0, opening 5 again moves it to the front, and the missing file
        // is not added. Cut to eight, the list loses 1 and 0.
        const Paths expected{pictures[5], pictures[9], pictures[8], pictures[7],
                             pictures[6], pictures[4], pictures[3], pictures[2]};
        EXPECT_EQ(platform::RecentFiles(), expected);
    });
    const Paths kept = doubles::KeptRecentFiles();
    ASSERT_EQ(kept.size(), 8u);

    // The next run lists them, and opens one when it is chosen.
    Restart();
    // Removed between the two runs: the list still names the file, and it is dropped only when
    // someone chooses it.
    std::filesystem::remove(pictures[3]);
    Run([&] {
        EXPECT_EQ(platform::RecentFiles(), kept);
        // The index counts from 0, so 1 is picture 9, whose grey is 180. Opening it swaps the
        // first two entries only, which leaves picture 3 at index 6 for the next choice.
        doubles::ChooseRecentFile(Frame(), 1);
        Settle();
        doubles::DispatchPaints();
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_EQ(shell.document.picture.pixels[0], 20 * 9);
        EXPECT_EQ(platform::RecentFiles().front(), pictures[9]);
        // A file gone since is said so, and leaves the list.
        doubles::ChooseRecentFile(Frame(), 6);
        Settle();
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text.rfind("Fichier manquant : « ", 0), 0u)
            << doubles::boxes[0].text;
        // The failed choice leaves picture 9 open; only the list changes, from eight entries to
        // seven.
        EXPECT_EQ(shell.document.picture.pixels[0], 20 * 9);
        const Paths now = platform::RecentFiles();
        EXPECT_EQ(now.size(), 7u);
        EXPECT_EQ(std::count(now.begin(), now.end(), pictures[3]), 0);
    });
}

TEST_F(Opening, AFileNamedOnTheCommandLineOpensOnceTheWindowShows) {
    const std::string light = UniformPicture("light.bmp", 255).string();
    Run(
        [&] {
            // The first step of the script already finds the terrain, without a Settle of its own.
            ASSERT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_FLOAT_EQ(HighestPoint(), 10.0f);
            EXPECT_TRUE(doubles::OnScreen(View()));
            EXPECT_TRUE(View().glTexts.empty()) << "the status bar tells the work";
            EXPECT_EQ(platform::RecentFiles(), Paths{light});
        },
        light.c_str());
    Restart();
    // The temporary path lives until the end of this whole statement, so the pointer stays valid
    // for all of Run. The box is checked afterwards, from the record.
    Run([&] { EXPECT_TRUE(DocumentEmpty()); }, Temp("missing.bmp").c_str());
    ASSERT_EQ(doubles::boxes.size(), 1u);
    EXPECT_EQ(doubles::boxes[0].text.rfind("Fichier manquant : « ", 0), 0u)
        << doubles::boxes[0].text;
}

}  // namespace
