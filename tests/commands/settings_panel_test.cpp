// The settings panel of the running program: its controls and labels, and
// the four buttons.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_system.h"
#include "resources/menu_resource.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "shell/shell_work.h"
#include "terrain/terrain_document.h"
#include "tests/commands/program.h"
#include "view/gl_view.h"

using platform::Window;
using platform::WindowKind;

namespace {

class SettingsPanel : public ProgramTest {};

// A row as the user reads it: "label | control | unit", a field as [text]
// ([text]# for digits only), a check box as its label after [x] or [ ], a
// button in parentheses.
std::string Described(const platform::LayoutRow& row) {
    // A missing window reads as "-" while one with an empty text reads as nothing, so a blank
    // label shows as "- |  | -" and stays distinct from no control.
    const auto text = [](const Window* w) -> std::string {
        if (!w) return "-";
        switch (w->kind) {
            case WindowKind::EditField: return "[" + w->text + "]" + (w->digitsOnly ? "#" : "");
            case WindowKind::CheckBox: return (w->checked ? "[x] " : "[ ] ") + w->text;
            case WindowKind::Button: return "(" + w->text + ")";
            case WindowKind::Choice: return "{" + w->text + "}";
            default: return w->text;
        }
    };
    return text(row.label) + " | " + text(row.control) + " | " + text(row.unit);
}

// Every row of the panel, a group's after its title.
std::vector<std::string> PanelRows(const Window& pane) {
    // Goes down one level only: the rows of a group are listed with its title, but a group within
    // a group would show as its bare text.
    std::vector<std::string> rows;
    for (const platform::LayoutRow& row : pane.rows) {
        if (row.control && row.control->kind == WindowKind::Group) {
            for (const platform::LayoutRow& inner : row.control->rows)
                rows.push_back(row.control->text + ": " + Described(inner));
        } else {
            rows.push_back(Described(row));
        }
    }
    return rows;
}

TEST_F(SettingsPanel, HoldsItsControlsInTheirGroupsWithTheirUnitsAndMarksGrille) {
    Run([&] {
        // Compared whole and in order, so a row added, dropped, moved or given another default
        // fails here and the list must follow.
        const std::vector<std::string> expected = {
            "Relief: Hauteur Max | [10] | mm",
            "Relief: Exagération | [1] | ×",
            "Relief: Lissage | [0] | px",
            "Relief: - | [ ] Inverser | -",
            "Relief: Niveau d'eau | [0] | -",
            "Relief: - | [ ] Proportions | -",
            "Maillage: - | Nombre de divisions | -",
            "Maillage: X: | [10]# | cases",
            "Maillage: Z: | [10]# | cases",
            "Maillage: - | [ ] Pleine résolution | -",
            "Maillage: - |  | -",
            "Maillage: Erreur max (%) | [0] | %",
            "Maillage: - | [ ] Rectangles | -",
            "Maillage: Trous | {au plus bas} | -",
            "Maillage: Couper sous | [] | -",
            "Impression: Taille | [100] | mm",
            "Impression: Socle | [2] | mm",
            "Impression: - | Morceaux | -",
            "Impression: X: | [1]# | -",
            "Impression: Z: | [1]# | -",
            "Impression: Bandes | [] | -",
            "Vue: - | [x] Grille | -",
            "Vue: Couleurs | {Vert} | -",
            "Vue: Palette | {land} | -",
            "Vue: - |  | -",
            "Vue: - | [ ] Ombrage doux | -",
            "Vue: - | (Rotation) | -",
        };
        EXPECT_EQ(PanelRows(*shell.panel.pane), expected);
        // Each control the panel keeps is the one its row shows.
        const std::pair<Window*, const char*> kept[] = {
            {shell.panel.Control(Setting::MaxHeight), "[10]"},
            {shell.panel.Control(Setting::KeepAspect), "[ ] Proportions"},
            {shell.panel.Control(Setting::DivisionsX), "[10]#"},
            {shell.panel.Control(Setting::DivisionsZ), "[10]#"},
            {shell.panel.Control(Setting::FullResolution), "[ ] Pleine résolution"},
            {shell.panel.gridLabel, ""},
            {shell.panel.Control(Setting::MaxError), "[0]"},
            {shell.panel.Control(Setting::QuadMode), "[ ] Rectangles"},
            {shell.panel.Control(Setting::BaseThickness), "[2]"},
            {shell.panel.Control(Setting::Exaggeration), "[1]"},
            {shell.panel.Control(Setting::Smoothing), "[0]"},
            {shell.panel.Control(Setting::Invert), "[ ] Inverser"},
            {shell.panel.Control(Setting::WaterLevel), "[0]"},
            {shell.panel.Control(Setting::NodataMode), "{au plus bas}"},
            {shell.panel.Control(Setting::CutBelow), "[]"},
            {shell.panel.Control(Setting::PrintSize), "[100]"},
            {shell.panel.Control(Setting::TilesX), "[1]#"},
            {shell.panel.Control(Setting::TilesZ), "[1]#"},
            {shell.panel.gridCheckBox, "[x] Grille"},
            {shell.panel.bandsField, "[]"},
            {shell.panel.colourChoice, "{Vert}"},
            {shell.panel.rampChoice, "{land}"},
            {shell.panel.smoothCheckBox, "[ ] Ombrage doux"},
            {shell.panel.rotationButton, "(Rotation)"},
        };
        // A row made of the control alone, with null label and unit, lets Described check its
        // kind, mark and text in one string: the grid box gives "- | [x] Grille | -".
        for (const auto& [control, shown] : kept) {
            SCOPED_TRACE(shown);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->parent, shell.panel.pane) << "its clicks reach the panel";
            EXPECT_EQ(Described({nullptr, control, nullptr}), std::string("- | ") + shown + " | -");
            EXPECT_TRUE(doubles::OnScreen(*control));
        }
        // "Mise à jour" below the settings, in a strip of its own that never
        // scrolls out of sight.
        ASSERT_NE(shell.panel.actions, nullptr);
        ASSERT_NE(shell.panel.updateButton, nullptr);
        EXPECT_EQ(shell.panel.updateButton->parent, shell.panel.actions);
        EXPECT_EQ(Described({nullptr, shell.panel.updateButton, nullptr}), "- | (Mise à jour) | -");
        EXPECT_TRUE(doubles::OnScreen(*shell.panel.updateButton));
        EXPECT_FALSE(shell.panel.actions->scrolls);
        // The strip starts exactly where the pane ends, so the pane can scroll its rows without
        // covering the button.
        EXPECT_EQ(shell.panel.actions->rect.y,
                  shell.panel.pane->rect.y + shell.panel.pane->rect.height);
        EXPECT_EQ(shell.panel.pane->fill, platform::Fill::Panel);
        EXPECT_TRUE(shell.panel.pane->scrolls);
    });
}

