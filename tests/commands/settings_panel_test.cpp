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
            {heightEdit, WindowKind::EditField, "10", false, {50, 27, 85, 15}},
            {divisionsXEdit, WindowKind::EditField, "10", true, {70, 67, 65, 15}},
            {divisionsZEdit, WindowKind::EditField, "10", true, {70, 87, 65, 15}},
            {updateButton, WindowKind::Button, "Mise à jour", false, {55, 110, 85, 24}},
            {quadsCheckBox, WindowKind::CheckBox, "Rectangles", false, {55, 140, 85, 24}},
            {rotationButton, WindowKind::Button, "Rotation", false, {55, 170, 85, 24}},
            {gridCheckBox, WindowKind::CheckBox, "Grille", false, {55, 200, 85, 24}},
            {baseEdit, WindowKind::EditField, "2", false, {50, 232, 40, 15}},
            {proportionsCheckBox, WindowKind::CheckBox, "Proportions", false, {95, 228, 95, 24}},
            {textureCheckBox, WindowKind::CheckBox, "Texture", false, {55, 258, 85, 24}},
        };
        ASSERT_EQ(settingsPanel->children.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            SCOPED_TRACE(i);
            const Expected& x = expected[i];
            ASSERT_EQ(settingsPanel->children[i], x.control);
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
        EXPECT_TRUE(gridCheckBox->checked);
        EXPECT_FALSE(quadsCheckBox->checked);
        EXPECT_FALSE(proportionsCheckBox->checked);
        EXPECT_FALSE(textureCheckBox->checked);
        EXPECT_EQ(settingsPanel->fill, platform::Fill::Panel);
    });
}

TEST_F(SettingsPanel, PaintsItsLabelsInBlack) {
    Run([&] {
        platform::Repaint(*settingsPanel);
        doubles::DispatchPaints();
        struct Label {
            const char* text;
            int x, y;
        };
        const Label labels[] = {{"Hauteur Max", 50, 5},
                                {"Nombre de divisions", 25, 47},
                                {"X:", 45, 67},
                                {"Z:", 45, 87},
                                {"Socle", 8, 232}};
        const auto& texts = settingsPanel->texts;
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
            doubles::Click(*rotationButton);
            EXPECT_EQ(document.rotationDegrees, click == 24 ? 0.0f : 15.0f * click);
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
        const TerrainPoint* points = document.mesh.points;
        const std::vector<std::uint8_t> triangles = ShownFrame();
        for (int click = 1; click <= 3; ++click) {
            SCOPED_TRACE(click);
            Press(quadsCheckBox);
            EXPECT_EQ(document.quadMode, click % 2);
            EXPECT_EQ(quadsCheckBox->checked, click % 2 == 1);
            // The cells' diagonals come and go.
            EXPECT_EQ(ShownFrame() == triangles, click % 2 == 0);
        }
        EXPECT_EQ(document.mesh.points, points);
        EXPECT_EQ(document.terrainLoaded, 1);
    });
}

TEST_F(SettingsPanel, GrilleComputesAndFreesTheNormalsOnlyWithATerrain) {
    Run([&] {
        for (bool loaded : {false, true}) {
            SCOPED_TRACE(loaded);
            if (loaded) OpenPicture(HalfWhitePicture());
            const std::vector<std::uint8_t> wireframe = ShownFrame();
            doubles::Click(*gridCheckBox);
            EXPECT_EQ(document.shadedMode, 1);
            EXPECT_FALSE(gridCheckBox->checked);
            EXPECT_EQ(document.mesh.normals != nullptr, loaded);
            EXPECT_TRUE(View().needsPaint);
            doubles::DispatchPaints();
            EXPECT_NE(ShownFrame(), wireframe);
            Press(gridCheckBox);
            EXPECT_EQ(document.shadedMode, 0);
            EXPECT_TRUE(gridCheckBox->checked);
            EXPECT_EQ(document.mesh.normals, nullptr);
            EXPECT_EQ(document.terrainLoaded, loaded ? 1 : 0);
            EXPECT_EQ(ShownFrame(), wireframe);
        }
        EXPECT_TRUE(doubles::boxes.empty());
    });
}

TEST_F(SettingsPanel, UpdateRebuildsALoadedTerrainWithTheBusyTextShown) {
    Run([&] {
        for (int shaded : {0, 1}) {
            SCOPED_TRACE(shaded);
            if (shaded) Press(gridCheckBox);
            PressUpdate("10", "10", "10");
            OpenPicture(HalfWhitePicture());
            ASSERT_EQ(document.mesh.pointCount, 121);
            const std::vector<std::uint8_t> before = ShownFrame();
            const std::size_t texts = View().glTexts.size();
            const int swaps = View().swaps;
            const int previewPaints = previewPanel->paints;
            PressUpdate("25", "40", "20");
            EXPECT_EQ(document.terrainLoaded, 1);
            EXPECT_EQ(document.maxHeight, 25.0);
            EXPECT_EQ(document.divisionsX, 40);
            EXPECT_EQ(document.divisionsZ, 20);
            EXPECT_EQ(document.mesh.pointCount, 41 * 21);
            EXPECT_EQ(document.mesh.faceCount, 1600);
            EXPECT_FLOAT_EQ(HighestPoint(), 25.0f);
            EXPECT_EQ(document.mesh.normals != nullptr, shaded == 1);
            // Over the old frame, then the new terrain.
            ASSERT_EQ(View().glTexts.size(), texts + 1);
            EXPECT_EQ(View().glTexts.back().text, "Veuillez patienter...");
            EXPECT_EQ(View().glTexts.back().swapsBefore, swaps);
            EXPECT_EQ(View().swaps, swaps + 2);
            EXPECT_NE(ShownFrame(), before);
            EXPECT_TRUE(doubles::boxes.empty());
            EXPECT_EQ(previewPanel->paints, previewPaints);
        }
    });
}

