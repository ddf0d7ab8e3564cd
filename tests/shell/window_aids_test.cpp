// What the window offers beyond its panes: the shortcuts in the menu, the
// switch between the layouts, the minimum size and the help.
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "export/export_formats.h"
#include "platform/panel_layout.h"
#include "platform/translation.h"
#include "resources/menu_resource.h"
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "terrain/setting_table.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/language.h"
#include "tests/support/text_lines.h"

using namespace platform;
using doubles::WindowKind;
using platform::LayoutRow;

namespace {

const MenuItemResource* ItemOf(int id) {
    const MenuResource& menu = *LoadMenuResource(IDR_MAIN_MENU);
    for (int p = 0; p < menu.popupCount; ++p)
        for (int i = 0; i < menu.popups[p].itemCount; ++i)
            if (menu.popups[p].items[i].id == id) return &menu.popups[p].items[i];
    return nullptr;
}

// A label as the user reads it: no mnemonic mark, no shortcut.
std::string Shown(const char* label) {
    std::string shown;
    for (const char* c = label; *c && *c != '\t'; ++c)
        if (*c != '&') shown += *c;
    return shown;
}

}  // namespace

TEST_F(ShellTest, TheMenuShowsEachShortcutOnItsCommand) {
    struct Case {
        int id;
        const char* shortcut;
    };
    const Case cases[] = {
        {ID_FILE_NEW, "Ctrl+N"},
        {ID_FILE_OPEN_IMAGE, "Ctrl+O"},
        {ID_FILE_EXPORT_WAVEFRONT, "Ctrl+E"},
        {ID_FILE_QUIT, "Ctrl+Q"},
        {ID_HELP_HELP, "F1"},
        {ID_VIEW_SWITCH_LAYOUT, "F11"},
    };
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcut);
        const MenuItemResource* item = ItemOf(c.id);
        ASSERT_NE(item, nullptr);
        const std::string label = item->text;
        const std::size_t tab = label.find('\t');
        ASSERT_NE(tab, std::string::npos);
        EXPECT_EQ(label.substr(tab + 1), c.shortcut);
    }
}

TEST_F(ShellTest, F11SwitchesBetweenTheLandscapeAndTheStandardLayout) {
    std::vector<bool> panels;
    Run({[&] {
        for (int i = 0; i < 3; ++i) {
            doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_SWITCH_LAYOUT);
            panels.push_back(PanelsOnScreen());
        }
        // From the landscape chosen in the menu, back to the standard one.
        doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_LANDSCAPE_ONLY);
        doubles::ChooseMenuItem(*shell.mainWindow, ID_VIEW_SWITCH_LAYOUT);
        panels.push_back(PanelsOnScreen());
    }});
    EXPECT_EQ(panels, (std::vector<bool>{false, true, false, true}));
}

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Where the settings lie, in the panel's virtual area, and how much of it
// shows.
struct SettingsSeen {
    Rect client{}, virtualArea{};
    std::vector<std::pair<Rect, std::string>> groups;  // with their title
    std::vector<std::pair<Rect, std::string>> controls;
    std::vector<std::pair<std::string, std::string>> outsideTheirGroup;
};

SettingsSeen Seen(const Window& pane) {
    SettingsSeen seen;
    seen.client = ClientRect(pane);
    seen.virtualArea = {0, 0, pane.virtualWidth, pane.virtualHeight};
    for (const Window* child : pane.children) {
        const std::string name = child->text.empty() ? "(empty)" : child->text;
        if (child->kind != WindowKind::Group) {
            seen.controls.push_back({child->rect, name});
            continue;
        }
        seen.groups.push_back({child->rect, name});
        for (const LayoutRow& row : child->rows)
            for (const Window* cell : {row.label, row.control, row.unit})
                if (cell && !Inside(cell->rect, child->rect))
                    seen.outsideTheirGroup.push_back({name, cell->text});
    }
    return seen;
}

