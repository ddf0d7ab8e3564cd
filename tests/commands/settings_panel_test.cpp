// The settings panel through the recording fake: its controls and labels,
// and the four buttons.
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/scripted.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "terrain/terrain_document.h"
#include "tests/commands/program.h"
#include "view/gl_view.h"

namespace fake = platform::fake;
namespace scripted = platform::scripted;
using fake::Call;

namespace {

class SettingsPanel : public ProgramTest {};

TEST_F(SettingsPanel, CreatesItsSevenControlsInOrderAndMarksGrille) {
    using namespace platform;
    struct Expected {
        WindowHandle* handle;
        const char* className;
        const char* text;
        std::uint32_t style;
        Rect rect;
    };
    const std::uint32_t shown = WS_CHILD | WS_VISIBLE;
    const Expected expected[] = {
        {&heightEdit, "EDIT", "10", shown | ES_RIGHT, {50, 27, 85, 15}},
        {&divisionsXEdit, "EDIT", "10", shown | ES_NUMBER | ES_RIGHT, {70, 67, 65, 15}},
        {&divisionsZEdit, "EDIT", "10", shown | ES_NUMBER | ES_RIGHT, {70, 87, 65, 15}},
        {&updateButton, "button", "Mise à jour", shown | BS_PUSHBUTTON, {55, 110, 85, 24}},
        {&quadsCheckBox, "button", "Rectangles", shown | BS_CHECKBOX, {55, 140, 85, 24}},
        {&rotationButton, "button", "Rotation", shown | BS_PUSHBUTTON, {55, 170, 85, 24}},
        {&gridCheckBox, "button", "Grille", shown | BS_CHECKBOX, {55, 200, 85, 24}},
    };
    // Start a second panel to see its creation in the log.
    fake::ClearLog();
    WindowHandle panel = CreateWindow("SettingWindow", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 192,
                                      288, mainWindow, 0);
    ASSERT_NE(panel, nullptr);
    std::vector<fake::Event> controls;
    for (const fake::Event& e : fake::Calls(Call::CreateWindow))
        if (e.parent == panel) controls.push_back(e);
    ASSERT_EQ(controls.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Expected& x = expected[i];
        EXPECT_EQ(controls[i].className, x.className);
        EXPECT_EQ(controls[i].text, x.text);
        EXPECT_EQ(controls[i].style, x.style);
        EXPECT_EQ(controls[i].rect.x, x.rect.x);
        EXPECT_EQ(controls[i].rect.y, x.rect.y);
        EXPECT_EQ(controls[i].rect.width, x.rect.width);
        EXPECT_EQ(controls[i].rect.height, x.rect.height);
        EXPECT_EQ(controls[i].value, i);
        EXPECT_EQ(fake::ParentOf(*x.handle), panel);
    }
    const auto marks = fake::Calls(Call::SetCheck);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].window, gridCheckBox);
    EXPECT_EQ(marks[0].value, 1);
    EXPECT_EQ(GetCheck(gridCheckBox), 1);
    EXPECT_EQ(GetCheck(quadsCheckBox), 0);
}

TEST_F(SettingsPanel, PaintsItsFourLabelsInBlack) {
    platform::InvalidateRect(settingsPanel, 1);
    fake::DispatchPaints();
    const auto texts = CallsFor(Call::TextOut, settingsPanel);
    struct Label {
        const char* text;
        int count, x, y;
    };
    const Label labels[] = {{"Hauteur Max", 11, 50, 5},
                            {"Nombre de divisions", 19, 25, 47},
                            {"X:", 2, 45, 67},
                            {"Z:", 2, 45, 87}};
    ASSERT_EQ(texts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].text, labels[i].text);
        EXPECT_EQ(texts[i].value, labels[i].count);
        EXPECT_EQ(texts[i].rect.x, labels[i].x);
        EXPECT_EQ(texts[i].rect.y, labels[i].y);
        EXPECT_EQ(texts[i].colour, platform::Rgb(0, 0, 0));
        EXPECT_TRUE(texts[i].transparent);
    }
    EXPECT_EQ(CallsFor(Call::BeginPaint, settingsPanel).size(),
              CallsFor(Call::EndPaint, settingsPanel).size());
}