TEST_F(SettingsPanel, UpdateWithNothingLoadedStoresTheValuesForTheNextPicture) {
    Run([&] {
        const int swaps = View().swaps;
        PressUpdate("2.5", "20", "5");
        EXPECT_TRUE(DocumentEmpty());
        EXPECT_EQ(document.maxHeight, 2.5);
        EXPECT_EQ(document.divisionsX, 20);
        EXPECT_EQ(document.divisionsZ, 5);
        ASSERT_EQ(View().glTexts.size(), 1u);
        EXPECT_EQ(View().glTexts[0].text, "Veuillez patienter...");
        // The busy frame, then the flat grid of the new divisions.
        EXPECT_EQ(View().swaps, swaps + 2);
        EXPECT_NE(ShownFrame(), startFrame);
        OpenPicture(HalfWhitePicture());
        EXPECT_EQ(document.mesh.pointCount, 21 * 6);
        EXPECT_FLOAT_EQ(HighestPoint(), 2.5f);
    });
}

TEST_F(SettingsPanel, UpdateReadsNineBytesWithAtofAndAtoiRules) {
    Run([&] {
        struct Case {
            const char* height;
            const char* divisions;
            double maxHeight;
            int count;
        };
        const Case cases[] = {
            {"2.5abc", "7", 2.5, 7},
            {"abc", "", 0.0, 0},
            {"  -3e1", "0", -30.0, 0},
            {"123456789", "0000000012", 123456789.0, 1},  // the tenth byte is not read
            {"1.00000009", "12", 1.0000000, 12},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.height);
            PressUpdate(c.height, c.divisions, c.divisions);
            EXPECT_EQ(document.maxHeight, c.maxHeight);
            EXPECT_EQ(document.divisionsX, c.count);
            EXPECT_EQ(document.divisionsZ, c.count);
            EXPECT_TRUE(doubles::boxes.empty());
        }
    });
}

const char kHeightRefused[] =
    "La hauteur maximale doit être un nombre fini, entre -3.4e38 et 3.4e38.\n"
    "Les paramètres précédents sont conservés.";
const char kDivisionsRefused[] =
    "Le nombre de divisions doit être un entier de 0 à 4096.\n"
    "Les paramètres précédents sont conservés.";

TEST_F(SettingsPanel, RefusesCountsOutOfRangeAndHeightsThatAreNotFinite) {
    Run([&] {
        OpenPicture(HalfWhitePicture());
        PressUpdate("7", "3", "2");
        const TerrainPoint* points = document.mesh.points;
        struct Case {
            const char* height;
            const char* divisionsX;
            const char* divisionsZ;
            const char* message;
        };
        // Signs cannot be typed into the digit fields; they are set as a
        // program would.
        const Case cases[] = {
            {"1e999", "3", "2", kHeightRefused},        {"-inf", "3", "2", kHeightRefused},
            {"nan", "3", "2", kHeightRefused},          {"1e39", "3", "2", kHeightRefused},
            {"-1e39", "3", "2", kHeightRefused},        {"7", "-5", "2", kDivisionsRefused},
            {"7", "3", "-1", kDivisionsRefused},        {"7", "4097", "2", kDivisionsRefused},
            {"7", "3", "999999999", kDivisionsRefused},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.height) + " " + c.divisionsX + " " + c.divisionsZ);
            doubles::boxes.clear();
            const std::size_t texts = View().glTexts.size();
            platform::SetFieldText(*heightEdit, c.height);
            platform::SetFieldText(*divisionsXEdit, c.divisionsX);
            platform::SetFieldText(*divisionsZEdit, c.divisionsZ);
            Press(updateButton);
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text, c.message);
            EXPECT_EQ(doubles::boxes[0].caption, "Mise à jour");
            EXPECT_EQ(doubles::boxes[0].icon, platform::BoxIcon::Warning);
            EXPECT_EQ(document.maxHeight, 7.0);
            EXPECT_EQ(document.divisionsX, 3);
            EXPECT_EQ(document.divisionsZ, 2);
            EXPECT_EQ(document.terrainLoaded, 1);
            EXPECT_EQ(document.mesh.points, points);
            EXPECT_EQ(View().glTexts.size(), texts) << "no busy text";
        }
        // The base, from 0 to 1000, refused like the others.
        for (const char* base : {"-1", "1000.5", "nan", "1e9"}) {
            SCOPED_TRACE(base);
            doubles::boxes.clear();
            platform::SetFieldText(*baseEdit, base);
            PressUpdate("9", "3", "2");
            ASSERT_EQ(doubles::boxes.size(), 1u);
            EXPECT_EQ(doubles::boxes[0].text,
                      "Le socle doit être un nombre de 0 à 1000.\nLes paramètres précédents sont "
                      "conservés.");
            EXPECT_EQ(document.maxHeight, 7.0) << "nothing applied";
            EXPECT_EQ(document.baseThickness, 2.0);
        }
        doubles::boxes.clear();
        platform::SetFieldText(*baseEdit, "12.5");
        PressUpdate("7", "3", "2");
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(document.baseThickness, 12.5);
        platform::SetFieldText(*baseEdit, "2");

        // The bound itself is accepted.
        doubles::boxes.clear();
        PressUpdate("7", "4096", "0");
        EXPECT_TRUE(doubles::boxes.empty());
        EXPECT_EQ(document.divisionsX, 4096);
        EXPECT_EQ(document.mesh.pointCount, 4097);
        EXPECT_EQ(document.mesh.faceCount, 0);
    });
}

}  // namespace
