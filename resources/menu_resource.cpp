#include "resources/menu_resource.h"

#include <vector>

#include "export/export_formats.h"

namespace {

// Each export by the letter of its format, from the table of formats.
const std::vector<MenuItemResource> fileItems = [] {
    std::vector<MenuItemResource> items = {
        {ID_FILE_NEW, "&Nouveau\tCtrl+N"},
        {ID_FILE_OPEN_IMAGE, "&Ouvrir image\tCtrl+O"},
        {ID_FILE_DRAPE, "&Draper une image..."},
        {ID_FILE_RECENT, "Fichiers &récents"},
        {0, nullptr},
    };
    for (const ExportFormatInfo& info : ExportFormats()) {
        items.push_back({info.commandId, info.menuLabel});
    }
    items.push_back({0, nullptr});
    items.push_back({ID_FILE_QUIT, "&Quitter\tCtrl+Q"});
    return items;
}();

const MenuItemResource viewItems[] = {
    {ID_VIEW_STANDARD, "&Standard", nullptr, true},
    {ID_VIEW_LANDSCAPE_ONLY, "&Paysage seulement", nullptr, true},
    {ID_VIEW_SWITCH_LAYOUT, "&Basculer Standard / Paysage\tF11"},
    {0, nullptr},
    {ID_VIEW_START, "Vue &initiale", "Home"},
    {ID_VIEW_FIT, "&Cadrer le terrain", "F"},
};

const MenuItemResource helpItems[] = {
    {ID_HELP_HELP, "&Aide...\tF1"},
    {ID_HELP_LICENCE, "&Licence"},
    {ID_HELP_ABOUT, "A &propos"},
};

template <int N>
constexpr int Count(const MenuItemResource (&)[N]) {
    return N;
}

const MenuPopupResource popups[] = {
    {"&Fichier", fileItems.data(), static_cast<int>(fileItems.size())},
    {"&Vue", viewItems, Count(viewItems)},
    {"&Aide", helpItems, Count(helpItems)},
};

const MenuResource mainMenu = {IDR_MAIN_MENU, popups, 3};

}  // namespace

const MenuResource* LoadMenuResource(int id) { return id == IDR_MAIN_MENU ? &mainMenu : nullptr; }