TEST_F(SettingsPanel, MatchesTheWholeWParamSoOnlyClicksCount) {
    const auto rotation = reinterpret_cast<platform::LParam>(rotationButton);
    platform::SendMessage(settingsPanel, platform::WM_COMMAND, 5 | 1u << 16, rotation);
    platform::SendMessage(settingsPanel, platform::WM_COMMAND, 0x0300u << 16 | 5, rotation);
    EXPECT_EQ(document.rotationDegrees, 0.0f);
    platform::SendMessage(settingsPanel, platform::WM_COMMAND, 5, rotation);
    EXPECT_EQ(document.rotationDegrees, 15.0f);
}

TEST_F(SettingsPanel, TwentyFourRotationsComeBackToZero) {
    for (int click = 1; click <= 24; ++click) {
        fake::ClearLog();
        fake::Click(rotationButton);
        EXPECT_EQ(document.rotationDegrees, click == 24 ? 0.0f : 15.0f * click) << click;
        const auto view = CallsFor(Call::InvalidateRect, glView);
        ASSERT_EQ(view.size(), 1u);
        EXPECT_EQ(view[0].value, 0);
    }
}

TEST_F(SettingsPanel, RectanglesTogglesQuadsWithItsMarkAndRebuildsNothing) {
    OpenPicture(HalfWhitePicture());
    const TerrainPoint* points = document.mesh.points;
    for (int click = 1; click <= 3; ++click) {
        fake::Click(quadsCheckBox);
        EXPECT_EQ(document.quadMode, click % 2);
        EXPECT_EQ(platform::GetCheck(quadsCheckBox), click % 2);
    }
    EXPECT_EQ(document.mesh.points, points);
    EXPECT_EQ(document.terrainLoaded, 1);
}

TEST_F(SettingsPanel, GrilleComputesAndFreesTheNormalsOnlyWithATerrain) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        if (loaded) OpenPicture(HalfWhitePicture());
        fake::ClearLog();
        fake::Click(gridCheckBox);
        EXPECT_EQ(document.shadedMode, 1);
        EXPECT_EQ(platform::GetCheck(gridCheckBox), 0);
        EXPECT_EQ(document.mesh.normals != nullptr, loaded);
        ASSERT_EQ(CallsFor(Call::InvalidateRect, glView).size(), 1u);
        fake::DispatchPaints();
        fake::Click(gridCheckBox);
        EXPECT_EQ(document.shadedMode, 0);
        EXPECT_EQ(platform::GetCheck(gridCheckBox), 1);
        EXPECT_EQ(document.mesh.normals, nullptr);
        EXPECT_EQ(document.terrainLoaded, loaded ? 1 : 0);
    }
}

TEST_F(SettingsPanel, UpdateRebuildsALoadedTerrainWithTheBusyTextShown) {
    for (int shaded : {0, 1}) {
        SCOPED_TRACE(shaded);
        if (shaded) fake::Click(gridCheckBox);
        PressUpdate("10", "10", "10");
        OpenPicture(HalfWhitePicture());
        ASSERT_EQ(document.mesh.pointCount, 121);
        fake::ClearLog();
        PressUpdate("25", "40", "20");
        EXPECT_EQ(document.terrainLoaded, 1);
        EXPECT_EQ(document.maxHeight, 25.0);
        EXPECT_EQ(document.divisionsX, 40);
        EXPECT_EQ(document.divisionsZ, 20);
        EXPECT_EQ(document.mesh.pointCount, 41 * 21);
        EXPECT_EQ(document.mesh.faceCount, 1600);
        EXPECT_FLOAT_EQ(HighestPoint(), 25.0f);
        EXPECT_EQ(document.mesh.normals != nullptr, shaded == 1);
        const auto busy = CallsFor(Call::TextOut, glView);
        ASSERT_EQ(busy.size(), 1u);
        EXPECT_EQ(busy[0].text, "Veuillez patienter...");
        EXPECT_LT(FirstIndex(Call::TextOut, glView), FirstIndex(Call::InvalidateRect, glView));
        EXPECT_TRUE(scripted::boxes.empty());
        EXPECT_TRUE(CallsFor(Call::InvalidateRect, previewPanel).empty());
    }
}