TEST_F(SettingsPanel, OmbrageDouxSmoothsTheLitTerrainAloneAndComesBackWhenUnmarked) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        // The wireframe pass comes first; the second pass presses the grid box once and stays lit
        // to the end.
        for (bool shaded : {false, true}) {
            SCOPED_TRACE(shaded ? "lit" : "wireframe");
            if (shaded) Press(shell.panel.gridCheckBox);
            // Taken after the grid box was pressed, so each pass compares with its own unsmoothed
            // frame.
            const std::vector<std::uint8_t> flat = ShownFrame();
            Press(shell.panel.smoothCheckBox);
            EXPECT_TRUE(shell.panel.smoothCheckBox->checked);
            // Both sides are booleans: the frame must differ when lit and must be the same in
            // wireframe.
            EXPECT_EQ(ShownFrame() != flat, shaded) << "the wireframe stays as it is";
            // Holds in both passes, for different reasons: the wireframe needs no normals, and
            // smooth shading has replaced the ones per face.
            EXPECT_FALSE(HoldsFaceNormals()) << "one normal per point instead";
            Press(shell.panel.smoothCheckBox);
            EXPECT_FALSE(shell.panel.smoothCheckBox->checked);
            EXPECT_EQ(ShownFrame(), flat);
            // Unmarking brings the face normals back only when the view is lit.
            EXPECT_EQ(HoldsFaceNormals(), shaded);
        }
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(SettingsPanel, TwentyFourRotationsComeBackToTheStartView) {
    Run([&] {
        // Each click turns by 15 degrees and 24 × 15 = 360, so the last one must give 0 rather
        // than 360.
        for (int click = 1; click <= 24; ++click) {
            SCOPED_TRACE(click);
            // Click rather than Press, because Press dispatches the paints and needsPaint could no
            // longer be seen set.
            doubles::Click(*shell.panel.rotationButton);
            // Exact equality holds since small multiples of 15 have exact float values; after 23
            // clicks the angle is 345.
            EXPECT_EQ(shell.view.rotationDegrees, click == 24 ? 0.0f : 15.0f * click);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            if (click == 1) {
                EXPECT_NE(ShownFrame(), startFrame);
            }
        }
        // The same bytes as the first frame, so no rounding error from the turns reaches the
        // picture drawn.
        EXPECT_EQ(ShownFrame(), startFrame);
    });
}

