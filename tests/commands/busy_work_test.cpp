// Work that cannot be interrupted by another command, and work that runs out
// of memory.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/settings_panel.h"
#include "terrain/terrain_document.h"
#include "tests/commands/program.h"
#include "tests/support/elevation_fixture.h"
#include "tests/support/memory_limit.h"
#include "tests/support/sanitizers.h"
#include "view/gl_view.h"

namespace {

class BusyWork : public ProgramTest {};

struct Placement {
    platform::Rect rect;
    bool shown;
    bool operator==(const Placement& o) const {
        return rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
               rect.height == o.rect.height && shown == o.shown;
    }
};

Placement PlacementOf(const platform::Window* window) {
    return window ? Placement{window->rect, window->shown} : Placement{{0, 0, 0, 0}, false};
}

// What a command or a button would change.
struct Snapshot {
    int terrainLoaded;
    const void* points;
    bool normals;
    const void* picture;
    float rotation;
    int quadMode;
    bool shaded;
    bool gridMark, quadsMark;
    double maxHeight;
    int divisionsX, divisionsZ;
    std::size_t dialogs, boxes;
    bool quit;
    Placement view, preview, settings;
    bool operator==(const Snapshot&) const = default;
};

// The window the box's attempts are made on.
Shell* watched = nullptr;

Snapshot Take() {
    const Shell& shell = *watched;
    return {shell.document.terrainLoaded,
            shell.document.mesh.points.data(),
            HoldsFaceNormals(),
            shell.document.picture.pixels.data(),
            shell.view.rotationDegrees,
            shell.document.settings.quadMode,
            shell.view.shaded,
            shell.panel.gridCheckBox->checked,
            shell.panel.Control(Setting::QuadMode)->checked,
            shell.document.settings.maxHeight,
            shell.document.settings.divisionsX,
            shell.document.settings.divisionsZ,
            doubles::dialogs.size(),
            doubles::boxes.size(),
            doubles::QuitCalled(),
            PlacementOf(glView),
            PlacementOf(shell.previewPanel),
            PlacementOf(shell.panel.pane)};
}

int boxesSeen = 0;
bool changedUnderBox = false;

// As a user trying every menu item and every button while the box is open.
void TryEverything(const doubles::ShownBox&) {
    // A box the attempts open would call again: the snapshot counts it.
    static bool inside = false;
    if (inside) return;
    inside = true;
    ++boxesSeen;
    Shell& shell = *watched;
    const Snapshot before = Take();
    doubles::dialogAnswers.push_back({"/nonexistent/picture.bmp"});
    doubles::Type(*shell.panel.Control(Setting::MaxHeight), "5");
    doubles::Type(*shell.panel.Control(Setting::DivisionsX), "5");
    for (int id = ID_FILE_NEW; id <= ID_FILE_EXPORT_WAVEFRONT; ++id)
        doubles::ChooseMenuItem(*shell.mainWindow, id);
    for (int id = ID_FILE_NEW; id <= ID_FILE_EXPORT_WAVEFRONT; ++id)
        RunMenuCommand(shell, id);
    for (platform::Window* button :
         {shell.panel.updateButton, shell.panel.Control(Setting::QuadMode),
          shell.panel.rotationButton, shell.panel.gridCheckBox})
        doubles::Click(*button);
    changedUnderBox = changedUnderBox || !(Take() == before);
    doubles::dialogAnswers.clear();
    doubles::Type(*shell.panel.Control(Setting::MaxHeight), "10");
    doubles::Type(*shell.panel.Control(Setting::DivisionsX), "10");
    inside = false;
}

TEST_F(BusyWork, NoCommandOrButtonRunsWhileABoxOfAnotherIsOpen) {
    Run([&] {
        const auto picture = HalfWhitePicture();
        WriteFile(Temp("text.bmp"), "not a picture\n");
        struct Case {
            const char* what;
            std::function<void()> run;
        };
        const Case cases[] = {
            {"loader message", [&] { OpenPicture(Temp("text.bmp")); }},
            {"write failure",
             [&] {
                 OpenPicture(picture);
                 Answer(Temp("missing") / "terrain");
                 Choose(ID_FILE_EXPORT_WAVEFRONT);
             }},
            {"overwrite question",
             [&] {
                 OpenPicture(picture);
                 WriteFile(Temp("terrain.an8"), "old");
                 Answer(Temp("terrain"));
                 Choose(ID_FILE_EXPORT_ANIM8OR);
             }},
            {"nothing to export", [&] { Choose(ID_FILE_EXPORT_VIDEOSCAPE); }},
            {"refused settings", [&] { PressUpdate("inf", "10", "10"); }},
            {"about box", [&] { Choose(ID_HELP_ABOUT); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Choose(ID_FILE_NEW);
            boxesSeen = 0;
            changedUnderBox = false;
            watched = &shell;
            doubles::whileBoxOpen = TryEverything;
            c.run();
            doubles::whileBoxOpen = nullptr;
            EXPECT_EQ(boxesSeen, 1);
            EXPECT_FALSE(changedUnderBox);
            EXPECT_FALSE(shell.commandInProgress);
        }
        // Once the boxes are closed, commands and buttons run again.
        Press(shell.panel.rotationButton);
        EXPECT_EQ(shell.view.rotationDegrees, 15.0f);
        EXPECT_FALSE(doubles::QuitCalled());
    });
}

using test_support::LimitMemory;

// Runs in a child process, which alone gets the memory limit; exits 0 when
// the document ended empty with the one message of the abandoned terrain,
// and the preview back to its prompt.
[[noreturn]] void ExitWithMessage(const ProgramTest& test, const std::string& expected) {
    doubles::DispatchPaints();
    const bool ok = test.DocumentEmpty() && test.PreviewShowsPrompt() &&
                    doubles::boxes.size() == 1 && doubles::boxes[0].text == expected &&
                    doubles::boxes[0].caption == "Erreur" &&
                    doubles::boxes[0].icon == platform::BoxIcon::Error;
    for (const auto& box : doubles::boxes)
        std::fprintf(stderr, "box: %s\n", box.text.c_str());
    std::fflush(stderr);
    _exit(ok ? 0 : 1);
}

[[noreturn]] void ExitWithVerdict(const ProgramTest& test, const char* divisions) {
    ExitWithMessage(test, std::string("Mémoire insuffisante pour construire le terrain de ") +
                              divisions + " divisions.\nL'image a été refermée.");
}

// Every thread of this program on the one heap, from before any thread
// starts: a thread's arena of its own would take 64 MB of a limit's room at a
// moment no test can foresee.
const int kOneHeap = mallopt(M_ARENA_MAX, 1);

class OutOfMemory : public ProgramTest {
protected:
    void SetUp() override {
        if (kSanitized) {
            GTEST_SKIP() << "the sanitizers' own mappings do not bear an address-space limit";
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ProgramTest::SetUp();
    }

    // In the program, without its view: a flat grid of 4096 x 4096 cells
    // would take long to draw in software.
    void RunWithoutView(const std::function<void()>& body) {
        Run([&] {
            DestroyGlView();
            body();
        });
    }
};

TEST_F(OutOfMemory, ARebuildThatCannotBeAllocatedLeavesTheDocumentEmpty) {
    RunWithoutView([&] {
        EXPECT_EXIT(
            {
                OpenPicture(HalfWhitePicture());
                doubles::boxes.clear();
                LimitMemory(100);
                PressUpdate("10", "4096", "4096");
                ExitWithVerdict(*this, "4096 x 4096");
            },
            ::testing::ExitedWithCode(0), "");
    });
}

TEST_F(OutOfMemory, APictureOpenedAtTooManyDivisionsLeavesTheDocumentEmpty) {
    RunWithoutView([&] {
        EXPECT_EXIT(
            {
                PressUpdate("10", "4096", "4096");
                LimitMemory(100);
                OpenPicture(HalfWhitePicture());
                ExitWithVerdict(*this, "4096 x 4096");
            },
            ::testing::ExitedWithCode(0), "");
    });
}

// The view's normals are made when "Grille" lights it, so that a lack of
// memory is told at once, as for the terrain.
TEST_F(OutOfMemory, NormalsThatCannotBeAllocatedLeaveTheDocumentEmpty) {
    RunWithoutView([&] {
        EXPECT_EXIT(
            {
                PressUpdate("10", "4096", "2048");
                OpenPicture(HalfWhitePicture());
                if (shell.document.terrainLoaded != 1) _exit(2);
                LimitMemory(100);
                Press(shell.panel.gridCheckBox);
                if (!shell.view.shaded) _exit(3);
                ExitWithVerdict(*this, "4096 x 2048");
            },
            ::testing::ExitedWithCode(0), "");
    });
}

// An 8192 x 8192 bitmap decodes into 256 MB of pixels; its map would take
// 512 MB more, which is what is said not to fit.
TEST_F(OutOfMemory, AMapThatCannotBeAllocatedIsToldAsTheMap) {
    const std::filesystem::path bitmap = Temp("stripes.pbm");
    {
        std::ofstream out(bitmap, std::ios::binary);
        out << "P4\n8192 8192\n" << std::string(std::size_t{8192} / 8 * 8192, '\x55');
    }
    RunWithoutView([&] {
        EXPECT_EXIT(
            {
                // The workers started before the limit.
                OpenPicture(HalfWhitePicture());
                doubles::boxes.clear();
                LimitMemory(650);
                OpenPicture(bitmap);
                ExitWithMessage(*this,
                                "Mémoire insuffisante pour la carte des hauteurs de 8192 x 8192 "
                                "pixels.\nL'image a été refermée.");
            },
            ::testing::ExitedWithCode(0), "");
    });
}

// Full resolution of a model too large for it is refused from its header:
// its few kilobytes would take 3 GB once read, far beyond the limit here.
TEST_F(OutOfMemory, FullResolutionOfALargeModelIsRefusedBeforeItIsRead) {
    test_support::RasterFixture raster;
    raster.type = "Int16";
    raster.width = 32767;
    raster.height = 8192;
    raster.transform = std::vector<double>{500000, 30, 0, 5000000, 0, -30};
    const std::filesystem::path model = Temp("large.tif");
    test_support::WriteModel(model, raster);
    RunWithoutView([&] {
        EXPECT_EXIT(
            {
                Press(shell.panel.Control(Setting::FullResolution));
                Press(shell.panel.updateButton);
                doubles::boxes.clear();
                LimitMemory(100);
                OpenPicture(model);
                ExitWithMessage(*this,
                                "Terrain de 32766 x 8191 divisions refusé : sans simplification "
                                "chaque axe va de 0 à 4096.\nL'image n'a pas été ouverte.");
            },
            ::testing::ExitedWithCode(0), "");
    });
}

}  // namespace
