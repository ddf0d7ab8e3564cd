// "Pleine résolution" and "Erreur max (%)" in the running program: what they
// build, what the window shows and writes, and what they refuse.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/commands/program.h"
#include "tests/support/bmp_fixture.h"

using platform::BoxIcon;

namespace {

// The exact text of the box expected when quads are asked for on a simplified mesh; the rectangles
// test compares it whole, both times the box appears.
const char kQuadsNote[] =
    "Les rectangles ne s'appliquent pas à un terrain simplifié : il est montré et écrit en "
    "triangles.";

// Adds two pictures to the program fixture, chosen by their size in pixels: full resolution makes
// one cell between neighbouring pixels, so W x H pixels become (W - 1) x (H - 1) divisions.
class SimplifiedTerrain : public ProgramTest {
public:
    // 17 x 9 pixels: flat black but for a round hill, so that a simplified
    // grid needs far fewer faces than the dense one.
    std::filesystem::path HillPicture() {
        const std::filesystem::path path = Temp("hill.bmp");
        test_support::WriteBmp(path, 17, 9, [](int x, int y) {
            // Grey falls by 80 per pixel of distance from (8, 4): 255 at the centre, 175 at
            // distance 1, 15 at distance 3, and clamped to 0 from about 3.2 on. Without the clamp,
            // the cast to an unsigned byte would be given negative values.
            const double d = std::hypot(x - 8.0, y - 4.0);
            return test_support::Grey(static_cast<std::uint8_t>(std::max(0.0, 255.0 - 80.0 * d)));
        });
        return path;
    }
    // Wider than a dense grid may be at one cell per pixel.
    std::filesystem::path WidePicture() {
        const std::filesystem::path path = Temp("wide.bmp");
        // 4200 pixels give 4199 divisions, over the 4096 a dense grid may have but under the 16384
        // allowed with simplification, so one picture serves both outcomes.
        test_support::WriteBmp(path, 4200, 2, [](int, int) { return test_support::Grey(128); });
        return path;
    }
};

// The face lines of a Wavefront file, by their number of corners.
std::vector<int> FaceCorners(const std::string& obj) {
    std::vector<int> corners;
    std::istringstream lines(obj);
    for (std::string line; std::getline(lines, line);) {
        // A match at position 0 is required, so a line that merely contains "f " further on is not
        // counted as a face.
        if (line.rfind("f ", 0) != 0) continue;
        std::istringstream words(line.substr(2));
        int count = 0;
        // Words are split at blanks, so a corner written with slashes, such as 1/1/1, still counts
        // as one.
        for (std::string word; words >> word;)
            ++count;
        corners.push_back(count);
    }
    return corners;
}

TEST_F(SimplifiedTerrain, FullResolutionAndTheErrorWaitForUpdateAndTheNoteShowsTheGridBuilt) {
    const auto hill = HillPicture();
    Run([&] {
        OpenPicture(hill);
        // The starting grid is 10 x 10 cells with two triangles per cell, hence 200 faces.
        ASSERT_EQ(shell.document.mesh.faceCount, 200);
        // The address of the point buffer is kept to tell whether the terrain was rebuilt: the
        // same address later means the mesh was left in place.
        const TerrainPoint* points = shell.document.mesh.points.data();
        Press(shell.panel.Control(Setting::FullResolution));
        doubles::Paste(*shell.panel.Control(Setting::MaxError), "1");
        EXPECT_TRUE(shell.panel.Control(Setting::FullResolution)->checked);
        EXPECT_EQ(shell.document.settings.fullResolution, 0);
        EXPECT_EQ(shell.document.mesh.points.data(), points) << "nothing built before Mise à jour";

        // Divisions typed are not read with full resolution, whatever they hold.
        doubles::Paste(*shell.panel.Control(Setting::DivisionsX), "99999");
        Press(shell.panel.updateButton);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.settings.fullResolution, 1);
        // The field holds a percentage while the setting holds a fraction, so 1 typed becomes
        // 0.01.
        EXPECT_EQ(shell.document.settings.maxError, 0.01);
        // The divisions in effect come from the 17 x 9 picture, not from the fields, which keep
        // 99999 and 10. The grid label is where the user sees the real size.
        EXPECT_EQ(shell.document.settings.divisionsX, 16);
        EXPECT_EQ(shell.document.settings.divisionsZ, 8);
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "99999") << "left as typed";
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsZ)->text, "10");
        EXPECT_EQ(shell.panel.gridLabel->text, "16 × 8");
        ASSERT_TRUE(IsSimplified(shell.document.mesh));
        // The dense grid would have 2 * 16 * 8 = 256 triangles; the bound asks for fewer than
        // half, 128. The lower bound below is the two triangles a bare rectangle needs.
        EXPECT_LT(shell.document.mesh.faceCount, 2 * 16 * 8 / 2) << "flat ground needs few faces";
        EXPECT_GE(shell.document.mesh.faceCount, 2);

        // An error of 0 turns simplification off, so the full grid returns with a point per pixel:
        // 153 points and 256 triangles.
        doubles::Paste(*shell.panel.Control(Setting::MaxError), "0");
        Press(shell.panel.updateButton);
        EXPECT_FALSE(IsSimplified(shell.document.mesh));
        EXPECT_EQ(shell.document.mesh.pointCount, 17 * 9);
        EXPECT_EQ(shell.document.mesh.faceCount, 2 * 16 * 8);

        // Another picture takes its own size.
        OpenPicture(HalfWhitePicture());
        EXPECT_EQ(shell.document.mesh.pointCount, 4 * 2);
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "99999");
        EXPECT_EQ(shell.panel.gridLabel->text, "3 × 1");

        // Unchecked, the divisions typed are read again.
        Press(shell.panel.Control(Setting::FullResolution));
        // The new divisions replace the 99999 still in the field, which would be refused now that
        // the fields count again. 5 x 3 cells have 6 x 4 points.
        PressUpdate("10", "5", "3");
        EXPECT_EQ(shell.document.settings.fullResolution, 0);
        EXPECT_EQ(shell.document.mesh.pointCount, 6 * 4);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.panel.gridLabel->text, "") << "no note without full resolution";
    });
}