TEST_F(SettingsPanel, RectanglesTogglesQuadsWithItsMarkAndRebuildsNothing) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        // The address stands for the mesh itself: if it is unchanged after the three presses, the
        // points were not built anew.
        const TerrainPoint* points = shell.document.mesh.points.data();
        const std::vector<std::uint8_t> triangles = ShownFrame();
        // Three clicks go on, off, on: odd clicks leave quads on, and the second must bring back
        // the very frame of triangles.
        for (int click = 1; click <= 3; ++click) {
            SCOPED_TRACE(click);
            Press(shell.panel.Control(Setting::QuadMode));
            EXPECT_EQ(shell.document.settings.quadMode, click % 2);
            EXPECT_EQ(shell.panel.Control(Setting::QuadMode)->checked, click % 2 == 1);
            // The cells' diagonals come and go.
            EXPECT_EQ(ShownFrame() == triangles, click % 2 == 0);
        }
        EXPECT_EQ(shell.document.mesh.points.data(), points);
        EXPECT_EQ(shell.document.terrainLoaded, 1);
    });
}

TEST_F(SettingsPanel, GrilleMakesAndDropsTheViewsNormalsOnlyWithATerrain) {
    Run([&] {
        // First without a terrain, then with one. Each pass ends back in wireframe, so the second
        // starts from the same state as the first.
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(loaded);
            if (loaded) OpenPicture(HalfWhitePicture());
            const std::vector<std::uint8_t> wireframe = ShownFrame();
            // Click leaves the paint pending, so the checks below see what the command itself did
            // before anything is drawn.
            doubles::Click(*shell.panel.gridCheckBox);
            EXPECT_TRUE(shell.view.shaded);
            EXPECT_FALSE(shell.panel.gridCheckBox->checked);
            // The normals are made by the click and not by the paint; with nothing loaded there
            // are no faces to make them for.
            EXPECT_EQ(HoldsFaceNormals(), loaded);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            // Asked again after the paint, which must neither make normals nor drop them.
            EXPECT_EQ(HoldsFaceNormals(), loaded);
            // Holds without a terrain too, so the flat grid is also drawn differently once shaded.
            EXPECT_NE(ShownFrame(), wireframe);
            // Marks the box again: the normals are dropped, and the earlier wireframe must come
            // back byte for byte.
            Press(shell.panel.gridCheckBox);
            EXPECT_FALSE(shell.view.shaded);
            EXPECT_TRUE(shell.panel.gridCheckBox->checked);
            EXPECT_FALSE(HoldsFaceNormals());
            EXPECT_EQ(shell.document.terrainLoaded, loaded ? 1 : 0);
            EXPECT_EQ(ShownFrame(), wireframe);
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(SettingsPanel, UpdateRebuildsALoadedTerrainShownUntilTheNewIsReady) {
    Run([&] {
        // The second pass turns shading on and keeps it, so the same rebuild is checked without
        // face normals and with them.
        for (int shaded : {0, 1}) {
            SCOPED_TRACE(shaded);
            if (shaded) Press(shell.panel.gridCheckBox);
            // Puts the settings back, since the first pass leaves 25, 40 and 20 in effect. Ten
            // divisions each way then give 11 × 11 = 121 points.
            PressUpdate("10", "10", "10");
            OpenPicture(HalfWhitePicture());
            ASSERT_EQ(shell.document.mesh.pointCount, 121);
            const std::vector<std::uint8_t> before = ShownFrame();
            // The counts are taken just before the update, so the checks below measure that update
            // alone, not the opening or an earlier pass.
            const std::size_t texts = View().glTexts.size();
            const int swaps = View().swaps;
            const int previewPaints = shell.previewPanel->paints;
            PressUpdate("25", "40", "20");
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_EQ(shell.document.settings.maxHeight, 25.0);
            EXPECT_EQ(shell.document.settings.divisionsX, 40);
            EXPECT_EQ(shell.document.settings.divisionsZ, 20);
            // One more point than divisions on each side: 41 × 21 = 861. Each of the 40 × 20 cells
            // has two triangles, hence 1600 faces.
            EXPECT_EQ(shell.document.mesh.pointCount, 41 * 21);
            EXPECT_EQ(shell.document.mesh.faceCount, 1600);
            // The right half of the picture is white, the full brightness, so the highest point
            // reaches the maximum height exactly.
            EXPECT_FLOAT_EQ(HighestPoint(), 25.0f);
            EXPECT_EQ(HoldsFaceNormals(), shaded == 1);
            // The old frame until the new terrain, which the status bar's
            // gauge stood for meanwhile.
            EXPECT_EQ(View().glTexts.size(), texts);
            // Once the work is done a negative progress means that the gauge is gone, and no menu
            // item may stay greyed.
            EXPECT_LT(Frame().statusProgress, 0.0);
            EXPECT_TRUE(Frame().greyedItems.empty());
            // Exactly one swap: the view is drawn once for the new terrain and not redrawn while
            // the work runs.
            EXPECT_EQ(View().swaps, swaps + 1);
            EXPECT_NE(ShownFrame(), before);
            EXPECT_TRUE(doubles::boxes.empty());
            // The picture is the same, so a rebuild of the terrain has no reason to repaint the
            // preview.
            EXPECT_EQ(shell.previewPanel->paints, previewPaints);
        }
    });
}

TEST_F(SettingsPanel, UpdateWithNothingLoadedStoresTheValuesForTheNextPicture) {
    Run([&] {
        const int swaps = View().swaps;
        // With no picture the values are only stored, but they are already in effect: the opening
        // below uses them with no second update.
        PressUpdate("2.5", "20", "5");
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_EQ(shell.document.settings.maxHeight, 2.5);
        EXPECT_EQ(shell.document.settings.divisionsX, 20);
        EXPECT_EQ(shell.document.settings.divisionsZ, 5);
        // No work to wait for: the flat grid of the new divisions at once.
        EXPECT_TRUE(View().glTexts.empty());
        EXPECT_LT(Frame().statusProgress, 0.0);
        // One swap, for the new flat grid; the frame differs from the first because the grid now
        // has 20 by 5 divisions.
        EXPECT_EQ(View().swaps, swaps + 1);
        EXPECT_NE(ShownFrame(), startFrame);
        OpenPicture(HalfWhitePicture());
        // 20 and 5 divisions give 21 × 6 = 126 points.
        EXPECT_EQ(shell.document.mesh.pointCount, 21 * 6);
        EXPECT_FLOAT_EQ(HighestPoint(), 2.5f);
    });
}

TEST_F(SettingsPanel, UpdateReadsEachFieldWholeAndTakesADecimalComma) {
    Run([&] {
        struct Case {
            const char* height;
            const char* divisions;
            double maxHeight;
            int count;
        };
        // No picture is opened, so even 4096 divisions build no terrain here. The counts 0 and
        // 4096 are both ends of the accepted range. 1.00000009 tells double from float: the float
        // nearest to it is about 1.00000012, so a value passed through a float would fail the
        // exact comparison.
        const Case cases[] = {
            {"2,5", "7", 2.5, 7},
            {"  -3e1 ", " 0 ", -30.0, 0},
            {"1234567890", "0000000012", 1234567890.0, 12},  // no byte left unread
            {"-0,125", "4096", -0.125, 4096},
            {"1.00000009", "12", 1.00000009, 12},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.height);
            PressUpdate(c.height, c.divisions, c.divisions);
            EXPECT_EQ(shell.document.settings.maxHeight, c.maxHeight);
            EXPECT_EQ(shell.document.settings.divisionsX, c.count);
            EXPECT_EQ(shell.document.settings.divisionsZ, c.count);
            EXPECT_TRUE(doubles::boxes.empty());
            // An accepted text is left alone, "2,5" staying as typed. Only a refusal writes the
            // values in effect back over the fields.
            EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, c.height)
                << "the text typed, as it means the value";
        }
    });
}

TEST_F(SettingsPanel, RefusesWhatIsNotANumberOrOutOfRangeNamingTheFieldAndShowsTheValuesInEffect) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        // These become the settings in effect, 7.5, 3 and 2, which each refusal below must leave
        // in place and show again.
        PressUpdate("7,5", "3", "2");
        const TerrainPoint* points = shell.document.mesh.points.data();
        const std::vector<std::uint8_t> shown = ShownFrame();
        const std::string kept = "\nLes paramètres précédents sont conservés.";
        // One message serves two kinds of value: those that are not finite as a double, and those
        // like -1e39 that are, but lie beyond the range of a float.
        const std::string notFinite =
            " est refusée ; il faut un nombre fini, de -3.4e38 à 3.4e38, pour que les hauteurs "
            "tiennent dans un flottant de 32 bits.";
        struct Case {
            const char* height;
            const char* divisionsX;
            const char* divisionsZ;
            std::string message;
        };
        // What the digit fields cannot take typed comes in by a paste.
        const std::string denseRange =
            "il faut un entier de 0 à 4096, ou jusqu'à 16384 avec une "
            "erreur max au-dessus de 0.";
        // Each case has one faulty field. Where a division is at fault the height is a valid 7, so
        // finding 7.5 still in effect shows that nothing is applied in part. 4097 is one past the
        // limit while the maximum error is 0, and 999999999999 does not fit 32 bits, so it must be
        // refused rather than wrapped. "1,000.5" fails because the comma counts as a decimal mark,
        // not as a thousands separator.
        const Case cases[] = {
            {"abc", "3", "2", "Hauteur Max : « abc » n'est pas un nombre."},
            {"", "3", "2", "Hauteur Max : «  » n'est pas un nombre."},
            {"2.5abc", "3", "2", "Hauteur Max : « 2.5abc » n'est pas un nombre."},
            {"1,000.5", "3", "2", "Hauteur Max : « 1,000.5 » n'est pas un nombre."},
            {"1e999", "3", "2", "Hauteur Max : « 1e999 »" + notFinite},
            {"-inf", "3", "2", "Hauteur Max : « -inf »" + notFinite},
            {"nan", "3", "2", "Hauteur Max : « nan »" + notFinite},
            {"-1e39", "3", "2", "Hauteur Max : « -1e39 »" + notFinite},
            {"7", "-5", "2", "Nombre de divisions X : « -5 » est refusé ; " + denseRange},
            {"7", "3", "4097", "Nombre de divisions Z : « 4097 » est refusé ; " + denseRange},
            {"7", "3", "999999999999",
             "Nombre de divisions Z : « 999999999999 » est refusé ; " + denseRange},
            {"7", "2,5", "2", "Nombre de divisions X : « 2,5 » n'est pas un nombre entier."},
            {"7", "3", "", "Nombre de divisions Z : «  » n'est pas un nombre entier."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.height) + " " + c.divisionsX + " " + c.divisionsZ);
            // Emptied for each case, so that the count of one below is this case's own box.
            doubles::boxes.clear();
            const std::size_t texts = View().glTexts.size();
            doubles::Paste(*shell.panel.Control(Setting::MaxHeight), c.height);
            doubles::Paste(*shell.panel.Control(Setting::DivisionsX), c.divisionsX);
            doubles::Paste(*shell.panel.Control(Setting::DivisionsZ), c.divisionsZ);
            // Set directly, as a valid change made along with the faulty one; the refusal must
            // take it back as well.
            shell.panel.Control(Setting::KeepAspect)->checked = true;
            Press(shell.panel.updateButton);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text, c.message + kept);
            EXPECT_EQ(doubles::boxes[0].caption, "Mise à jour");
            EXPECT_EQ(doubles::boxes[0].icon, platform::BoxIcon::Warning);
            EXPECT_EQ(shell.document.settings.maxHeight, 7.5);
            EXPECT_EQ(shell.document.settings.divisionsX, 3);
            EXPECT_EQ(shell.document.settings.divisionsZ, 2);
            EXPECT_EQ(shell.document.settings.keepAspect, 0);
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            // The same address as before the loop, so no refusal started a build that replaced the
            // mesh.
            EXPECT_EQ(shell.document.mesh.points.data(), points) << "nothing built";
            EXPECT_EQ(View().glTexts.size(), texts) << "no busy text";
            EXPECT_EQ(ShownFrame(), shown);
            // The controls show the settings in effect again.
            EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, "7.5");
            EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "3");
            EXPECT_EQ(shell.panel.Control(Setting::DivisionsZ)->text, "2");
            EXPECT_FALSE(shell.panel.Control(Setting::KeepAspect)->checked);
        }
        // The base, from 0 to 1000, refused like the others.
        for (const char* base : {"-1", "1000.5", "nan", "abc"}) {
            SCOPED_TRACE(base);
            doubles::boxes.clear();
            doubles::Paste(*shell.panel.Control(Setting::BaseThickness), base);
            Press(shell.panel.updateButton);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            // A search from the back limited to position 0 finds the text only at the start, so
            // this compares the beginning of the message and leaves its end free.
            EXPECT_EQ(doubles::boxes[0].text.rfind(std::string("Socle : « ") + base + " »", 0), 0u)
                << doubles::boxes[0].text;
            EXPECT_EQ(shell.document.settings.baseThickness, 2.0);
            EXPECT_EQ(shell.panel.Control(Setting::BaseThickness)->text, "2")
                << "the base in effect shown again";
        }
        doubles::boxes.clear();
        // A valid base after the refusals, to show that they leave nothing behind that blocks the
        // next update.
        doubles::Paste(*shell.panel.Control(Setting::BaseThickness), "12,5");
        Press(shell.panel.updateButton);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.settings.baseThickness, 12.5);
    });
}

