// What the window offers beyond its panes: the shortcuts in the menu, the
// switch between the layouts, the minimum size and the help.
#include <string>
#include <vector>

#include "resources/menu_resource.h"
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "shell/settings_panel.h"
#include "tests/shell/shell_fixture.h"

using namespace platform;
using doubles::WindowKind;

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

// The frame grows to the minimum at once, and keeps it; whatever the
// settings panel holds is inside it.
TEST_F(ShellTest, TheWindowIsNeverTooSmallForAControlOfTheSettings) {
    doubles::SetFrameClientSize(500, 300);
    Rect client{}, settings{};
    std::vector<Rect> controls;
    Run({[&] {
        client = ClientRect(*shell.mainWindow);
        settings = ClientRect(*shell.panel.pane);
        for (const Window* control : shell.panel.pane->children)
            controls.push_back(control->rect);
    }});
    ASSERT_FALSE(controls.empty());
    EXPECT_EQ(client.width, 500) << "wide enough already";
    EXPECT_GT(client.height, 300);
    EXPECT_EQ(shell.mainWindow->minimumClientHeight, client.height);
    EXPECT_GE(shell.mainWindow->minimumClientWidth, 2 * 192);
    for (const Rect& r : controls) {
        EXPECT_LE(r.x + r.width, settings.width);
        EXPECT_LE(r.y + r.height, settings.height);
    }
    EXPECT_LE(client.height, 192 + controls.back().y + controls.back().height + 8)
        << "and no larger than it needs";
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
            if (control->kind != WindowKind::EditField) names.push_back(control->text);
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