TEST_F(SimplifiedTerrain, WithRectanglesItIsShownAndWrittenAsTrianglesAndTheWindowSaysSoOnce) {
    const auto hill = HillPicture();
    Run([&] {
        OpenPicture(hill);
        // This box acts as soon as it is pressed, unlike full resolution and the error, which wait
        // for the update button.
        Press(shell.panel.Control(Setting::QuadMode));
        EXPECT_TRUE(doubles::boxes.empty()) << "quads apply to the dense grid";
        Press(shell.panel.Control(Setting::FullResolution));
        doubles::Paste(*shell.panel.Control(Setting::MaxError), "1");
        Press(shell.panel.updateButton);
        ASSERT_TRUE(IsSimplified(shell.document.mesh));
        // An assertion that stops the lambda is needed here, since the lines after it index the
        // first box.
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text, kQuadsNote);
        EXPECT_EQ(doubles::boxes[0].caption, "Rectangles");
        EXPECT_EQ(doubles::boxes[0].icon, BoxIcon::Information);
        const std::vector<std::uint8_t> withQuads = ShownFrame();

        Press(shell.panel.updateButton);
        EXPECT_EQ(doubles::boxes.size(), 1u) << "said once while it lasts";
        const std::string path = Temp("simplified.obj").string();
        Answer(path);
        ChooseOnly(ID_FILE_EXPORT_WAVEFRONT);
        // Comparing whole vectors checks two things at once: one face line per triangle of the
        // mesh, and three corners on each. A quad written by mistake would show up as a 4.
        EXPECT_EQ(FaceCorners(ReadFile(path)),
                  std::vector<int>(static_cast<std::size_t>(shell.document.mesh.faceCount), 3));

        Press(shell.panel.Control(Setting::QuadMode));
        EXPECT_EQ(ShownFrame(), withQuads) << "the same triangles without quads";
        // Quads were switched off just above, which ended the situation the note describes;
        // switching them on again starts it anew, so a second box is due without any update.
        Press(shell.panel.Control(Setting::QuadMode));
        ASSERT_EQ(doubles::boxes.size(), 2u) << "said again when it comes about again";
        EXPECT_EQ(doubles::boxes[1].text, kQuadsNote);
    });
}