TEST_F(SettingsPanel, ReturnInAnyFieldAppliesTheFieldsAsUpdateDoes) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        // Return is pressed in a different field on each pass while all three are filled in, so
        // any one of them must apply the whole panel.
        for (Window* field :
             {shell.panel.Control(Setting::MaxHeight), shell.panel.Control(Setting::DivisionsX),
              shell.panel.Control(Setting::DivisionsZ)}) {
            SCOPED_TRACE(field->rect.y);
            doubles::Type(*shell.panel.Control(Setting::MaxHeight), "4");
            doubles::Type(*shell.panel.Control(Setting::DivisionsX), "6");
            doubles::Type(*shell.panel.Control(Setting::DivisionsZ), "1");
            // Only starts the rebuild, so the mesh cannot be checked until the work has been
            // settled.
            doubles::PressReturn(*field);
            EXPECT_TRUE(WorkRunning(shell)) << "rebuilt off the window's thread";
            Settle();
            doubles::DispatchPaints();
            // 6 and 1 divisions give 7 × 2 = 14 points.
            EXPECT_EQ(shell.document.mesh.pointCount, 7 * 2);
            EXPECT_FLOAT_EQ(HighestPoint(), 4.0f);
            EXPECT_FALSE(WorkRunning(shell));
            // The faulty text is in the height field whichever field takes the Return, so the
            // refusal too covers the whole panel.
            doubles::Type(*shell.panel.Control(Setting::MaxHeight), "x");
            doubles::PressReturn(*field);
            ASSERT_EQ(doubles::boxes.size(), 1u) << "refused as by Mise à jour";
            EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, "4");
            // Emptied so that the next pass again counts a single box.
            doubles::boxes.clear();
            // Puts other values in effect; otherwise the next pass would find 4, 6 and 1 already
            // applied, and a Return that did nothing could pass.
            PressUpdate("10", "10", "10");
        }
    });
}

