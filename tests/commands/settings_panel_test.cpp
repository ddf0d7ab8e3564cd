// The settings panel of the running program: its controls and labels, and
// the four buttons.
#include <string>

#include <gtest/gtest.h>

#include "platform/window_system.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "terrain/terrain_document.h"
#include "tests/commands/program.h"
#include "view/gl_view.h"

using platform::Window;
using platform::WindowKind;

namespace {

class SettingsPanel : public ProgramTest {};

TEST_F(SettingsPanel, HoldsItsControlsAndMarksGrille) {
    Run([&] {
        struct Expected {
            Window* control;
            WindowKind kind;
            const char* text;
            bool digitsOnly;
            platform::Rect rect;
        };
        const Expected expected[] = {
            {shell.panel.Control(Setting::MaxHeight),
             WindowKind::EditField,
             "10",
             false,
             {50, 27, 85, 15}},
            {shell.panel.Control(Setting::DivisionsX),
             WindowKind::EditField,
             "10",
             true,
             {70, 67, 65, 15}},
            {shell.panel.Control(Setting::DivisionsZ),
             WindowKind::EditField,
             "10",
             true,
             {70, 87, 65, 15}},
            {shell.panel.Control(Setting::FullResolution),
             WindowKind::CheckBox,
             "Pleine résolution",
             false,
             {55, 105, 130, 24}},
            {shell.panel.Control(Setting::MaxError),
             WindowKind::EditField,
             "0",
             false,
             {110, 133, 40, 15}},
            {shell.panel.updateButton, WindowKind::Button, "Mise à jour", false, {55, 156, 85, 24}},
            {shell.panel.Control(Setting::QuadMode),
             WindowKind::CheckBox,
             "Rectangles",
             false,
             {55, 186, 85, 24}},
            {shell.panel.rotationButton, WindowKind::Button, "Rotation", false, {55, 216, 85, 24}},
            {shell.panel.gridCheckBox, WindowKind::CheckBox, "Grille", false, {55, 246, 85, 24}},
            {shell.panel.Control(Setting::BaseThickness),
             WindowKind::EditField,
             "2",
             false,
             {50, 278, 40, 15}},
            {shell.panel.Control(Setting::KeepAspect),
             WindowKind::CheckBox,
             "Proportions",
             false,
             {95, 274, 95, 24}},
            {shell.panel.textureCheckBox,
             WindowKind::CheckBox,
             "Texture",
             false,
             {55, 304, 85, 24}},
            {shell.panel.smoothCheckBox,
             WindowKind::CheckBox,
             "Ombrage doux",
             false,
             {118, 304, 72, 24}},
        };
        ASSERT_EQ(shell.panel.pane->children.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            const Expected& x = expected[i];
            ASSERT_EQ(shell.panel.pane->children[i], x.control);
            const Window& control = *x.control;
            EXPECT_EQ(control.kind, x.kind);
            EXPECT_EQ(control.text, x.text);
            EXPECT_EQ(control.digitsOnly, x.digitsOnly);
            EXPECT_EQ(control.rect.x, x.rect.x);
            EXPECT_EQ(control.rect.y, x.rect.y);
            EXPECT_EQ(control.rect.width, x.rect.width);
            EXPECT_EQ(control.rect.height, x.rect.height);
            EXPECT_TRUE(doubles::OnScreen(control));
        }
        EXPECT_TRUE(shell.panel.gridCheckBox->checked);
        EXPECT_FALSE(shell.panel.Control(Setting::QuadMode)->checked);
        EXPECT_FALSE(shell.panel.Control(Setting::KeepAspect)->checked);
        EXPECT_FALSE(shell.panel.Control(Setting::FullResolution)->checked);
        EXPECT_FALSE(shell.panel.textureCheckBox->checked);
        EXPECT_FALSE(shell.panel.smoothCheckBox->checked);
        EXPECT_EQ(shell.panel.pane->fill, platform::Fill::Panel);
    });
}

TEST_F(SettingsPanel, PaintsItsLabelsInBlack) {
    Run([&] {
        platform::Repaint(*shell.panel.pane);
        doubles::DispatchPaints();
        struct Label {
            const char* text;
            int x, y;
        };
        const Label labels[] = {
            {"Hauteur Max", 50, 5}, {"Nombre de divisions", 25, 47}, {"X:", 45, 67},
            {"Z:", 45, 87},         {"Erreur max (%)", 8, 133},      {"Socle", 8, 278}};
        const auto& texts = shell.panel.pane->texts;
        ASSERT_EQ(texts.size(), std::size(labels));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(labels[i].text);
            EXPECT_EQ(texts[i].text, labels[i].text);
            EXPECT_EQ(texts[i].x, labels[i].x);
            EXPECT_EQ(texts[i].y, labels[i].y);
            EXPECT_EQ(texts[i].colour.red, 0);
            EXPECT_EQ(texts[i].colour.green, 0);
            EXPECT_EQ(texts[i].colour.blue, 0);
            EXPECT_FALSE(texts[i].outsidePaint);
        }
    });
}

