// The program's menus on the real toolkit, every title and item, in French as
// they always were and in English.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "platform/translation.h"
#include "platform/wx/wx_window.h"
#include "tests/support/language.h"
#include "tests/window/program_run.h"
#include "tests/window/window_test_support.h"

using namespace platform;

namespace {

// Each menu's title, then its items' labels ("" for a separator), as shown.
using ShownMenus = std::vector<std::vector<std::string>>;

// Without a frame or a menu bar the list comes back empty, and the comparison with the expected
// menus then fails. The title takes place 0, so a menu's first item is at index 1.
ShownMenus MenusShown() {
    ShownMenus shown;
    const auto* frame = static_cast<const wxFrame*>(WxWindowOf(*TheShell().mainWindow));
    const wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
    if (!bar) return shown;
    for (std::size_t m = 0; m < bar->GetMenuCount(); ++m) {
        std::vector<std::string> menu{bar->GetMenuLabel(m).utf8_string()};
        for (const wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            menu.push_back(item->IsSeparator() ? "" : item->GetItemLabel().utf8_string());
        shown.push_back(menu);
    }
    return shown;
}

// The File menu: its items, the exports from the table of formats as the
// language shows them, then Quit.
std::vector<std::string> FileMenu(std::vector<std::string> opening, const char* quit) {
    // The labels are translated as the list is built, so this must be called while the language to
    // compare with is in force.
    opening.push_back("");
    for (const ExportFormatInfo& info : ExportFormats())
        opening.push_back(_(info.menuLabel));
    opening.push_back("");
    opening.push_back(quit);
    return opening;
}

// The letter after the first &, in lower case so that &S and &s clash: "S&witch" gives w. A label
// without one, or ending in &, gives 0.
char Mnemonic(const std::string& label) {
    const std::size_t mark = label.find('&');
    if (mark == std::string::npos || mark + 1 >= label.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(label[mark + 1])));
}

// The labels are copied while the program runs, because its window is destroyed before
// RunProgramWith returns.
ShownMenus RunAndReadMenus() {
    ShownMenus shown;
    RunProgramWith([&] {
        shown = MenusShown();
        CloseLikeTheUser(*TheShell().mainWindow);
    });
    return shown;
}

TEST(Program, MenusShowEveryTitleAndItemInTheUsersLanguage) {
    REQUIRE_DISPLAY();
    const ShownMenus french = RunAndReadMenus();
    const ShownMenus frenchExpected = {
        FileMenu({"&Fichier", "&Nouveau\tCtrl+N", "&Ouvrir image\tCtrl+O", "&Draper une image...",
                  "Fichiers &récents"},
                 "&Quitter\tCtrl+Q"),
        {"&Vue", "&Standard", "&Paysage seulement", "&Basculer Standard / Paysage\tF11", "",
         "Vue &initiale", "&Cadrer le terrain"},
        {"&Aide", "&Aide...\tF1", "&Licence", "A &propos"},
    };
    EXPECT_EQ(french, frenchExpected);
    // Index 6 is the first export: the title at 0, four items, then the separator at 5.
    EXPECT_EQ(french[0][6], "Exporter vers &Anim8or (.an8)");

    // Set after the French run and kept to the end of the test, so that both the English run and
    // the expected list are made under it.
    const test_support::ScopedLanguage language("en");
    const ShownMenus english = RunAndReadMenus();
    const ShownMenus englishExpected = {
        FileMenu({"&File", "&New\tCtrl+N", "&Open picture\tCtrl+O", "&Drape a picture...",
                  "&Recent files"},
                 "&Quit\tCtrl+Q"),
        {"&View", "&Standard", "&Landscape only", "S&witch Standard / Landscape\tF11", "",
         "&Initial view", "&Fit the terrain"},
        {"&Help", "&Help...\tF1", "&Licence", "&About"},
    };
    EXPECT_EQ(english, englishExpected);
    for (const std::vector<std::string>& menu : english) {
        // One set for each menu, as a letter may serve again in another. insert gives false for a
        // letter already there, so two items without a mnemonic, both 0, would fail as well.
        std::set<char> mnemonics;
        for (std::size_t i = 1; i < menu.size(); ++i)
            if (!menu[i].empty())
                EXPECT_TRUE(mnemonics.insert(Mnemonic(menu[i])).second)
                    << menu[0] << ": " << menu[i];
    }
}

}  // namespace