// The fields keep what was typed, whether full resolution is on, off or
// refused; the note beside them tells the grid it built, while it shows.
TEST_F(SettingsPanel, FullResolutionLeavesTheDivisionFieldsAsTypedAndNotesTheGridBuilt) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        // Values unlike the picture's own grid, so that fields overwritten by full resolution
        // would show.
        PressUpdate("10", "40", "30");
        Window& fullResolution = *shell.panel.Control(Setting::FullResolution);
        const auto fields = [&] {
            return shell.panel.Control(Setting::DivisionsX)->text + " " +
                   shell.panel.Control(Setting::DivisionsZ)->text;
        };
        Press(&fullResolution);
        Press(shell.panel.updateButton);
        // Full resolution takes one point per pixel of the 4 × 2 picture: 8 points, hence 3 × 1
        // cells in the note.
        EXPECT_EQ(shell.document.mesh.pointCount, 4 * 2);
        EXPECT_EQ(fields(), "40 30");
        EXPECT_EQ(shell.panel.gridLabel->text, "3 × 1");

        // A refusal shows the settings in effect, and the divisions typed.
        doubles::Paste(*shell.panel.Control(Setting::MaxHeight), "abc");
        Press(shell.panel.updateButton);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        doubles::boxes.clear();
        EXPECT_EQ(fields(), "40 30");
        EXPECT_TRUE(fullResolution.checked);
        EXPECT_EQ(shell.panel.gridLabel->text, "3 × 1");

        Press(&fullResolution);
        Press(shell.panel.updateButton);
        // 40 and 30 give 41 × 31 = 1271 points, which needs the fields to have kept their text all
        // along.
        EXPECT_EQ(shell.document.mesh.pointCount, 41 * 31) << "the divisions typed, read again";
        EXPECT_EQ(shell.panel.gridLabel->text, "");

        // Turned on again so that there is a note for the New command to clear.
        Press(&fullResolution);
        Press(shell.panel.updateButton);
        EXPECT_EQ(shell.panel.gridLabel->text, "3 × 1");
        Choose(ID_FILE_NEW);
        EXPECT_EQ(shell.panel.gridLabel->text, "") << "no terrain, no grid";
        EXPECT_EQ(fields(), "40 30");
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(SettingsPanel, DigitFieldsTakeNoSignTypedButJudgeAPaste) {
    Run([&] {
        // Type returns what the field holds afterwards: the sign is dropped as it is typed and the
        // 5 remains.
        EXPECT_EQ(doubles::Type(*shell.panel.Control(Setting::DivisionsX), "-5"), "5");
        // A paste goes in whole, sign included, and is judged by the update. Cut down to its
        // digits it would apply 5, a value the user never gave.
        doubles::Paste(*shell.panel.Control(Setting::DivisionsX), "-5");
        Press(shell.panel.updateButton);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(shell.document.settings.divisionsX, 10) << "never 5";
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "10");
    });
}