TEST_F(SettingsPanel, TwentyFourRotationsComeBackToTheStartView) {
    Run([&] {
        for (int click = 1; click <= 24; ++click) {
            SCOPED_TRACE(click);
            doubles::Click(*shell.panel.rotationButton);
            EXPECT_EQ(shell.view.rotationDegrees, click == 24 ? 0.0f : 15.0f * click);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            if (click == 1) {
                EXPECT_NE(ShownFrame(), startFrame);
            }
        }
        EXPECT_EQ(ShownFrame(), startFrame);
    });
}

TEST_F(SettingsPanel, RectanglesTogglesQuadsWithItsMarkAndRebuildsNothing) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        const TerrainPoint* points = shell.document.mesh.points.data();
        const std::vector<std::uint8_t> triangles = ShownFrame();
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
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(loaded);
            if (loaded) OpenPicture(HalfWhitePicture());
            const std::vector<std::uint8_t> wireframe = ShownFrame();
            doubles::Click(*shell.panel.gridCheckBox);
            EXPECT_TRUE(shell.view.shaded);
            EXPECT_FALSE(shell.panel.gridCheckBox->checked);
            EXPECT_EQ(HoldsFaceNormals(), loaded);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            EXPECT_EQ(HoldsFaceNormals(), loaded);
            EXPECT_NE(ShownFrame(), wireframe);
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

TEST_F(SettingsPanel, OmbrageDouxSmoothsTheLitTerrainAloneAndComesBackWhenUnmarked) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        for (bool shaded : {false, true}) {
            SCOPED_TRACE(shaded ? "lit" : "wireframe");
            if (shaded) Press(shell.panel.gridCheckBox);
            const std::vector<std::uint8_t> flat = ShownFrame();
            Press(shell.panel.smoothCheckBox);
            EXPECT_TRUE(shell.panel.smoothCheckBox->checked);
            EXPECT_EQ(ShownFrame() != flat, shaded) << "the wireframe stays as it is";
            EXPECT_FALSE(HoldsFaceNormals()) << "one normal per point instead";
            Press(shell.panel.smoothCheckBox);
            EXPECT_FALSE(shell.panel.smoothCheckBox->checked);
            EXPECT_EQ(ShownFrame(), flat);
            EXPECT_EQ(HoldsFaceNormals(), shaded);
        }
        EXPECT_EQ(shell.document.terrainLoaded, 1);
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(SettingsPanel, UpdateRebuildsALoadedTerrainWithTheBusyTextShown) {
    Run([&] {
        for (int shaded : {0, 1}) {
            SCOPED_TRACE(shaded);
            if (shaded) Press(shell.panel.gridCheckBox);
            PressUpdate("10", "10", "10");
            OpenPicture(HalfWhitePicture());
            ASSERT_EQ(shell.document.mesh.pointCount, 121);
            const std::vector<std::uint8_t> before = ShownFrame();
            const std::size_t texts = View().glTexts.size();
            const int swaps = View().swaps;
            const int previewPaints = shell.previewPanel->paints;
            PressUpdate("25", "40", "20");
            EXPECT_EQ(shell.document.terrainLoaded, 1);
            EXPECT_EQ(shell.document.settings.maxHeight, 25.0);
            EXPECT_EQ(shell.document.settings.divisionsX, 40);
            EXPECT_EQ(shell.document.settings.divisionsZ, 20);
            EXPECT_EQ(shell.document.mesh.pointCount, 41 * 21);
            EXPECT_EQ(shell.document.mesh.faceCount, 1600);
            EXPECT_FLOAT_EQ(HighestPoint(), 25.0f);
            EXPECT_EQ(HoldsFaceNormals(), shaded == 1);
            // Over the old frame, then the new terrain.
            ASSERT_EQ(View().glTexts.size(), texts + 1);
            EXPECT_EQ(View().glTexts.back().text, "Veuillez patienter...");
            EXPECT_EQ(View().glTexts.back().swapsBefore, swaps);
            EXPECT_EQ(View().swaps, swaps + 2);
            EXPECT_NE(ShownFrame(), before);
            EXPECT_TRUE(doubles::boxes.empty());
            EXPECT_EQ(shell.previewPanel->paints, previewPaints);
        }
    });
}

