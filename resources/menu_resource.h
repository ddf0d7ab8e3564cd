// The main window's menu as data. Its texts are the French of the catalogue:
// the window shows them in the user's language.
#pragma once

struct MenuItemResource {
    int id;            // 0 for a separator
    const char* text;  // null for a separator; '&' marks the mnemonic, a tab the shortcut
    // A key the 3D view takes while it has the focus ("Home", "F"): shown
    // beside the label but bound to nothing, so that edit fields keep it.
    const char* viewKey = nullptr;
    bool radio = false;  // one of a run of radio items, the marked one the current choice
};

struct MenuPopupResource {
    const char* text;
    const MenuItemResource* items;
    int itemCount;
};

struct MenuResource {
    int id;
    const MenuPopupResource* popups;
    int popupCount;
};

enum : int {
    IDR_MAIN_MENU = 102,
    ID_FILE_NEW = 4001,
    ID_FILE_OPEN_IMAGE = 4002,
    // The export items' ids are their formats' (export/export_formats.cpp),
    // named here for the commands that choose one.
    ID_FILE_EXPORT_ANIM8OR = 4003,
    ID_FILE_EXPORT_VIDEOSCAPE = 4004,
    ID_FILE_QUIT = 4005,
    ID_HELP_HELP = 4006,
    ID_HELP_ABOUT = 4007,
    ID_HELP_LICENCE = 4008,
    ID_VIEW_STANDARD = 4009,
    ID_VIEW_LANDSCAPE_ONLY = 4010,
    ID_FILE_EXPORT_WAVEFRONT = 4011,
    ID_FILE_EXPORT_STL = 4012,
    ID_FILE_EXPORT_3MF = 4013,
    ID_FILE_EXPORT_GLTF = 4014,
    ID_FILE_EXPORT_PLY = 4015,
    ID_FILE_DRAPE = 4017,
    ID_FILE_RECENT = 4020,  // the place of the "Fichiers récents" submenu
    ID_VIEW_SWITCH_LAYOUT = 4021,
    ID_VIEW_START = 4030,
    ID_VIEW_FIT = 4031,
    // No menu item's: the status bar's "Annuler" and Escape, while work runs.
    ID_WORK_CANCEL = 4040,
};

// Resource 102, or null for any other id.
const MenuResource* LoadMenuResource(int id);
