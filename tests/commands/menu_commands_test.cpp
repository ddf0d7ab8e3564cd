// The menu commands of the running program: what they change in the
// document, what the window shows and what they write.
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "shell/about_text.h"
#include "shell/file_choosers.h"
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/commands/program.h"
#include "tests/support/language.h"
#include "view/gl_view.h"

using platform::BoxIcon;

namespace {

// The tests script a running program: inside Run a step queues the answers the dialogs will give,
// chooses a menu item, then compares the recorded boxes, dialogs and paints with the document and
// the files on disk. An answer has to be queued before the command that opens its dialog. The
// record of boxes grows from command to command, so tests that count them clear it first, and a
// hook on an open box is taken off again because it refers to locals of the test. ChooseOnly is
// used where a test has to see what is still unpainted before the loop paints it.
class MenuCommands : public ProgramTest {};

// Empty pieces are kept, so n newlines give n + 1 lines: "a\n\nb" gives "a", "" and "b", and an
// empty text gives one empty line. The line counts and fixed indexes in the tests below depend on
// this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        // For the last piece end is npos, and npos - start is still longer than what is left, so
        // substr stops at the end of the text. After a final newline start equals the size, which
        // substr accepts and answers with an empty string.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

TEST_F(MenuCommands, HelpLicenceAndAboutShowTheirBoxes) {
    Run([&] {
        struct Case {
            int id;
            const char* caption;
            std::string text;
        };
        // The expected texts come from the same functions in the same language, so this table
        // checks which box each command shows and under which caption, not the wording.
        const Case cases[] = {{ID_HELP_HELP, "Aide de Kelvarion", HelpText()},
                              {ID_HELP_LICENCE, "Licence", LicenceText()},
                              {ID_HELP_ABOUT, "A propos", AboutText()}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption);
            doubles::boxes.clear();
            Choose(c.id);
            // An ASSERT inside the lambda leaves only the lambda: it protects the boxes[0] below,
            // but the checks after Run still execute.
            ASSERT_EQ(doubles::boxes.size(), 1u);
            const doubles::ShownBox& box = doubles::boxes[0];
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, c.caption);
            EXPECT_TRUE(box.hasCaption);
            EXPECT_EQ(box.icon, BoxIcon::Information);
            EXPECT_FALSE(box.question);
        }
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_FALSE(doubles::QuitCalled());
        EXPECT_TRUE(doubles::dialogs.empty());
    });
    EXPECT_NE(LicenceText().find("licence MIT"), std::string::npos);
}

// In English the boxes show the texts of the moment's language: the about
// box keeps its eleven lines and the build's own names, and every paragraph
// of the licence is translated.
TEST_F(MenuCommands, HelpLicenceAndAboutInEnglish) {
    // The French texts have to be taken before the language object exists, since both functions
    // answer in the language of the moment. The object then lives to the end of the test, so the
    // whole Run is in English.
    const std::string frenchAbout = AboutText();
    const std::string frenchLicence = LicenceText();
    test_support::ScopedLanguage language("en");
    const std::string about = AboutText();
    const std::string licence = LicenceText();
    Run([&] {
        const struct {
            int id;
            std::string text;
        } cases[] = {
            {ID_HELP_HELP, HelpText()}, {ID_HELP_LICENCE, licence}, {ID_HELP_ABOUT, about}};
        for (const auto& c : cases) {
            doubles::boxes.clear();
            Choose(c.id);
            ASSERT_EQ(doubles::boxes.size(), 1u) << c.id;
            EXPECT_EQ(doubles::boxes[0].text, c.text) << c.id;
        }
    });
    const std::vector<std::string> lines = Lines(about);
    const std::vector<std::string> french = Lines(frenchAbout);
    ASSERT_EQ(lines.size(), 11u) << about;
    ASSERT_EQ(french.size(), 11u);
    // The indexes follow the French lines pinned in HasItsElevenLines: 0 is the name and version,
    // 1, 4 and 8 are empty, 10 is the credit. None of them has words to translate.
    for (std::size_t i : {0u, 1u, 4u, 8u, 10u})
        EXPECT_EQ(lines[i], french[i]) << i;
    for (std::size_t i : {2u, 3u, 5u, 6u, 9u})
        EXPECT_NE(lines[i], french[i]) << i;
    // The addresses stay where the French puts them.
    for (std::size_t i : {6u, 7u})
        EXPECT_EQ(lines[i].substr(lines[i].find(':')), french[i].substr(french[i].find(':')));
    const std::vector<std::string> paragraphs = Lines(licence);
    const std::vector<std::string> frenchParagraphs = Lines(frenchLicence);
    // The loop indexes both lists by the size of one, so unequal counts have to stop the test
    // here.
    ASSERT_EQ(paragraphs.size(), frenchParagraphs.size()) << licence;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // The empty lines between paragraphs are equal in both languages and would fail the
        // comparison below.
        if (frenchParagraphs[i].empty()) continue;
        EXPECT_NE(paragraphs[i], frenchParagraphs[i]) << i;
    }
    EXPECT_NE(licence.find("MIT"), std::string::npos);
}