void ExpectLaidOut(const SettingsSeen& seen, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(seen.groups.size(), 4u);
    EXPECT_GE(seen.controls.size(), 13u);
    EXPECT_TRUE(seen.outsideTheirGroup.empty())
        << seen.outsideTheirGroup.front().second << " outside "
        << seen.outsideTheirGroup.front().first;
    EXPECT_LE(seen.virtualArea.width, seen.client.width) << "never scrolled across";
    for (const auto* list : {&seen.groups, &seen.controls})
        for (const auto& [rect, name] : *list)
            EXPECT_TRUE(Inside(rect, seen.virtualArea)) << name;
    for (const auto& [a, nameA] : seen.groups)
        for (const auto& [b, nameB] : seen.groups)
            if (&a != &b) EXPECT_FALSE(Overlap(a, b)) << nameA << " over " << nameB;
    for (const auto& [a, nameA] : seen.controls)
        for (const auto& [b, nameB] : seen.controls)
            if (&a != &b) EXPECT_FALSE(Overlap(a, b)) << nameA << " over " << nameB;
}

}  // namespace

// The window starts tall enough for the 3D view's start and keeps a minimum
// of a few rows of settings below the preview; the panel scrolls down to
// the others, in their groups, none over another.
TEST_F(ShellTest, TheSettingsScrollAtTheSmallestWindowAndLieInTheirGroupsWithoutOverlap) {
    doubles::SetFrameClientSize(500, 300);
    Rect started{}, smallest{};
    SettingsSeen atMinimum, tall;
    Run({[&] {
        started = ClientRect(*shell.mainWindow);
        doubles::ResizeClient(*shell.mainWindow, shell.mainWindow->minimumClientWidth,
                              shell.mainWindow->minimumClientHeight);
        smallest = ClientRect(*shell.mainWindow);
        atMinimum = Seen(*shell.panel.pane);
        doubles::ResizeClient(*shell.mainWindow, 800, 1000);
        tall = Seen(*shell.panel.pane);
    }});
    EXPECT_EQ(started.width, 500) << "wide enough already";
    EXPECT_EQ(started.height, 524) << "the 3D view's start height";
    EXPECT_EQ(smallest.width, 2 * 192);
    EXPECT_LT(smallest.height, 524);
    EXPECT_GE(atMinimum.client.height, 100) << "a few rows show";
    EXPECT_GT(atMinimum.virtualArea.height, atMinimum.client.height) << "the rest scrolls";
    ExpectLaidOut(atMinimum, "at the minimum");
    EXPECT_LE(tall.virtualArea.height, tall.client.height) << "all show, nothing scrolls";
    ExpectLaidOut(tall, "tall");
}

// Groups that need more than 192 pixels widen the side column and the
// window as much: the 3D view keeps its start size, the preview stays
// square.
TEST_F(ShellTest, AWiderPanelWidensTheWindowAndTheViewKeepsItsSize) {
    doubles::SetCharacterWidth(9);
    PaneRects panes{};
    Rect frame{};
    SettingsSeen seen;
    Run({[&] {
        panes = Panes();
        frame = shell.mainWindow->rect;
        seen = Seen(*shell.panel.pane);
    }});
    const int side = shell.sideColumn;
    EXPECT_GT(side, 192);
    EXPECT_EQ(side, PanelBestSize(*shell.panel.pane).width);
    EXPECT_EQ(frame.width, 640 + side - 192);
    EXPECT_EQ(panes.glView, (Rect{0, 0, 448, 524}));
    EXPECT_EQ(panes.preview, (Rect{448, 0, side, side}));
    EXPECT_EQ(panes.settings, (Rect{448, side, side, 524 - side}));
    EXPECT_EQ(shell.mainWindow->minimumClientWidth, 2 * side);
    ExpectLaidOut(seen, "wider");
}

