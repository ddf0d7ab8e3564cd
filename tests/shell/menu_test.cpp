// The main menu as data: the export items in their order, with their ids,
// and no two items of a menu sharing a mnemonic, in French and in English.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/translation.h"
#include "resources/menu_resource.h"
#include "tests/support/language.h"

namespace {

// The key after '&' in label, in lower case; 0 without one.
char Mnemonic(const std::string& label) {
    const std::size_t mark = label.find('&');
    // A '&' at the very end marks no key either: label[mark + 1] would then be no character of the
    // label.
    if (mark == std::string::npos || mark + 1 >= label.size()) return 0;
    // tolower accepts only the values of an unsigned char, or EOF; a byte of an accented letter
    // can be negative as a plain char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(label[mark + 1])));
}

TEST(Menu, FileMenuExportsEachFormatWithItsOwnMnemonic) {
    const MenuResource* menu = LoadMenuResource(IDR_MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->popupCount, 1);
    const MenuPopupResource& file = menu->popups[0];
    EXPECT_STREQ(file.text, "&Fichier");
    std::vector<int> ids;
    for (int i = 0; i < file.itemCount; ++i)
        ids.push_back(file.items[i].id);
    // Order and the 0 entries both count. The positions also place the texts below: items[8] is
    // 4012, the STL export, and items[11] is 4015, PLY.
    EXPECT_EQ(
        ids, (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN_IMAGE, ID_FILE_DRAPE, ID_FILE_RECENT, 0,
                               ID_FILE_EXPORT_ANIM8OR, ID_FILE_EXPORT_VIDEOSCAPE,
                               ID_FILE_EXPORT_WAVEFRONT, 4012, 4013, 4014, 4015, 0, ID_FILE_QUIT}));
    EXPECT_STREQ(file.items[8].text, "Exporter vers &STL (impression 3D)(.stl)");
    EXPECT_STREQ(file.items[9].text, "Exporter vers &3MF (impression 3D)(.3mf)");
    EXPECT_STREQ(file.items[10].text, "Exporter vers &glTF (.glb)");
    EXPECT_STREQ(file.items[11].text, "Exporter vers &PLY (.ply)");

    for (int p = 0; p < menu->popupCount; ++p) {
        const MenuPopupResource& popup = menu->popups[p];
        // A fresh set for each popup: the same key may serve in two different menus.
        std::set<char> mnemonics;
        for (int i = 0; i < popup.itemCount; ++i) {
            const char* text = popup.items[i].text;
            // Entries without a text have no mnemonic, and a std::string must not be made from a
            // null pointer.
            if (text == nullptr) continue;
            const std::string label = text;
            const std::size_t mark = label.find('&');
            // An ASSERT, because npos + 1 wraps to 0 and the label's first letter would pass for
            // the mnemonic.
            ASSERT_NE(mark, std::string::npos) << label;
            const char key =
                static_cast<char>(std::tolower(static_cast<unsigned char>(label[mark + 1])));
            EXPECT_TRUE(mnemonics.insert(key).second) << popup.text << ": " << label;
        }
    }
}

TEST(Menu, EnglishMenusHaveTheirOwnMnemonicsApartInEachMenu) {
    const test_support::ScopedLanguage english("en");
    const MenuResource* menu = LoadMenuResource(IDR_MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    // The titles share the menu bar, so their keys must differ among themselves too; the test
    // above compares only the items.
    std::set<char> titles;
    for (int p = 0; p < menu->popupCount; ++p) {
        const MenuPopupResource& popup = menu->popups[p];
        const std::string title = _(popup.text);
        // Equal texts are taken to mean that no translation was found, so a title spelt alike in
        // both languages would fail too.
        EXPECT_NE(title, popup.text) << "untranslated";
        EXPECT_TRUE(titles.insert(Mnemonic(title)).second) << title;
        std::set<char> mnemonics;
        for (int i = 0; i < popup.itemCount; ++i) {
            if (popup.items[i].text == nullptr) continue;
            const std::string label = _(popup.items[i].text);
            const char key = Mnemonic(label);
            EXPECT_NE(key, 0) << title << ": " << label;
            EXPECT_TRUE(mnemonics.insert(key).second) << title << ": " << label;
        }
    }
}

}  // namespace