TEST_F(SettingsPanel, UpdateWithNothingLoadedStoresTheValuesForTheNextPicture) {
    Run([&] {
        const int swaps = View().swaps;
        PressUpdate("2.5", "20", "5");
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_EQ(shell.document.settings.maxHeight, 2.5);
        EXPECT_EQ(shell.document.settings.divisionsX, 20);
        EXPECT_EQ(shell.document.settings.divisionsZ, 5);
        ASSERT_EQ(View().glTexts.size(), 1u);
        EXPECT_EQ(View().glTexts[0].text, "Veuillez patienter...");
        // The busy frame, then the flat grid of the new divisions.
        EXPECT_EQ(View().swaps, swaps + 2);
        EXPECT_NE(ShownFrame(), startFrame);
        OpenPicture(HalfWhitePicture());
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
            EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, c.height)
                << "the text typed, as it means the value";
        }
    });
}

TEST_F(SettingsPanel, RefusesWhatIsNotANumberOrOutOfRangeNamingTheFieldAndShowsTheValuesInEffect) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        PressUpdate("7,5", "3", "2");
        const TerrainPoint* points = shell.document.mesh.points.data();
        const std::vector<std::uint8_t> shown = ShownFrame();
        const std::string kept = "\nLes paramètres précédents sont conservés.";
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
            doubles::boxes.clear();
            const std::size_t texts = View().glTexts.size();
            doubles::Paste(*shell.panel.Control(Setting::MaxHeight), c.height);
            doubles::Paste(*shell.panel.Control(Setting::DivisionsX), c.divisionsX);
            doubles::Paste(*shell.panel.Control(Setting::DivisionsZ), c.divisionsZ);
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
            EXPECT_EQ(doubles::boxes[0].text.rfind(std::string("Socle : « ") + base + " »", 0), 0u)
                << doubles::boxes[0].text;
            EXPECT_EQ(shell.document.settings.baseThickness, 2.0);
            EXPECT_EQ(shell.panel.Control(Setting::BaseThickness)->text, "2")
                << "the base in effect shown again";
        }
        doubles::boxes.clear();
        doubles::Paste(*shell.panel.Control(Setting::BaseThickness), "12,5");
        Press(shell.panel.updateButton);
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(shell.document.settings.baseThickness, 12.5);
    });
}

TEST_F(SettingsPanel, ReturnInAnyFieldAppliesTheFieldsAsUpdateDoes) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        for (Window* field :
             {shell.panel.Control(Setting::MaxHeight), shell.panel.Control(Setting::DivisionsX),
              shell.panel.Control(Setting::DivisionsZ)}) {
            SCOPED_TRACE(field->rect.y);
            doubles::Type(*shell.panel.Control(Setting::MaxHeight), "4");
            doubles::Type(*shell.panel.Control(Setting::DivisionsX), "6");
            doubles::Type(*shell.panel.Control(Setting::DivisionsZ), "1");
            const int busy = doubles::BusyTimes();
            doubles::PressReturn(*field);
            doubles::DispatchPaints();
            EXPECT_EQ(shell.document.mesh.pointCount, 7 * 2);
            EXPECT_FLOAT_EQ(HighestPoint(), 4.0f);
            EXPECT_EQ(doubles::BusyTimes(), busy + 1) << "the busy cursor while rebuilding";
            EXPECT_EQ(doubles::BusyDepth(), 0);
            doubles::Type(*shell.panel.Control(Setting::MaxHeight), "x");
            doubles::PressReturn(*field);
            ASSERT_EQ(doubles::boxes.size(), 1u) << "refused as by Mise à jour";
            EXPECT_EQ(shell.panel.Control(Setting::MaxHeight)->text, "4");
            doubles::boxes.clear();
            PressUpdate("10", "10", "10");
        }
    });
}

TEST_F(SettingsPanel, DigitFieldsTakeNoSignTypedButJudgeAPaste) {
    Run([&] {
        EXPECT_EQ(doubles::Type(*shell.panel.Control(Setting::DivisionsX), "-5"), "5");
        doubles::Paste(*shell.panel.Control(Setting::DivisionsX), "-5");
        Press(shell.panel.updateButton);
        ASSERT_EQ(doubles::boxes.size(), 1u);
        EXPECT_EQ(shell.document.settings.divisionsX, 10) << "never 5";
        EXPECT_EQ(shell.panel.Control(Setting::DivisionsX)->text, "10");
    });
}

}  // namespace