TEST_F(ShellTest, TheHelpNamesEveryMenuItemControlKeyAndFormat) {
    const std::string help = HelpText();
    std::vector<std::string> names;
    const MenuResource& menu = *LoadMenuResource(IDR_MAIN_MENU);
    for (int p = 0; p < menu.popupCount; ++p)
        for (int i = 0; i < menu.popups[p].itemCount; ++i)
            if (const char* text = menu.popups[p].items[i].text) names.push_back(Shown(text));
    Run({[&] {
        for (const Window* control : shell.panel.pane->children)
            if (control->kind != WindowKind::EditField && control->kind != WindowKind::Label)
                names.push_back(control->text);
    }});
    for (const char* other : {"Hauteur Max",
                              "Nombre de divisions",
                              "Erreur max (%)",
                              "bouton gauche",
                              "Molette",
                              "bouton droit",
                              "milieu",
                              "Double clic",
                              "Origine",
                              "F :",
                              "Ctrl+N",
                              "Ctrl+O",
                              "Ctrl+E",
                              "Ctrl+Q",
                              "F1",
                              "F11",
                              "BMP",
                              "JPEG",
                              "PNG",
                              "16 bits",
                              "GeoTIFF",
                              ".hgt",
                              ".asc",
                              "Anim8or",
                              "Videoscape",
                              "Wavefront",
                              "STL",
                              "3MF",
                              "glTF",
                              "PLY"})
        names.push_back(other);
    for (const std::string& name : names)
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

// The English help names what the English window shows: its menus, the
// table's settings and the panel's headings.
TEST_F(ShellTest, InEnglishTheHelpNamesEveryMenuItemAndSetting) {
    const test_support::ScopedLanguage english("en");
    const std::string help = HelpText();
    std::vector<std::string> names;
    const MenuResource& menu = *LoadMenuResource(IDR_MAIN_MENU);
    for (int p = 0; p < menu.popupCount; ++p)
        for (int i = 0; i < menu.popups[p].itemCount; ++i)
            if (const char* text = menu.popups[p].items[i].text) names.push_back(Shown(_(text)));
    for (const SettingRow& row : SettingRows())
        // Not the "X:" and "Z:" beside a pair's fields.
        if (row.label != nullptr && row.kind != SettingKind::Choice && std::strlen(row.label) > 3)
            names.push_back(row.label);
    for (const char* heading : {N_("Nombre de divisions"), N_("Mise à jour"), N_("Couleurs")})
        names.push_back(_(heading));
    for (const std::string& name : names)
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

namespace {

using test_support::Lines;

// The help's lines that the tables of settings and formats give, whose own
// tests check their translations: a setting's line, a format's, or one of
// the menu's exports, indented.
bool FromATable(const std::string& line) {
    if (line.rfind("  ", 0) == 0) return true;
    for (const SettingRow& row : SettingRows())
        if (row.helpLine != nullptr && std::string(row.helpLine).find(line + "\n") == 0)
            return true;
    for (const ExportFormatInfo& info : ExportFormats())
        if (line == std::string("- ") + info.helpLine) return true;
    return false;
}

}  // namespace

// The French help is byte for byte texts/help.fr.txt, which a change of the
// help changes with it. In English every other line is translated, and the
// help is French again once English is over.
TEST(HelpText, InEnglishEveryLineOfItsOwnIsTranslated) {
    const std::string french = HelpText();
    std::ifstream golden(KELVARION_SOURCE_DIR "/tests/shell/texts/help.fr.txt", std::ios::binary);
    std::ostringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(french, expected.str());
    std::string english;
    {
        test_support::ScopedLanguage language("en");
        english = HelpText();
    }
    EXPECT_EQ(HelpText(), french);
    const std::vector<std::string> frenchLines = Lines(french);
    const std::vector<std::string> englishLines = Lines(english);
    EXPECT_EQ(englishLines.size(), frenchLines.size()) << "one block a line in both";
    const std::set<std::string> frenchSet(frenchLines.begin(), frenchLines.end());
    for (const std::string& line : englishLines) {
        if (line.empty() || FromATable(line)) continue;
        EXPECT_EQ(frenchSet.count(line), 0u) << "left in French: " << line;
    }
}
