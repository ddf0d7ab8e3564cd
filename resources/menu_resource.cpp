/*
 * Builds the main menu as constant tables that LoadMenuResource hands out by id. The File items
 * are assembled at start-up, as the exports come from the table of formats, while the View and
 * Help items are plain arrays. The popups point into all three, so they must be defined after
 * them.
 */
#include "resources/menu_resource.h"

#include <vector>

#include "export/export_formats.h"
#include "platform/translation.h"

namespace {

// Each export by the letter of its format, from the table of formats.
const std::vector<MenuItemResource> fileItems = [] {
    std::vector<MenuItemResource> items = {
        {ID_FILE_NEW, N_("&Nouveau\tCtrl+N")},
        {ID_FILE_OPEN_IMAGE, N_("&Ouvrir image\tCtrl+O")},
        {ID_FILE_DRAPE, N_("&Draper une image...")},
        {ID_FILE_RECENT, N_("Fichiers &récents")},
        {0, nullptr},
    };
    for (const ExportFormatInfo& info : ExportFormats()) {
        // Only the label's pointer is kept, so the format table's strings must outlive the menu.
        items.push_back({info.commandId, info.menuLabel});
    }
    items.push_back({0, nullptr});
    items.push_back({ID_FILE_QUIT, N_("&Quitter\tCtrl+Q")});
    return items;
}();

const MenuItemResource viewItems[] = {
    {ID_VIEW_STANDARD, N_("&Standard"), nullptr, true},
    {ID_VIEW_LANDSCAPE_ONLY, N_("&Paysage seulement"), nullptr, true},
    {ID_VIEW_SWITCH_LAYOUT, N_("&Basculer Standard / Paysage\tF11")},
    {0, nullptr},
    {ID_VIEW_START, N_("Vue &initiale"), "Home"},
    {ID_VIEW_FIT, N_("&Cadrer le terrain"), "F"},
};

const MenuItemResource helpItems[] = {
    {ID_HELP_HELP, N_("&Aide...\tF1")},
    {ID_HELP_LICENCE, N_("&Licence")},
    {ID_HELP_ABOUT, N_("A &propos")},
};

// Takes the array by reference so that its length is deduced: 6 for viewItems, 3 for helpItems.
template <int N>
constexpr int Count(const MenuItemResource (&)[N]) {
    return N;
}

const MenuPopupResource popups[] = {
    {N_("&Fichier"), fileItems.data(), static_cast<int>(fileItems.size())},
    {N_("&Vue"), viewItems, Count(viewItems)},
    {N_("&Aide"), helpItems, Count(helpItems)},
};

// The 3 is written by hand and must follow the number of popups.
const MenuResource mainMenu = {IDR_MAIN_MENU, popups, 3};

}  // namespace

const MenuResource* LoadMenuResource(int id) { return id == IDR_MAIN_MENU ? &mainMenu : nullptr; }