TEST(AboutText, HasItsElevenLines) {
    const std::string text = AboutText();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 11u) << text;
    EXPECT_EQ(lines[0], "Kelvarion version 0.16");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Programme de génération de paysage");
    EXPECT_EQ(lines[3], "A partir d'une image");
    EXPECT_EQ(lines[4], "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
    // and anything else is npos.
    EXPECT_EQ(lines[5].rfind("Par ", 0), 0u);
    // "Par " is four bytes long, so a larger size means that a name follows it.
    EXPECT_GT(lines[5].size(), 4u);
    EXPECT_EQ(lines[6].rfind("Site Web:  ", 0), 0u);
    // "Site Web:  " is 9 characters and 2 spaces, so index 11 is where the address begins. A space
    // there would mean the alignment had grown.
    EXPECT_NE(lines[6][11], ' ');
    EXPECT_EQ(lines[7].rfind("E-mail:       ", 0), 0u);
    // The same check for the other label: 7 characters and 7 spaces put the first character of the
    // address at index 14.
    EXPECT_NE(lines[7][14], ' ');
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "Remerciement:");
    const std::string& credit = lines[10];
    const std::size_t open = credit.find(" (");
    ASSERT_NE(open, std::string::npos) << credit;
    // A position above 0 means there is some text before the parenthesis that the line must end
    // with.
    EXPECT_GT(open, 0u);
    EXPECT_EQ(credit.back(), ')');
}