TEST_F(SimplifiedTerrain, ADenseGridBeyondTheLimitIsRefusedAndWhatIsShownStays) {
    const auto wide = WidePicture();
    const std::string refused =
        "Terrain de 4199 x 1 divisions refusé : sans simplification chaque axe va de 0 à 4096.\n";
    Run([&] {
        // Mise à jour: the terrain and the settings stay.
        OpenPicture(wide);
        // Opening succeeds because full resolution is still off: the wide picture is sampled on
        // the 10 x 10 grid of the fields.
        ASSERT_EQ(shell.document.terrainLoaded, 1);
        const TerrainPoint* points = shell.document.mesh.points.data();
        Press(shell.panel.Control(Setting::FullResolution));
        Press(shell.panel.updateButton);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text, refused + "Les paramètres précédents sont conservés.");
        EXPECT_EQ(doubles::boxes[0].caption, "Mise à jour");
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        EXPECT_EQ(shell.document.settings.fullResolution, 0);
        // After a refusal the panel is put back to the settings in effect, so the box just pressed
        // is unchecked again.
        EXPECT_FALSE(shell.panel.Control(Setting::FullResolution)->checked);
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "10");

        // Opening: the picture is not opened; the one before stays.
        doubles::boxes.clear();
        OpenPicture(HalfWhitePicture());
        // Full resolution is first accepted on a 4 x 2 picture, so that it is in effect when the
        // wide one is opened and the limit is met on opening rather than on update.
        Press(shell.panel.Control(Setting::FullResolution));
        Press(shell.panel.updateButton);
        // Taken again because the updates above built another terrain; the earlier address says
        // nothing about this one.
        points = shell.document.mesh.points.data();
        OpenPicture(wide);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(doubles::boxes[0].text, refused + "L'image n'a pas été ouverte.");
        EXPECT_EQ(doubles::boxes[0].caption, "Erreur");
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        EXPECT_EQ(shell.document.picture.pixelWidth, 4);

        // Simplified, the same grid is built.
        doubles::boxes.clear();
        // No update is pressed after this: opening a picture reads the error field itself, which
        // lifts the limit from 4096 to 16384 and lets 4199 divisions through.
        doubles::Paste(*shell.panel.Control(Setting::MaxError), "1");
        OpenPicture(wide);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_TRUE(IsSimplified(shell.document.mesh));
        EXPECT_EQ(shell.document.settings.divisionsX, 4199);
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "10");
        EXPECT_EQ(shell.panel.gridLabel->text, "4199 × 1");
    });
}

TEST_F(SimplifiedTerrain, TheErrorIsReadLikeTheOtherFieldsAndWidensTheDivisions) {
    Run([&] {
        struct Case {
            const char* error;
            const char* divisionsX;
            std::string message;  // empty: accepted
            const char* shown;    // what the field shows then
        };
        const std::string outOfRange =
            " est refusée ; il faut un pourcentage de la hauteur de 0 (pas de simplification) à "
            "100.";
        const std::string denseRange =
            " est refusé ; il faut un entier de 0 à 4096, ou jusqu'à "
            "16384 avec une erreur max au-dessus de 0.";
        // The rows share one window and run in order, so a refused row shows the last accepted
        // percentage: 0 until "0,7" is accepted, then 0.7. Moving a row changes what its
        // neighbours expect. With both fields wrong, as in "abc" with 4097, the divisions are the
        // ones reported, and an unreadable error leaves the dense limit of 4096.
        const Case cases[] = {
            {"abc", "10", "Erreur max (%) : « abc » n'est pas un nombre.", "0"},
            {"", "10", "Erreur max (%) : «  » n'est pas un nombre.", "0"},
            {"-1", "10", "Erreur max (%) : « -1 »" + outOfRange, "0"},
            {"100.5", "10", "Erreur max (%) : « 100.5 »" + outOfRange, "0"},
            {"nan", "10", "Erreur max (%) : « nan »" + outOfRange, "0"},
            {"0", "4097", "Nombre de divisions X : « 4097 »" + denseRange, "0"},
            {"abc", "4097", "Nombre de divisions X : « 4097 »" + denseRange, "0"},
            {"0,7", "10", "", "0,7"},
            // The percentage in effect shown again, as short as it was typed.
            {"2", "16385",
             "Nombre de divisions X : « 16385 » est refusé ; il faut un entier de 0 à 16384.",
             "0.7"},
            {"1", "16384", "", "1"},
            {"100", "10", "", "100"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.error) + " " + c.divisionsX);
            doubles::boxes.clear();
            // Read from the document, not the panel, since the text pasted next changes the field
            // whether or not it is accepted.
            const double before = shell.document.settings.maxError;
            doubles::Paste(*shell.panel.Control(Setting::MaxError), c.error);
            doubles::Paste(*shell.panel.Control(Setting::DivisionsX), c.divisionsX);
            // One division along Z keeps the largest accepted row to 16384 x 1 cells.
            doubles::Paste(*shell.panel.Control(Setting::DivisionsZ), "1");
            Press(shell.panel.updateButton);
            EXPECT_EQ(shell.panel.Control(Setting::MaxError)->text, c.shown);
            if (c.message.empty()) {
                EXPECT_TRUE(doubles::boxes.empty());
                EXPECT_EQ(shell.document.settings.divisionsX, std::stoi(c.divisionsX));
                continue;
            }
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text,
                      c.message + "\nLes paramètres précédents sont conservés.");
            EXPECT_EQ(shell.document.settings.maxError, before);
        }
        // The last row accepted 100 percent, stored as the fraction 1.0.
        EXPECT_EQ(shell.document.settings.maxError, 1.0);
    });
}

}  // namespace
