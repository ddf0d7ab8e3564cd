#include "resources/menu_resource.h"

namespace {

const MenuItemResource fileItems[] = {
    {ID_FILE_NEW, "&Nouveau\tCtrl+N"},
    {ID_FILE_OPEN_IMAGE, "&Ouvrir image\tCtrl+O"},
    {ID_FILE_RECENT, "Fichiers &récents"},
    {0, nullptr},
    // Each export by the letter of its format.
    {ID_FILE_EXPORT_ANIM8OR, "Exporter vers &Anim8or (.an8)"},
    {ID_FILE_EXPORT_VIDEOSCAPE, "Exporter vers &Blender (videoscape)(.obj)"},
    {ID_FILE_EXPORT_WAVEFRONT, "Exporter vers &Wavefront (.obj)\tCtrl+E"},
    {ID_FILE_EXPORT_STL, "Exporter vers &STL (impression 3D)(.stl)"},
    {ID_FILE_EXPORT_3MF, "Exporter vers &3MF (impression 3D)(.3mf)"},
    {ID_FILE_EXPORT_GLTF, "Exporter vers &glTF (.glb)"},
    {ID_FILE_EXPORT_PLY, "Exporter vers &PLY (.ply)"},
    {0, nullptr},
    {ID_FILE_QUIT, "&Quitter\tCtrl+Q"},
};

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
    {"&Fichier", fileItems, Count(fileItems)},
    {"&Vue", viewItems, Count(viewItems)},
    {"&Aide", helpItems, Count(helpItems)},
};

const MenuResource mainMenu = {IDR_MAIN_MENU, popups, 3};

}  // namespace

const MenuResource* LoadMenuResource(int id) { return id == IDR_MAIN_MENU ? &mainMenu : nullptr; }