TEST_F(MenuCommands, QuitEndsTheLoopWithZero) {
    // Declared outside the script because it is read after Run has returned, when the lambda's own
    // locals are gone.
    bool ranAfterQuit = false;
    const int exitCode = Run([&] {
        // The loop would run this next unless it stopped at the quit.
        doubles::Script([&] { ranAfterQuit = true; });
        Choose(ID_FILE_QUIT);
        EXPECT_TRUE(doubles::QuitCalled());
        EXPECT_EQ(doubles::QuitCode(), 0);
        EXPECT_TRUE(doubles::boxes.empty());
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(ranAfterQuit);
}

TEST_F(MenuCommands, OpenCancelledChangesNothingButPaintsTheViewAtOnce) {
    Run([&] {
        // 7 differs from the 10 divisions the program starts with, so a cancelled command that
        // reset the settings would show up below.
        shell.document.settings.divisionsX = 7;
        const int viewPaints = View().paints;
        const int previewPaints = shell.previewPanel->paints;
        AnswerCancel();
        // ChooseOnly leaves pending paints alone. That is how a view painted by the command
        // itself, one paint more and nothing pending, can be told from one left to the loop.
        ChooseOnly(ID_FILE_OPEN_IMAGE);
        ASSERT_EQ(doubles::dialogs.size(), 1u);
        EXPECT_EQ(doubles::dialogs[0].kind, platform::FileDialogKind::Open);
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_EQ(shell.document.settings.divisionsX, 7);
        EXPECT_TRUE(View().glTexts.empty()) << "no busy text";
        EXPECT_EQ(View().paints, viewPaints + 1);
        EXPECT_FALSE(View().needsPaint);
        // Any paint still pending is let through before the preview's count is compared, so an
        // unchanged count means that the command asked for none.
        doubles::DispatchPaints();
        EXPECT_EQ(shell.previewPanel->paints, previewPaints);
        EXPECT_TRUE(PreviewShowsPrompt());
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(MenuCommands, OpenShowsThePreviewAndTheTerrainOnceReady) {
    Run([&] {
        const auto picture = HalfWhitePicture();
        // The window has already painted during start-up, so the checks below compare with these
        // counts and not with fixed numbers.
        const int swaps = View().swaps;
        const int viewPaints = View().paints;
        Answer(picture);
        ChooseOnly(ID_FILE_OPEN_IMAGE);
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        // Ten divisions each way give 11 * 11 = 121 points, and 10 * 10 cells of two triangles
        // give 200 faces.
        EXPECT_EQ(shell.document.mesh.pointCount, 121);
        EXPECT_EQ(shell.document.mesh.faceCount, 200);
        EXPECT_FALSE(HoldsFaceNormals());
        EXPECT_FLOAT_EQ(HighestPoint(), 10.0f);
        EXPECT_EQ(shell.imageDialog.path, picture.string());
        EXPECT_TRUE(doubles::boxes.empty());

        // The start frame stayed until the terrain, the status bar telling
        // the work meanwhile, and is back to its idle text.
        EXPECT_TRUE(View().glTexts.empty());
        EXPECT_LT(Frame().statusProgress, 0.0);
        EXPECT_TRUE(Frame().greyedItems.empty());

        // The preview drawn at once, the whole picture across 192 pixels,
        // centred down.
        ASSERT_EQ(shell.previewPanel->pictures.size(), 1u);
        const platform::DrawnPicture& drawn = shell.previewPanel->pictures[0];
        EXPECT_TRUE(drawn.outsidePaint);
        EXPECT_EQ(drawn.destination.x, 0);
        // The 4 x 2 picture is enlarged 48 times to 192 x 96. Centred in a height of 192 it leaves
        // (192 - 96) / 2 = 48 pixels above it.
        EXPECT_EQ(drawn.destination.y, 48);
        EXPECT_EQ(drawn.destination.width, 192);
        EXPECT_EQ(drawn.destination.height, 96);
        EXPECT_EQ(drawn.sourceWidth, 4);
        EXPECT_EQ(drawn.sourceHeight, 2);
        // One row of four pixels, four bytes each: two black ones, then two white ones, all with
        // 255 as the fourth byte.
        const std::vector<std::uint8_t> row{0,   0,   0,   255, 0,   0,   0,   255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
        std::vector<std::uint8_t> pixels = row;
        // Both rows of the picture are the same. The second is copied from row and not from pixels
        // itself, because insert may not take a range of the vector it is growing.
        pixels.insert(pixels.end(), row.begin(), row.end());
        EXPECT_EQ(drawn.pixels, pixels);
        EXPECT_FALSE(shell.previewPanel->needsPaint);

        // Then the terrain, painted without waiting for the loop.
        EXPECT_EQ(View().paints, viewPaints + 1);
        // Paint and swap are each counted once and nothing is left pending, all before this step
        // hands control back to the loop.
        EXPECT_EQ(View().swaps, swaps + 1);
        EXPECT_FALSE(View().needsPaint);
        EXPECT_NE(ShownFrame(), startFrame);
    });
}

TEST_F(MenuCommands, OpenAppliesTheValuesTypedOrRefusesThemBeforeTheDialog) {
    Run([&] {
        // The arguments are the maximum height and the divisions in X and in Z. The first two are
        // then typed over without pressing Update, so that only the open command can apply them.
        PressUpdate("3", "4", "2");
        doubles::Type(*shell.panel.Control(Setting::MaxHeight), "50");
        doubles::Type(*shell.panel.Control(Setting::DivisionsX), "30");
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        // The 30 just typed gives 31 points along X, and the 2 set by Update gives 3 along Z, 93
        // in all. Had the typed value been ignored, X would give 5.
        EXPECT_EQ(shell.document.mesh.pointCount, 31 * 3);
        EXPECT_FLOAT_EQ(HighestPoint(), 50.0f);

        // Kept only to compare addresses, never to read through. The same address after the
        // refusal shows that the mesh was not built anew.
        const TerrainPoint* points = shell.document.mesh.points.data();
        doubles::Type(*shell.panel.Control(Setting::MaxHeight), "haut");
        const std::size_t dialogs = doubles::dialogs.size();
        OpenPicture(UniformPicture("light.bmp", 255));
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text,
                  "Hauteur Max : « haut » n'est pas un nombre.\n"
                  "Les paramètres précédents sont conservés.");
        EXPECT_EQ(doubles::dialogs.size(), dialogs) << "no dialog for a picture not built";
        // The field goes back to the last value that was accepted, so it agrees again with the
        // terrain on screen.
        EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, "50");
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        // No dialog opened to take the last picture's answer, so it is removed from the queue.
        doubles::dialogAnswers.clear();
    });
}

TEST_F(MenuCommands, OpenInLitModeComputesTheNormals) {
    Run([&] {
        // The check box turns lighting on while nothing is loaded, so there are no normals yet;
        // they have to come with the terrain that the next open builds.
        Press(shell.panel.gridCheckBox);
        ASSERT_TRUE(shell.view.shaded);
        EXPECT_FALSE(HoldsFaceNormals());
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_TRUE(HoldsFaceNormals());
    });
}

TEST_F(MenuCommands, AFailingOpenShowsTheLoadersMessageAndKeepsWhatWasOpen) {
    Run([&] {
        struct Case {
            const char* name;
            const char* bytes;    // null: no file at all
            const char* message;  // before the file's name
            const char* after;    // after it
        };
        const Case cases[] = {
            {"missing.bmp", nullptr, "Fichier manquant : « ", " »"},
            {"empty.bmp", "", "Fichier corrompu : « ", " » est vide"},
            {"text.bmp", "not a picture at all\n", "Impossible d'obtenir l'interface IPICTURE : « ",
             " » n'est pas une image"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Null and "" are different cases: null writes nothing and the file stays missing,
            // while "" creates a file of zero bytes.
            if (c.bytes) WriteFile(Temp(c.name), c.bytes);
            for (bool loadedBefore : {false, true}) {
                SCOPED_TRACE(loadedBefore);
                if (loadedBefore) {
                    OpenPicture(HalfWhitePicture());
                } else {
                    // The previous row ended with a terrain loaded, so the empty state has to be
                    // made again for each name.
                    Choose(ID_FILE_NEW);
                }
                ASSERT_EQ(shell.document.terrainLoaded, loadedBefore ? 1 : 0);
                // Taken only after the starting state is set up. Unchanged addresses later show
                // that neither the mesh nor the picture was replaced, even by equal contents.
                const TerrainPoint* points = shell.document.mesh.points.data();
                const std::uint8_t* pixels = shell.document.picture.pixels.data();
                const std::vector<std::uint8_t> shown = ShownFrame();
                doubles::boxes.clear();
                const int viewPaints = View().paints;
                Answer(Temp(c.name));
                ChooseOnly(ID_FILE_OPEN_IMAGE);
                // Once: nothing more is tried after the loader's refusal.
                ASSERT_EQ(doubles::boxes.size(), 1u);
                EXPECT_EQ(doubles::boxes[0].text, c.message + Temp(c.name).string() + c.after);
                EXPECT_FALSE(doubles::boxes[0].hasCaption);
                EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::None);
                EXPECT_EQ(shell.document.terrainLoaded, loadedBefore ? 1 : 0);
                EXPECT_EQ(shell.document.mesh.points.data(), points);
                EXPECT_EQ(shell.document.picture.pixels.data(), pixels);
                // As after a cancelled dialog, the view is painted once by the command itself, and
                // the next check finds the same image in it.
                EXPECT_EQ(View().paints, viewPaints + 1);
                EXPECT_EQ(ShownFrame(), shown);
                doubles::DispatchPaints();
                EXPECT_EQ(PreviewShowsPrompt(), !loadedBefore);
                EXPECT_EQ(shell.previewPanel->pictures.empty(), !loadedBefore);
                // Whatever marked the program as busy has to be undone on the failing path too, or
                // the depth would stay above 0.
                EXPECT_EQ(doubles::BusyDepth(), 0);
            }
        }
    });
}

TEST_F(MenuCommands, WhileABoxOfACommandIsOpenTheViewAndThePreviewShowTheTerrain) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const std::vector<std::uint8_t> terrain = ShownFrame();
        const std::string existing = Temp("terrain.obj").string();
        // Typing "terrain" below is completed to this name, and because the file exists the export
        // has to ask before replacing it.
        WriteFile(existing, "old");
        struct Case {
            const char* what;
            std::function<void()> act;
        };
        const Case cases[] = {
            {"a writer that fails",
             [&] {
                 // The folder in the middle of the path does not exist, so the writer cannot
                 // create its file and an error box appears.
                 Answer(folder / "no such folder" / "terrain");
                 Choose(ID_FILE_EXPORT_WAVEFRONT);
             }},
            {"the question before replacing",
             [&] {
                 Answer(Temp("terrain"));
                 Choose(ID_FILE_EXPORT_VIDEOSCAPE);
             }},
            {"a picture that cannot be read", [&] { OpenPicture(Temp("missing.bmp")); }},
            {"the help", [&] { Choose(ID_HELP_HELP); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            int boxesSeen = 0;
            doubles::whileBoxOpen = [&](const doubles::ShownBox&) {
                ++boxesSeen;
                // The toolkit paints what is exposed while the box is up.
                platform::Repaint(View());
                platform::Repaint(*shell.previewPanel);
                doubles::DispatchPaints();
                EXPECT_EQ(ShownFrame(), terrain);
                EXPECT_FALSE(shell.previewPanel->pictures.empty());
            };
            c.act();
            // The hook refers to boxesSeen, which ends with this turn of the loop, so it is
            // removed before anything else can open a box.
            doubles::whileBoxOpen = nullptr;
            // The checks inside the hook run only if a box opens. Without this count a command
            // that showed none would pass unnoticed.
            EXPECT_EQ(boxesSeen, 1);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_EQ(ShownFrame(), terrain);
        }
    });
}

TEST_F(MenuCommands, ASecondPictureReplacesTheFirst) {
    Run([&] {
        const auto dark = UniformPicture("dark.bmp", 0);
        const auto light = UniformPicture("light.bmp", 255);
        for (int shaded : {0, 1}) {
            SCOPED_TRACE(shaded);
            // Pressed only in the second turn, so the first pair of pictures is opened in grid
            // mode and the second pair in lit mode.
            if (shaded) Press(shell.panel.gridCheckBox);
            OpenPicture(dark);
            ASSERT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_FLOAT_EQ(HighestPoint(), 0.0f);
            OpenPicture(light);
            ASSERT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_FLOAT_EQ(HighestPoint(), 10.0f);
            EXPECT_EQ(HoldsFaceNormals(), shaded == 1);
            // The preview last drew the light picture.
            ASSERT_FALSE(shell.previewPanel->pictures.empty());
            // The picture is uniform, so its first byte is enough to tell light, 255, from dark,
            // 0.
            EXPECT_EQ(shell.previewPanel->pictures.back().pixels[0], 255);
            // The dialog opened on the first picture's full path.
            ASSERT_GE(doubles::dialogs.size(), 2u);
            // The recorded state is the one the second dialog opened with, so it still names the
            // dark picture, while the program's own path has moved on to the light one.
            EXPECT_EQ(doubles::dialogs.back().state.path, dark.string());
            EXPECT_EQ(shell.imageDialog.path, light.string());
            // Emptied so that the count of at least two in the next turn is reached by that turn's
            // own dialogs.
            doubles::dialogs.clear();
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(MenuCommands, NewReleasesEverythingInBothModesAndKeepsTheSettings) {
    Run([&] {
        for (int shaded : {0, 1}) {
            SCOPED_TRACE(shaded);
            if (shaded) Press(shell.panel.gridCheckBox);
            OpenPicture(HalfWhitePicture());
            ASSERT_EQ(shell.document.terrainLoaded, 1);
            ASSERT_EQ(HoldsFaceNormals(), shaded == 1);
            Press(shell.panel.rotationButton);
            Press(shell.panel.Control(Setting::QuadMode));
            // Read after the button was pressed. New must leave this value alone, so it can be
            // compared exactly, without a tolerance.
            const float rotation = shell.view.rotationDegrees;
            const int viewPaints = View().paints;
            ChooseOnly(ID_FILE_NEW);
            EXPECT_TRUE(DocumentEmpty());
            EXPECT_EQ(shell.view.shaded, shaded == 1);
            EXPECT_EQ(shell.document.settings.quadMode, 1);
            EXPECT_EQ(shell.view.rotationDegrees, rotation);
            EXPECT_EQ(shell.document.settings.maxHeight, 10.0);
            EXPECT_EQ(shell.document.settings.divisionsX, 10);
            EXPECT_EQ(shell.document.settings.divisionsZ, 10);
            // Unlike Open, New only marks the view and the preview for painting. Both are still
            // pending here, and dispatching them paints the view exactly once.
            EXPECT_TRUE(View().needsPaint);
            EXPECT_TRUE(shell.previewPanel->needsPaint);
            doubles::DispatchPaints();
            EXPECT_EQ(View().paints, viewPaints + 1);
            EXPECT_TRUE(PreviewShowsPrompt());
            // Quad mode is switched off again, so that the press in the second turn turns it on
            // and does not turn it off.
            Press(shell.panel.Control(Setting::QuadMode));
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(MenuCommands, NewWithNothingLoadedOnlyRepaints) {
    Run([&] {
        ChooseOnly(ID_FILE_NEW);
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_TRUE(View().needsPaint);
        EXPECT_TRUE(shell.previewPanel->needsPaint);
        doubles::DispatchPaints();
        EXPECT_EQ(ShownFrame(), startFrame);
        EXPECT_TRUE(PreviewShowsPrompt());
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(MenuCommands, ExportWithNothingLoadedSaysSoAndOpensNoDialog) {
    Run([&] {
        for (const ExportCase& c : kExports) {
            SCOPED_TRACE(c.id);
            doubles::boxes.clear();
            const int viewPaints = View().paints;
            // The answer is there in case a dialog opens after all: the export could then write a
            // file, and the check of the folder after Run would find it.
            Answer(Temp("never"));
            ChooseOnly(c.id);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text, "Il n'y a rien à exporter");
            EXPECT_EQ(doubles::boxes[0].caption, "Info");
            EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::Information);
            EXPECT_TRUE(doubles::dialogs.empty());
            EXPECT_EQ(View().paints, viewPaints) << "left to the loop";
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            // The answer was not used. Left in the queue, it would still be waiting when the next
            // format runs.
            doubles::dialogAnswers.clear();
        }
    });
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(MenuCommands, ExportWritesWhatTheWriterWritesUnderTheCompletedName) {
    const auto picture = HalfWhitePicture();
    Run([&] {
        OpenPicture(picture);
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        for (bool quads : {false, true}) {
            SCOPED_TRACE(quads);
            if (quads) Press(shell.panel.Control(Setting::QuadMode));
            // The reference is built from the same picture in the same mode and is indexed in step
            // with kExports, so the order of the two has to match.
            const std::vector<std::string> expected = ReferenceExports(picture, quads);
            for (std::size_t i = 0; i < std::size(kExports); ++i) {
                const ExportCase& c = kExports[i];
                SCOPED_TRACE(c.id);
                // The mode, 0 or 1, and the command's id make each name new, so no export meets an
                // existing file and has to ask about it.
                const std::string typed =
                    Temp("terrain-" + std::to_string(quads) + std::to_string(c.id)).string();
                Answer(typed);
                ChooseOnly(c.id);
                EXPECT_EQ(shell.document.terrainLoaded, 1);
                EXPECT_TRUE(doubles::boxes.empty());
                EXPECT_EQ(shell.exportDialog.path, typed + c.extension);
                // Formats whose bytes may change from one export to the next can only be checked
                // for having written something.
                if (c.sameBytesEachTime) {
                    EXPECT_EQ(ReadFile(typed + c.extension), expected[i]);
                } else {
                    EXPECT_FALSE(ReadFile(typed + c.extension).empty());
                }
                EXPECT_FALSE(std::filesystem::exists(typed));
                ASSERT_FALSE(doubles::dialogs.empty());
                EXPECT_EQ(doubles::dialogs.back().kind, platform::FileDialogKind::Save);
                EXPECT_TRUE(View().needsPaint);
                doubles::DispatchPaints();
            }
        }
        // The status bar told the work, not the view.
        EXPECT_TRUE(View().glTexts.empty());
    });
}

TEST_F(MenuCommands, ASolidWithoutCellsIsRefusedBeforeTheDialog) {
    Run([&] {
        // No division in X and five in Z still give a terrain, a single row of points, but no cell
        // that a solid could be made of.
        PressUpdate("10", "0", "5");
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        for (int id : {ID_FILE_EXPORT_STL, ID_FILE_EXPORT_3MF}) {
            SCOPED_TRACE(id);
            doubles::boxes.clear();
            // Opening the picture used a dialog itself, so the record is emptied before checking
            // that the export opens none.
            doubles::dialogs.clear();
            Answer(Temp("solid"));
            ChooseOnly(id);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text,
                      "Pas de solide sans cases : il faut au moins une division en X et en Z pour "
                      "l'impression.");
            EXPECT_TRUE(doubles::dialogs.empty());
            doubles::dialogAnswers.clear();
            doubles::DispatchPaints();
        }
        // The other formats write a row of points.
        Answer(Temp("row"));
        ChooseOnly(ID_FILE_EXPORT_PLY);
        EXPECT_TRUE(std::filesystem::exists(Temp("row.ply")));
    });
}

TEST_F(MenuCommands, ExportCancelledWritesNothing) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const TerrainPoint* points = shell.document.mesh.points.data();
        // The mesh address is compared for every format, so a cancelled export can neither release
        // the terrain nor build it again.
        for (const ExportCase& c : kExports) {
            AnswerCancel();
            ChooseOnly(c.id);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_EQ(shell.document.mesh.points.data(), points);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
    // A default directory_iterator is the end, so the distance counts the entries of the folder.
    // The one entry is the picture the test made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

// Refused before any writer runs: nothing is written, the picture stays.
TEST_F(MenuCommands, ExportOverAFolderOrThePictureIsRefused) {
    const std::string picture = HalfWhitePicture().string();
    const std::uintmax_t pictureSize = std::filesystem::file_size(picture);
    Run([&] {
        OpenPicture(picture);
        const struct {
            std::string typed;
            std::string refusal;
        } cases[] = {
            {folder.string() + "/", "« " + folder.string() + "/ » est un dossier"},
            {folder.string(), "« " + folder.string() + " » est un dossier"},
            {picture, "« " + picture + " » est l'image lue"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            doubles::boxes.clear();
            Answer(c.typed);
            Choose(ID_FILE_EXPORT_WAVEFRONT);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            // Only the beginning of the message is compared, so text that follows it does not
            // matter here.
            EXPECT_EQ(doubles::boxes[0].text.rfind(c.refusal, 0), 0u) << doubles::boxes[0].text;
            EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::Error);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
        }
    });
    EXPECT_EQ(std::filesystem::file_size(picture), pictureSize);
    // This is the file that would appear if the extension were simply added to the folder's name
    // with its slash.
    EXPECT_FALSE(std::filesystem::exists(folder / ".obj"));
}

TEST_F(MenuCommands, AFailingWriterIsReportedWithTheFileName) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const std::string typed = (folder / "no such folder" / "terrain").string();
        // -1 stands for "no box seen yet", so a box that finds the terrain gone, 0, can be told
        // from a box that never opened. It is set again for every format.
        int loadedWhileBoxOpen = -1;
        doubles::whileBoxOpen = [&](const doubles::ShownBox&) {
            loadedWhileBoxOpen = shell.document.terrainLoaded;
        };
        for (const ExportCase& c : kExports) {
            SCOPED_TRACE(c.id);
            doubles::boxes.clear();
            loadedWhileBoxOpen = -1;
            Answer(typed);
            Choose(c.id);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            const doubles::ShownBox& box = doubles::boxes[0];
            // The reason is taken from strerror and not written out, because its wording belongs
            // to the C library. ENOENT is the error for the missing folder.
            EXPECT_EQ(box.text, "Impossible d'écrire le fichier « " + typed + c.extension +
                                    " » :\n" + std::strerror(ENOENT) + ".");
            EXPECT_EQ(box.caption, "Erreur");
            EXPECT_EQ(box.icon, BoxIcon::Error);
            EXPECT_EQ(loadedWhileBoxOpen, 1);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_NE(shell.document.mesh.points.data(), nullptr);
        }
        doubles::whileBoxOpen = nullptr;
    });
}

TEST_F(MenuCommands, ReplacingAFileNamedOnlyByTheExtensionIsAskedFirst) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const std::string typed = Temp("terrain").string();
        const std::string completed = typed + ".obj";
        for (bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            // Written again in each turn so that both answers start from the same content.
            WriteFile(completed, "old");
            doubles::boxes.clear();
            doubles::questionAnswers.push_back(yes);
            Answer(typed);
            Choose(ID_FILE_EXPORT_WAVEFRONT);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            const doubles::ShownBox& box = doubles::boxes[0];
            EXPECT_TRUE(box.question);
            EXPECT_EQ(box.caption, "Confirmer l'enregistrement");
            EXPECT_EQ(box.text,
                      "Le fichier « " + completed + " » existe déjà.\nVoulez-vous le remplacer ?");
            // One check covers both answers: after a no the file still holds "old" and both sides
            // are false, after a yes it has changed and both are true.
            EXPECT_EQ(ReadFile(completed) != "old", yes);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
        }
        // A name the Save dialog itself asked about is not asked about again.
        WriteFile(completed, "old");
        doubles::boxes.clear();
        Answer(completed);
        Choose(ID_FILE_EXPORT_VIDEOSCAPE);
        EXPECT_TRUE(doubles::boxes.empty());
        // The completed name was typed in full this time. The new start of the file shows that it
        // was replaced although no box asked.
        EXPECT_EQ(ReadFile(completed).rfind("3DG1", 0), 0u);
    });
}

// The window names its files by the converter's rule: the extension in any
// case is kept, and one that only occurs inside the name is appended.
TEST_F(MenuCommands, TheSaveDialogsNameEndingWithTheExtensionInAnyCaseIsKept) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const struct {
            const char* typed;
            int id;
            const char* written;
        } cases[] = {{"Model.STL", ID_FILE_EXPORT_STL, "Model.STL"},
                     {"mt.st_helens", ID_FILE_EXPORT_STL, "mt.st_helens.stl"},
                     {"Terrain.Obj", ID_FILE_EXPORT_WAVEFRONT, "Terrain.Obj"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            doubles::boxes.clear();
            Answer(Temp(c.typed));
            Choose(c.id);
            // The message after << is evaluated only when the check fails, that is when there is a
            // box, so front() is not called on an empty list.
            EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes.front().text;
            EXPECT_TRUE(std::filesystem::exists(Temp(c.written)));
            // The typed name may exist only if it is also the written one: "mt.st_helens" must not
            // appear beside "mt.st_helens.stl". Making one side a std::string compares the
            // characters and not two addresses.
            EXPECT_EQ(std::filesystem::exists(Temp(c.typed)), std::string(c.typed) == c.written);
        }
        // An existing name with the extension in another case is the file the
        // dialog asked about: no second question.
        WriteFile(Temp("Model.STL"), "old");
        doubles::boxes.clear();
        Answer(Temp("Model.STL"));
        Choose(ID_FILE_EXPORT_STL);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_NE(ReadFile(Temp("Model.STL")), "old");
    });
}

}  // namespace
