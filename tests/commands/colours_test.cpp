// The window's colours: "Couleurs" and "Palette" over the view and the
// exports, the ramp's legend, and "Bandes" for the STL export.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/band_export.h"
#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/shell_work.h"
#include "shell/terrain_colouring.h"
#include "terrain/colour_ramp.h"
#include "tests/commands/program.h"
#include "tests/support/bmp_fixture.h"
#include "view/gl_view.h"

namespace {

// Drives the shell through its panel and menus, then checks the frame drawn, the legend, the files
// written and the message boxes. A test opens a picture, sets a control, and lets Apply click the
// update button and wait for the jobs and paints. Until that click a control holds only a request;
// shell.colouring holds what was accepted. Boxes and dialogs are recorded by the doubles, so an
// answer has to be queued before the command that asks for it.
class Colours : public ProgramTest {
public:
    // Dark at the left, bright at the right: every look colours it otherwise.
    std::filesystem::path RampPicture() {
        const std::filesystem::path path = Temp("ramp.bmp");
        // Grey runs from 0 at (0, 0) to 15 * 16 + 7 * 2 = 254 at (15, 7), so the cast to a byte
        // loses nothing. Rows add at most 14, less than the 16 between columns, so a column stays
        // brighter than the one to its left.
        test_support::WriteBmp(path, 16, 8, [](int x, int y) {
            return test_support::Grey(static_cast<std::uint8_t>(x * 16 + y * 2));
        });
        return path;
    }