// The print's settings: each read by "Mise à jour" into its own field, the
// choice by its place, an empty cut as none; each refusal names its field
// and leaves every setting as it was.
TEST_F(SettingsPanel, PrintSettingsAreAppliedByUpdateAndRefusedNamingTheirField) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        Window& choice = *shell.panel.Control(Setting::NodataMode);
        // The order matters: a choice is stored by its place in this list, so the list must stay
        // in step with the values of nodataMode.
        EXPECT_EQ(choice.choices, (std::vector<std::string>{"au plus bas", "comblés", "découpés"}));
        // Decimal commas, points and surrounding spaces are mixed on purpose, and the values all
        // differ, so one stored in another's setting would show.
        const std::pair<Setting, const char*> typed[] = {
            {Setting::Exaggeration, "2,5"}, {Setting::Smoothing, "1.5"},
            {Setting::WaterLevel, "0,25"},  {Setting::CutBelow, " 0.5 "},
            {Setting::PrintSize, "120"},    {Setting::TilesX, "2"},
            {Setting::TilesZ, "3"},
        };
        for (const auto& [setting, text] : typed)
            doubles::Paste(*shell.panel.Control(setting), text);
        Press(shell.panel.Control(Setting::Invert));
        // Selects by place in the list; the last entry, "découpés", is the one shown again after
        // the refusals.
        doubles::Select(choice, kNodataCut);
        Press(shell.panel.updateButton);
        // The message is evaluated only when the check fails, that is when there is a box, so the
        // index is not used on an empty list.
        EXPECT_TRUE(doubles::boxes.empty()) << doubles::boxes[0].text;
        // A reference, so it reads the settings as they stand now rather than a copy.
        const TerrainSettings& applied = shell.document.settings;
        EXPECT_EQ(applied.exaggeration, 2.5);
        EXPECT_EQ(applied.smoothing, 1.5);
        EXPECT_EQ(applied.waterLevel, 0.25);
        EXPECT_EQ(applied.cutBelow, 0.5);
        EXPECT_EQ(applied.printSize, 120.0);
        EXPECT_EQ(applied.tilesX, 2);
        EXPECT_EQ(applied.tilesZ, 3);
        EXPECT_EQ(applied.invert, 1);
        EXPECT_EQ(applied.nodataMode, kNodataCut);
        EXPECT_EQ(shell.document.terrainLoaded, 1);

        struct Refusal {
            Setting setting;
            const char* text;
            const char* message;
        };
        // Only the start of each message is given, as far as the field's name, the text entered
        // and the verdict. The rows include zero, negative, too large and unreadable values.
        const Refusal refusals[] = {
            {Setting::Exaggeration, "0", "Exagération : « 0 » est refusée"},
            {Setting::Exaggeration, "x", "Exagération : « x » n'est pas un nombre."},
            {Setting::Smoothing, "100.5", "Lissage : « 100.5 » est refusé"},
            {Setting::WaterLevel, "1.5", "Niveau d'eau : « 1.5 » est refusé"},
            {Setting::CutBelow, "-0.1", "Couper sous : « -0.1 » est refusé"},
            {Setting::CutBelow, "12", "Couper sous : « 12 » est refusé"},
            {Setting::PrintSize, "0", "Taille : « 0 » est refusée"},
            {Setting::PrintSize, "-5", "Taille : « -5 » est refusée"},
            {Setting::TilesX, "0", "Morceaux X : « 0 » est refusé"},
            {Setting::TilesZ, "1025", "Morceaux Z : « 1025 » est refusé"},
        };
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.text);
            doubles::boxes.clear();
            Window& field = *shell.panel.Control(r.setting);
            // Read from the settings before the paste, in the form the panel itself writes, so the
            // expected text does not depend on how the value was first typed.
            const std::string inEffect =
                FieldText(SettingRowOf(r.setting), shell.document.settings);
            doubles::Paste(field, r.text);
            // A valid change made beside the faulty field. Since an update applies everything or
            // nothing, it must be undone with the rest.
            doubles::Select(choice, kNodataFill);
            Press(shell.panel.updateButton);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text.rfind(r.message, 0), 0u) << doubles::boxes[0].text;
            EXPECT_EQ(field.text, inEffect);
            EXPECT_EQ(choice.text, "découpés") << "the choice in effect shown again";
            EXPECT_EQ(shell.document.settings.nodataMode, kNodataCut);
        }
        // An empty cut is none, shown empty again.
        doubles::boxes.clear();
        // Blanks alone count as empty. The cut was 0.5 until now, so this also shows that a cut in
        // effect can be taken away.
        doubles::Paste(*shell.panel.Control(Setting::CutBelow), "  ");
        Press(shell.panel.updateButton);
        EXPECT_TRUE(doubles::boxes.empty());
        // NaN stands for no cut. It equals nothing, not even itself, so the check needs isnan and
        // not a comparison.
        EXPECT_TRUE(std::isnan(shell.document.settings.cutBelow));
        // The accepted update leaves the typed text in the field, so the settings are shown again
        // here to see that no cut is written as an empty field and not as "nan".
        ShowSettingsInEffect(shell);
        EXPECT_EQ(shell.panel.Control(Setting::CutBelow)->text, "");
    });
}

}  // namespace