TEST_F(SettingsPanel, UpdateWithNothingLoadedStoresTheValuesForTheNextPicture) {
    PressUpdate("2.5", "20", "5");
    EXPECT_TRUE(DocumentEmpty());
    EXPECT_EQ(document.maxHeight, 2.5);
    EXPECT_EQ(document.divisionsX, 20);
    EXPECT_EQ(document.divisionsZ, 5);
    EXPECT_EQ(CallsFor(Call::TextOut, glView).size(), 1u);
    EXPECT_EQ(CallsFor(Call::InvalidateRect, glView).size(), 1u);
    OpenPicture(HalfWhitePicture());
    EXPECT_EQ(document.mesh.pointCount, 21 * 6);
    EXPECT_FLOAT_EQ(HighestPoint(), 2.5f);
}

TEST_F(SettingsPanel, UpdateReadsNineCharactersWithAtofAndAtoiRules) {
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
        {"123456789", "0000000012", 123456789.0, 1},  // the tenth character is not read
        {"1.00000009", "12", 1.0000000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        PressUpdate(c.height, c.divisions, c.divisions);
        EXPECT_EQ(document.maxHeight, c.maxHeight);
        EXPECT_EQ(document.divisionsX, c.count);
        EXPECT_EQ(document.divisionsZ, c.count);
        EXPECT_TRUE(scripted::boxes.empty());
    }
}

TEST_F(SettingsPanel, RefusesCountsOutOfRangeAndHeightsThatAreNotFinite) {
    OpenPicture(HalfWhitePicture());
    PressUpdate("7", "3", "2");
    const TerrainPoint* points = document.mesh.points;
    struct Case {
        const char* height;
        const char* divisionsX;
        const char* divisionsZ;
    };
    const Case cases[] = {
        {"1e999", "3", "2"}, {"-inf", "3", "2"}, {"nan", "3", "2"},      {"1e39", "3", "2"},
        {"7", "-5", "2"},    {"7", "3", "-1"},   {"7", "4097", "2"},     {"7", "3", "999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " " + c.divisionsX + " " + c.divisionsZ);
        scripted::boxes.clear();
        fake::ClearLog();
        PressUpdate(c.height, c.divisionsX, c.divisionsZ);
        ASSERT_EQ(scripted::boxes.size(), 1u);
        EXPECT_EQ(scripted::boxes[0].caption, "Mise à jour");
        EXPECT_NE(scripted::boxes[0].text.find("conservés"), std::string::npos);
        EXPECT_EQ(document.maxHeight, 7.0);
        EXPECT_EQ(document.divisionsX, 3);
        EXPECT_EQ(document.divisionsZ, 2);
        EXPECT_EQ(document.terrainLoaded, 1);
        EXPECT_EQ(document.mesh.points, points);
        EXPECT_TRUE(CallsFor(Call::TextOut, glView).empty());
    }
    // The bound itself is accepted.
    scripted::boxes.clear();
    PressUpdate("7", "4096", "0");
    EXPECT_TRUE(scripted::boxes.empty());
    EXPECT_EQ(document.divisionsX, 4096);
    EXPECT_EQ(document.mesh.pointCount, 4097);
    EXPECT_EQ(document.mesh.faceCount, 0);
}

// The system's French locale, else the one the build makes for the export
// suite; false when neither is there.
bool UseFrenchLocale() {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8")) return true;
    setenv("LOCPATH", KELVARION_BINARY_DIR "/locale", 1);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8")) return true;
    unsetenv("LOCPATH");
    return false;
}

struct BackToTheCLocale {
    ~BackToTheCLocale() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

TEST_F(SettingsPanel, FieldsReadTheSameUnderAFrenchLocale) {
    BackToTheCLocale restore;
    if (!UseFrenchLocale()) GTEST_SKIP() << "no French locale: neither fr_FR.UTF-8 nor one made by the build";
    ASSERT_EQ(std::atof("2.5"), 2.0) << "the French locale is not in force";
    PressUpdate("2.5", "12", "3");
    EXPECT_EQ(document.maxHeight, 2.5);
    EXPECT_EQ(document.divisionsX, 12);
    EXPECT_EQ(document.divisionsZ, 3);
}

}  // namespace