    // "Mise à jour" with the look, and every job it sets off done.
    void Apply(ColourLook look) {
        // The look's enum value serves as its index in the list, so the order of ColourLook and
        // that of the list's entries must agree.
        platform::SetChoiceIndex(*shell.panel.colourChoice, static_cast<int>(look));
        Apply();
    }
    void Apply() {
        // The colours an opening sets off come first: "Mise à jour" waits for them.
        while (WorkRunning(shell))
            Settle();
        doubles::Click(*shell.panel.updateButton);
        // The click only sets the work off. Frames and files are compared after it has ended, and
        // the paints go last so that they draw the finished colours.
        while (WorkRunning(shell))
            Settle();
        doubles::DispatchPaints();
    }
};

TEST_F(Colours, EachLookCoversTheLitTerrainItsOwnWayAndVertGivesTheUntexturedViewBack) {
    Run([&] {
        OpenPicture(RampPicture());
        Press(shell.panel.gridCheckBox);
        // The terrain as "Mise à jour" builds it, each time the same.
        Apply(ColourLook::Green);
        // Reference for both directions: the four other looks must differ from this frame, and the
        // return to Green must match it byte for byte.
        const std::vector<std::uint8_t> green = ShownFrame();
        // Colours alone leave the terrain as it is.
        const std::uint64_t build = shell.document.mesh.build;
        std::vector<std::vector<std::uint8_t>> frames;
        for (ColourLook look : {ColourLook::Picture, ColourLook::Height, ColourLook::Shade,
                                ColourLook::HeightShade}) {
            SCOPED_TRACE(static_cast<int>(look));
            Apply(look);
            EXPECT_EQ(shell.colouring.look, look);
            // An unchanged build number shows that the look recoloured the terrain without
            // building the mesh again.
            EXPECT_EQ(shell.document.mesh.build, build);
            frames.push_back(ShownFrame());
            EXPECT_NE(frames.back(), green);
            // Compares the newest frame with the ones before it, which over four looks makes 0 + 1
            // + 2 + 3 = 6 pairs. The bound i + 1 < size leaves the newest frame out, as it would
            // equal itself.
            for (std::size_t i = 0; i + 1 < frames.size(); ++i)
                EXPECT_NE(frames[i], frames.back()) << "as look " << i;
        }
        Apply(ColourLook::Green);
        EXPECT_EQ(ShownFrame(), green);
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(Colours, TheLegendShowsTheRampAndItsLevelsWhileColouringByHeight) {
    Run([&] {
        OpenPicture(RampPicture());
        platform::Window& legend = *shell.panel.legend;
        EXPECT_FALSE(doubles::OnScreen(legend));
        Apply(ColourLook::Height);
        ASSERT_TRUE(doubles::OnScreen(legend));
        const std::vector<std::string> texts = [&] {
            std::vector<std::string> shown;
            for (const auto& text : legend.texts)
                shown.push_back(text.text);
            return shown;
        }();
        EXPECT_EQ(texts, (std::vector<std::string>{"0", "0,5", "1"}));
        ASSERT_EQ(legend.pictures.size(), 1u);
        // A copy, not a reference: the legend is redrawn further down and the old strip has to
        // outlive that for the comparison.
        const std::vector<std::uint8_t> strip = legend.pictures[0].pixels;
        const ResolvedRamp land = ResolveRamp(*BuiltInRamp("land"), 0.0, 255.0);
        // The strip's first pixel takes the colour at the middle of the first of 90 equal steps,
        // 255 * 0.5 / 90 = about 1.42, not the colour at level 0 itself.
        const RampColour low = RampColourAt(land, 255.0 * 0.5 / 90);
        EXPECT_EQ(strip[0], low.red);
        EXPECT_EQ(strip[1], low.green);
        EXPECT_EQ(strip[2], low.blue);
        // Another ramp draws another strip.
        platform::SetChoiceIndex(*shell.panel.rampChoice, 2);
        // Called without a look, so Height stays chosen and the ramp is the one thing that
        // changes.
        Apply();
        ASSERT_EQ(legend.pictures.size(), 1u);
        EXPECT_NE(legend.pictures[0].pixels, strip);
        Choose(ID_FILE_NEW);
        EXPECT_FALSE(doubles::OnScreen(legend)) << "no terrain, no heights";
        // Height is still the look after the document was emptied, so the legend comes back with
        // the picture, without another update.
        OpenPicture(RampPicture());
        EXPECT_TRUE(doubles::OnScreen(legend));
        Apply(ColourLook::Shade);
        EXPECT_FALSE(doubles::OnScreen(legend));
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(Colours, APlyOrGlbExportCarriesTheColoursShownAndAnStlNone) {
    Run([&] {
        OpenPicture(RampPicture());
        const struct {
            int id;
            const char* extension;
        } cases[] = {{ID_FILE_EXPORT_PLY, ".ply"},
                     {ID_FILE_EXPORT_GLTF, ".glb"},
                     {ID_FILE_EXPORT_STL, ".stl"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.extension);
            // The round before ended on Height, so the plain file needs Green applied anew.
            Apply(ColourLook::Green);
            // Typed without an extension; the files are read back with one, so the export has to
            // add it.
            Answer(Temp("plain"));
            ChooseOnly(c.id);
            Apply(ColourLook::Height);
            Answer(Temp("height"));
            ChooseOnly(c.id);
            const std::string plain = ReadFile(Temp(std::string("plain") + c.extension));
            const std::string height = ReadFile(Temp(std::string("height") + c.extension));
            ASSERT_FALSE(plain.empty());
            // One check for both outcomes: for PLY and GLB the right side is true and the files
            // must differ, for STL it is false and they must be the same bytes.
            EXPECT_EQ(plain != height, c.id != ID_FILE_EXPORT_STL);
            if (c.id == ID_FILE_EXPORT_PLY) {
                // A PLY header is text even when the points are binary, so the property can be
                // searched for as it is written.
                EXPECT_NE(height.find("property uchar red"), std::string::npos);
            } else if (c.id == ID_FILE_EXPORT_GLTF) {
                // As the points' colours, or as a texture where that is smaller.
                EXPECT_TRUE(height.find("COLOR_0") != std::string::npos ||
                            height.find("image/png") != std::string::npos);
            }
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(Colours, BandsMakeTheStlExportWriteTheBandFilesAndOtherFormatsRefuseThem) {
    Run([&] {
        OpenPicture(RampPicture());
        doubles::Type(*shell.panel.bandsField, "0,3 ; 0,6");
        Apply();
        ASSERT_EQ(shell.colouring.bands, (std::vector<double>{0.3, 0.6}));
        // The field is rewritten from the accepted levels, without the spaces typed around the
        // semicolon.
        EXPECT_EQ(platform::FieldText(*shell.panel.bandsField), "0,3;0,6");
        Answer(Temp("banded"));
        ChooseOnly(ID_FILE_EXPORT_STL);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_FALSE(std::filesystem::exists(Temp("banded.stl")));
        // The path kept is the first band's file, not the name typed, since no file of that name
        // is written.
        EXPECT_EQ(shell.exportDialog.path, Temp("banded-band-1.stl").string());
        // The files the converter's writer makes of the same solid.
        std::string reference = Temp("reference").string();
        // The field takes shares of the height, the writer takes heights: 0.3 and 0.6 of a full
        // height of 10 are 3 and 6.
        const std::vector<float> heights = {3.0f, 6.0f};
        ASSERT_TRUE(WriteHeightBands(shell.document.mesh, false,
                                     shell.document.settings.baseThickness, heights, reference)
                        .Ok());
        // Two cuts make three bands, and their file names count from 1.
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const std::string band = ReadFile(BandFileName(Temp("banded").string(), k));
            EXPECT_FALSE(band.empty());
            EXPECT_EQ(band, ReadFile(BandFileName(Temp("reference").string(), k)));
        }
        for (int id : {ID_FILE_EXPORT_GLTF, ID_FILE_EXPORT_PLY}) {
            SCOPED_TRACE(id);
            // Emptied in each round, so that the single box and the absent dialog are this
            // format's own.
            doubles::boxes.clear();
            doubles::dialogs.clear();
            ChooseOnly(id);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].caption, "Bandes");
            EXPECT_NE(doubles::boxes[0].text.find("Les bandes ne vont qu'avec STL et 3MF"),
                      std::string::npos);
            EXPECT_TRUE(doubles::dialogs.empty()) << "refused before the dialog";
        }
    });
}

TEST_F(Colours, BandsAndRampFilesRefusedAreNamedInABoxAndChangeNothing) {
    const std::filesystem::path ramp = Temp("colours.txt");
    // The ramp's two ends, one given as a plain level and the other as a percentage; the legend's
    // strip is checked against their reds, 10 and 200.
    WriteFile(ramp, "0 10 20 30\n100% 200 210 220\n");
    const std::filesystem::path notRamp = Temp("not-colours.txt");
    WriteFile(notRamp, "vert\n");
    Run([&] {
        OpenPicture(RampPicture());
        const struct {
            const char* bands;
            // Empty when the case is about the bands alone; the ramp list is then left as it
            // stands.
            std::filesystem::path rampFile;
            std::string message;
        } cases[] = {
            {"0,6;0,3",
             {},
             "Bandes : « 0,6;0,3 » est refusé ; les niveaux doivent aller en croissant."},
            {"0,2;1,5", {}, "Bandes : « 0,2;1,5 » est refusé ; il faut des niveaux de 0 à 1."},
            {"0,2;0,2", {}, "Bandes : « 0,2;0,2 » est refusé ; un niveau est donné deux fois."},
            {"0,2,5",
             {},
             "Bandes : « 0,2,5 » est invalide ; il faut des niveaux séparés par des "
             "points-virgules, comme 0,2;0,5."},
            {"", Temp("missing.txt"),
             "Impossible de lire la palette « " + Temp("missing.txt").string() + " » : "},
            {"", notRamp, "Palette refusée : « " + notRamp.string() + " », ligne 1 ;"},
        };
        const std::uint64_t build = shell.document.mesh.build;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            doubles::boxes.clear();
            doubles::Type(*shell.panel.bandsField, c.bands);
            if (!c.rampFile.empty()) {
                // Entry 3 is "fichier…", which makes the update ask for a file, so the answer is
                // queued before Apply.
                platform::SetChoiceIndex(*shell.panel.rampChoice, 3);
                Answer(c.rampFile);
            }
            // Height would be accepted by itself. Asking for it together with the bad value shows
            // that one refusal holds back the whole update.
            Apply(ColourLook::Height);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].caption, "Mise à jour");
            // Searching backwards from position 0 can match only at the start, so this is a
            // "begins with" check; the texts about files go on past the part expected.
            EXPECT_EQ(doubles::boxes[0].text.rfind(c.message, 0), 0u) << doubles::boxes[0].text;
            EXPECT_EQ(shell.colouring.look, ColourLook::Green);
            EXPECT_TRUE(shell.colouring.bands.empty());
            EXPECT_EQ(shell.document.mesh.build, build) << "nothing rebuilt";
            // The controls go back to the accepted state too, so the next case starts from the
            // same panel.
            EXPECT_EQ(platform::FieldText(*shell.panel.bandsField), "");
            EXPECT_EQ(platform::ChoiceIndex(*shell.panel.colourChoice), 0);
            EXPECT_EQ(platform::ChoiceIndex(*shell.panel.rampChoice), 0);
        }
        // A colour file read, its colours in the legend's strip.
        doubles::boxes.clear();
        platform::SetChoiceIndex(*shell.panel.rampChoice, 3);
        Answer(ramp);
        Apply(ColourLook::Height);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.colouring.rampFile, ramp.string());
        ASSERT_EQ(shell.panel.legend->pictures.size(), 1u);
        const auto& strip = shell.panel.legend->pictures[0].pixels;
        // The ends are sampled half a step inwards, hence the tolerance: with 90 steps the first
        // red is about 10 + 190 * 0.5 / 90 = 11, and the last, four bytes from the end, about 199.
        EXPECT_NEAR(strip[0], 10, 2);
        EXPECT_NEAR(strip[strip.size() - 4], 200, 2);
        // Kept while "fichier…" stays chosen: no dialog the next time.
        doubles::dialogs.clear();
        Apply();
        EXPECT_TRUE(doubles::dialogs.empty());
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

}  // namespace
